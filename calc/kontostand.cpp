/*
 * Reads yearly sums and month-end balances from the monthly series of a result. The banksaldo
 * series holds each month's opening balance, so the month's surplus is added to get its end.
 */
#include "calc/kontostand.h"

#include "calc/zeitraum.h"

#include <limits>
#include <stdexcept>

namespace kwx {

// The negative check comes before the cast, which would turn -1 into a huge index. Year 2 needs 2
// * 12 + 12 = 36 entries.
double summeImPlanjahr(const Rechenergebnis& ergebnis, std::string_view schluessel, int k)
{
    const Reihe& r = reihe(ergebnis, schluessel);
    if (k < 0 || static_cast<std::size_t>(k) * 12 + 12 > r.size())
        throw std::out_of_range("Planjahr ausserhalb des Plans: " + std::to_string(k));
    return jahressumme(r.alle(), k);
}

double kontostandMonatsende(const Rechenergebnis& ergebnis, int m)
{
    if (m < 0) throw std::out_of_range("Monat ausserhalb des Plans");
    return reihe(ergebnis, reihen::banksaldo).at(static_cast<std::size_t>(m)) +
           reihe(ergebnis, reihen::ueberdeckung).at(static_cast<std::size_t>(m));
}

// A negative start counts as 0. If no month is in range, the result is month 0 with infinity.
std::pair<int, double> tiefsterKontostand(const Rechenergebnis& ergebnis, int startMonat)
{
    const Reihe& saldo = reihe(ergebnis, reihen::banksaldo);
    const Reihe& ueber = reihe(ergebnis, reihen::ueberdeckung);
    std::pair<int, double> tiefster{0, std::numeric_limits<double>::infinity()};
    for (std::size_t m = startMonat > 0 ? static_cast<std::size_t>(startMonat) : 0;
         m < saldo.size() && m < ueber.size(); ++m) {
        const double v = saldo[m] + ueber[m];
        // Strictly lower only: the first month reaching the minimum wins.
        if (v < tiefster.second) tiefster = {static_cast<int>(m), v};
    }
    return tiefster;
}

// A reserve of 5000 and a low of -2000 give 7000.
double zusaetzlicherFinanzierungsbedarf(double reserve, double tiefsterSaldo)
{
    const double bedarf = reserve - tiefsterSaldo;
    return bedarf > 0 ? bedarf : 0.0;
}

} // namespace kwx
