/*
 * Builds the month and year columns of a figures table and reduces monthly series to them. Columns
 * are half-open month ranges on one count from the first plan year, so plan year 2 covers months
 * 24 to 35. A caller builds the columns once, and `werteJeZeitraum` then calls its value function
 * per column, typically one that ends in `summeDerMonate`.
 */
#include "calc/zeitraum.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"

#include <algorithm>

namespace kwx {

std::vector<Zeitraum> monatsSpalten(int planJahr)
{
    const auto& namen = kurzeMonatsnamen();
    std::vector<Zeitraum> spalten;
    spalten.reserve(12);
    for (int j = 0; j < 12; ++j)
        spalten.push_back(
            {std::string(namen[static_cast<std::size_t>(j)]), 12 * planJahr + j, 12 * planJahr + j + 1});
    return spalten;
}

std::vector<Zeitraum> monatsSpaltenMitJahr(int planJahr)
{
    std::vector<Zeitraum> spalten = monatsSpalten(planJahr);
    spalten.push_back({uebersetze("Jahr"), 12 * planJahr, 12 * planJahr + 12});
    return spalten;
}

std::vector<Zeitraum> jahresSpalten(int startJahr, int jahre)
{
    std::vector<Zeitraum> spalten;
    for (int k = 0; k < jahre; ++k)
        spalten.push_back({std::to_string(startJahr + k), 12 * k, 12 * k + 12});
    return spalten;
}

std::vector<double> werteJeZeitraum(const std::vector<Zeitraum>& zeitraeume,
                                    const std::function<double(const Zeitraum&)>& wert)
{
    std::vector<double> werte;
    werte.reserve(zeitraeume.size());
    for (const auto& z : zeitraeume)
        werte.push_back(wert(z));
    return werte;
}

double summeDerMonate(const std::vector<double>& reihe, int von, int bis)
{
    double summe = 0.0;
    // The size is compared in 64 bits; the minimum never exceeds the old `bis`, so it fits an int
    // again. Months 12 to 24 over 18 values add 12 to 17.
    bis = static_cast<int>(std::min<long long>(bis, static_cast<long long>(reihe.size())));
    for (int m = std::max(von, 0); m < bis; ++m)
        summe += reihe[static_cast<std::size_t>(m)];
    return summe;
}

} // namespace kwx
