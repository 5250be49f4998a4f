#include "calc/steuern.h"

#include "core/datum.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kwx {

namespace {

double wertImJahr(const std::vector<double>& liste, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < liste.size() ? liste[static_cast<std::size_t>(j)] : 0.0;
}

std::optional<double> bescheid(const PlanModell& modell, const std::string& schluessel)
{
    for (const auto& [k, betrag] : modell.steuerbescheide)
        if (k == schluessel) return betrag;
    return std::nullopt;
}

std::string jahresSchluessel(std::string_view art, int jahr)
{
    char text[32];
    std::snprintf(text, sizeof text, ":%04d", jahr);
    return std::string(art) + text;
}

int planMonate(const PlanModell& modell)
{
    return std::max(0, modell.years) * 12;
}

int startMonatsIndex(const PlanModell& modell)
{
    return modell.startDate.monat - 1;
}

// Month index of a back-payment key "<art>-nach:<year>:<YYYY-MM>", or none for any other key.
std::optional<int> nachzahlungsMonat(const PlanModell& modell, std::string_view art,
                                     const std::string& schluessel)
{
    const auto erster = schluessel.find(':');
    if (erster == std::string::npos) return std::nullopt;
    const auto zweiter = schluessel.find(':', erster + 1);
    if (zweiter == std::string::npos || schluessel.find(':', zweiter + 1) != std::string::npos)
        return std::nullopt;
    if (std::string_view(schluessel).substr(0, erster) != std::string(art) + "-nach") return std::nullopt;
    const std::string monat = schluessel.substr(zweiter + 1);
    if (monat.size() != 7) return std::nullopt;
    const auto datum = leseIsoDatum(monat + "-01");
    if (!datum) return std::nullopt;
    return planMonat(*datum, modell.startDate.jahr);
}

} // namespace

double kstSatzMitAbsenkung(bool absenkung, int kalenderjahr, double satz)
{
    // One point less per year from 2028, down by five points from 2032 on.
    const double wert = absenkung ? satz - std::min(5, std::max(0, kalenderjahr - 2027)) / 100.0 : satz;
    return wert < 0 ? 0.0 : wert;
}

double kstSatzImJahr(const PlanModell& modell, int j)
{
    return kstSatzMitAbsenkung(modell.kstAbsenkung, modell.startDate.jahr + j, modell.kstSatz);
}

Jahressteuern jahressteuern(const PlanModell& modell, int j, const SteuerBasis& basis)
{
    Jahressteuern t;
    if (j < 0 || j >= modell.years) return t;
    const double gewinn = wertImJahr(basis.jahresergebnisVorBankzinsen, j) -
                          wertImJahr(basis.jahresSollzinsen, j) + wertImJahr(basis.jahresHabenzinsen, j);
    if (modell.gewstPflicht) {
        const double freibetrag = modell.kapitalgesellschaft ? 0.0 : std::max(0.0, modell.gewstFreibetrag);
        t.gewerbesteuer = std::max(0.0, gewinn - freibetrag) * std::max(0.0, modell.gewstMesszahl) *
                          std::max(0.0, modell.gewstHebesatz);
    }
    if (modell.kapitalgesellschaft) {
        t.koerperschaftsteuer = std::max(0.0, gewinn) * std::max(0.0, kstSatzImJahr(modell, j));
        t.solidaritaetszuschlag = std::max(0.0, modell.soliSatz) * t.koerperschaftsteuer;
    } else {
        t.einkommensteuer = std::max(0.0, gewinn) * std::max(0.0, modell.estSatz);
    }
    return t;
}

Jahressteuern mitSteuerbescheid(const PlanModell& modell, int j, const Jahressteuern& berechnet)
{
    Jahressteuern t = berechnet;
    const int jahr = modell.startDate.jahr + j;
    if (modell.gewstPflicht)
        if (auto betrag = bescheid(modell, jahresSchluessel("gewst", jahr))) t.gewerbesteuer = *betrag;
    if (modell.kapitalgesellschaft) {
        if (auto betrag = bescheid(modell, jahresSchluessel("kst", jahr))) {
            // The assessed amount holds corporation tax and surcharge together.
            const double anteil = *betrag / (1 + std::max(0.0, modell.soliSatz));
            t.koerperschaftsteuer = anteil;
            t.solidaritaetszuschlag = *betrag - anteil;
        }
    } else if (auto betrag = bescheid(modell, jahresSchluessel("est", jahr))) {
        t.einkommensteuer = *betrag;
    }
    return t;
}

std::optional<double> bescheidVorauszahlung(const PlanModell& modell, std::string_view art, int m)
{
    if (m < 0) return std::nullopt;
    const Datum tag = planMonatsAnfang(modell.startDate.jahr, m);
    char monat[8];
    std::snprintf(monat, sizeof monat, "-%02d", tag.monat);
    return bescheid(modell, jahresSchluessel(art, tag.jahr) + monat);
}

std::vector<double> steuerZahlungsReihe(const PlanModell& modell, std::string_view art, bool pflichtig,
                                        const GeteilteListe<int>& zahlungsMonate,
                                        const std::function<double(const Jahressteuern&)>& jahresbetrag,
                                        const std::vector<Jahressteuern>& jahre)
{
    const int monate = planMonate(modell);
    const int s = startMonatsIndex(modell);
    std::vector<double> werte(static_cast<std::size_t>(monate), 0.0);
    if (!pflichtig) return werte;

    std::vector<int> termine;
    for (int t : zahlungsMonate)
        if (t >= 1 && t <= 12 && std::find(termine.begin(), termine.end(), t) == termine.end())
            termine.push_back(t);
    // In the first year only the payment months from the start month on fall inside the plan.
    std::vector<int> termineErstesJahr;
    for (int t : termine)
        if (t - 1 >= s) termineErstesJahr.push_back(t);

    for (int m = s; m < monate; ++m) {
        if (auto betrag = bescheidVorauszahlung(modell, art, m)) {
            werte[static_cast<std::size_t>(m)] = *betrag;
            continue;
        }
        const int y = m / 12;
        const auto& imJahr = y == 0 ? termineErstesJahr : termine;
        if (std::find(imJahr.begin(), imJahr.end(), m % 12 + 1) == imJahr.end()) continue;
        const Jahressteuern jahr =
            static_cast<std::size_t>(y) < jahre.size() ? jahre[static_cast<std::size_t>(y)] : Jahressteuern{};
        werte[static_cast<std::size_t>(m)] = jahresbetrag(jahr) / static_cast<double>(imJahr.size());
    }

    for (const auto& [schluessel, betrag] : modell.steuerbescheide) {
        const auto m = nachzahlungsMonat(modell, art, schluessel);
        if (m && *m >= s && *m < monate) werte[static_cast<std::size_t>(*m)] += betrag;
    }
    return werte;
}

SteuerZahlungen steuerZahlungen(const PlanModell& modell, const SteuerBasis& basis)
{
    std::vector<Jahressteuern> jahre;
    for (int j = 0; j < modell.years; ++j)
        jahre.push_back(jahressteuern(modell, j, basis));
    static const GeteilteListe<int> estMonate{3, 6, 9, 12};
    SteuerZahlungen z;
    z.gewerbesteuer = steuerZahlungsReihe(
        modell, "gewst", modell.gewstPflicht, modell.gewstMonate,
        [](const Jahressteuern& t) { return t.gewerbesteuer; }, jahre);
    z.koerperschaftsteuer = steuerZahlungsReihe(
        modell, "kst", modell.kapitalgesellschaft, modell.kstMonate,
        [](const Jahressteuern& t) { return t.koerperschaftsteuer + t.solidaritaetszuschlag; }, jahre);
    z.einkommensteuer = steuerZahlungsReihe(
        modell, "est", !modell.kapitalgesellschaft, estMonate,
        [](const Jahressteuern& t) { return t.einkommensteuer; }, jahre);
    return z;
}

SteuerAufwand steuerAufwandReihen(const PlanModell& modell, const SteuerBasis& basis)
{
    const int monate = planMonate(modell);
    const int s = startMonatsIndex(modell);
    const auto n = static_cast<std::size_t>(monate);
    SteuerAufwand a{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                    std::vector<double>(n, 0.0)};
    for (int j = 0; j < modell.years; ++j) {
        const Jahressteuern t = mitSteuerbescheid(modell, j, jahressteuern(modell, j, basis));
        const int von = j == 0 ? s : 12 * j;
        const int bis = 12 * j + 12;
        const double anzahl = bis - von;
        for (int m = von; m < bis; ++m) {
            const auto i = static_cast<std::size_t>(m);
            a.gewerbesteuer[i] = t.gewerbesteuer / anzahl;
            a.koerperschaftsteuer[i] = t.koerperschaftsteuer / anzahl;
            a.solidaritaetszuschlag[i] = t.solidaritaetszuschlag / anzahl;
            a.einkommensteuer[i] = t.einkommensteuer / anzahl;
        }
    }
    return a;
}

} // namespace kwx
