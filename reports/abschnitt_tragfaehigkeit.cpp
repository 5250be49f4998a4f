/*
 * Builds two sections on the owner's living costs: whether the business covers them year by year,
 * and the list of personal costs by group. The first sums monthly result series into plan years.
 * The second reads the raw entries from the plan's JSON document, skips malformed ones and closes
 * with the need taken from the computed result. A group is known by its index, which privatGruppe
 * derives from the form row and gruppenBezeichnung turns into a title, so both must follow the
 * same order.
 */
#include "calc/kapitalbedarf.h"
#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "core/uebersetzung.h"
#include "reports/bericht_abschnitte.h"
#include "reports/bericht_tabellen.h"

#include <array>

namespace kwx {

using namespace pdf;

namespace {

TabellenZeile zeileMit(std::string bezeichnung, std::vector<double> werte, ZeilenArt art = ZeilenArt::normal)
{
    TabellenZeile z;
    z.bezeichnung = std::move(bezeichnung);
    z.werte = std::move(werte);
    z.art = art;
    return z;
}

// Both bounds are inclusive form row numbers. The ranges leave gaps: rows 20 and 21, for example,
// belong to no group.
struct PrivatGruppe
{
    const char* bezeichnung;
    int von, bis;
};

// The six groups of the personal-costs form; rows outside them are not listed.
const std::array<PrivatGruppe, 6>& privatGruppen()
{
    static const std::array<PrivatGruppe, 6> gruppen{{{"Wohnen und Haushalt", 10, 19},
                                                      {"Versicherungen und Vorsorge", 22, 31},
                                                      {"Auto", 33, 38},
                                                      {"Verpflichtungen", 41, 42},
                                                      {"Freizeit und Sonstiges", 45, 48},
                                                      {"Private Einnahmen (mindern die Entnahme)", 51, 53}}};
    return gruppen;
}

// The case numbers are the positions in privatGruppen, so reordering or extending the groups means
// changing both. The default branch serves index 5 and would also take any index out of range.
std::string gruppenBezeichnung(int gruppe)
{
    switch (gruppe) {
    case 0:
        return uebersetze("Wohnen und Haushalt");
    case 1:
        return uebersetze("Versicherungen und Vorsorge");
    case 2:
        return uebersetze("Auto");
    case 3:
        return uebersetze("Verpflichtungen");
    case 4:
        return uebersetze("Freizeit und Sonstiges");
    default:
        return uebersetze("Private Einnahmen (mindern die Entnahme)");
    }
}

std::string getrimmt(const std::string& s)
{
    const auto anfang = s.find_first_not_of(" \t\r\n\f\v");
    // A blank string has to leave here, because substr throws when it is given npos as its start.
    if (anfang == std::string::npos) return {};
    // For "  Miete " the first character kept is at 2 and the last at 6, so the length is 6 - 2 +
    // 1 = 5.
    return s.substr(anfang, s.find_last_not_of(" \t\r\n\f\v") - anfang + 1);
}

} // namespace

// Takes the row as a double, as it comes from JSON, and compares it without rounding: 19 is in
// group 0, 33 in group 2, while 19.5 and 20 give -1. Callers use -1 to leave an entry out.
int privatGruppe(double zeile)
{
    const auto& gruppen = privatGruppen();
    for (std::size_t g = 0; g < gruppen.size(); ++g)
        if (zeile >= gruppen[g].von && zeile <= gruppen[g].bis) return static_cast<int>(g);
    return -1;
}

std::vector<ElementPtr> abschnittTragfaehigkeit(const Plan& plan, const std::vector<Zeitraum>& spalten)
{
    const Tragfaehigkeit t = tragfaehigkeit(plan);
    std::vector<double> gewinn, steuer, privat, ueberschuss;
    // The columns passed in decide how many years are shown; column j stands for plan year j.
    for (std::size_t j = 0; j < spalten.size(); ++j) {
        const int k = static_cast<int>(j);
        gewinn.push_back(summeImPlanjahr(plan, reihen::gewinnNachSteuern, k));
        // Tax and personal costs change sign here, so that they read as deductions from the
        // profit.
        steuer.push_back(-summeImPlanjahr(plan, reihen::einkommensteuer, k));
        privat.push_back(-summeImPlanjahr(plan, reihen::privatBedarf, k));
        double summe = 0;
        // Year j covers the months 12j to 12j + 11, so year 1 sums 12 to 23. If the series ends
        // earlier, the sum stops there. The surplus is taken from these monthly values, not from
        // the three rows above it.
        for (std::size_t m = 12 * j; m < 12 * j + 12 && m < t.ueberschussJeMonat.size(); ++m)
            summe += t.ueberschussJeMonat[m];
        ueberschuss.push_back(summe);
    }
    const std::vector<TabellenZeile> zeilen{
        zeileMit(uebersetze("Gewinn nach Steuern"), gewinn),
        zeileMit(uebersetze("Einkommensteuer (privat)"), steuer),
        zeileMit(uebersetze("Persönliche Kosten"), privat),
        zeileMit(uebersetze("Überschuss nach Lebenshaltung"), ueberschuss, ZeilenArt::ergebnis)};
    // The month is determined from the whole plan, so it may lie after the last column shown.
    // Without one, the text says so and the line below turns orange.
    const std::string ab =
        t.gedecktAb ? monatJahrText(plan, *t.gedecktAb) : uebersetze("nicht im Planungszeitraum");
    return {abschnittsUeberschrift(uebersetze("Tragfähigkeit (Lebensunterhalt)")),
            betragsTabelle(spalten, zeilen), abstand(6),
            absatz(uebersetze("Lebensunterhalt dauerhaft gedeckt ab") + ": " + ab,
                   berichtStil(10, true, t.gedecktAb ? berichtFarbe::dunkelblau : berichtFarbe::orange)),
            abstand(18)};
}

std::vector<ElementPtr> abschnittPersoenlicheKosten(const Plan& plan)
{
    const Json& dokument = plan.dokument();
    const Json leer = Json::array();
    // The pointer starts at an empty array and moves to the document's list only if each level
    // exists and has the right type. A plan without personal costs then runs through the loops
    // without special handling. leer must live as long as the pointer is used.
    const Json* positionen = &leer;
    if (const auto privat = dokument.find("privat"); privat != dokument.end() && privat->is_object())
        if (const auto p = privat->find("positionen"); p != privat->end() && p->is_array()) positionen = &*p;

    std::vector<TabellenZeile> zeilen;
    // The full list is scanned once per group, so the output follows the order of the groups, and
    // within a group the order of the document.
    for (std::size_t g = 0; g < privatGruppen().size(); ++g) {
        std::vector<TabellenZeile> posten;
        for (const Json& eintrag : *positionen) {
            if (!eintrag.is_object()) continue;
            const auto zeile = eintrag.find("zeile");
            if (zeile == eintrag.end() || !zeile->is_number() ||
                privatGruppe(zeile->get<double>()) != static_cast<int>(g))
                continue;
            const auto betrag = eintrag.find("monatlich");
            // A missing or non-numeric amount counts as 0, and entries of 0 are left out. A group
            // with nothing left gets no header either.
            const double m = betrag != eintrag.end() && betrag->is_number() ? betrag->get<double>() : 0.0;
            if (m == 0) continue;
            const auto name = eintrag.find("name");
            posten.push_back(
                zeileMit(getrimmt(name != eintrag.end() && name->is_string() ? name->get<std::string>() : ""),
                         {m, 12 * m}));
        }
        if (posten.empty()) continue;
        TabellenZeile kopf;
        kopf.bezeichnung = gruppenBezeichnung(static_cast<int>(g));
        kopf.art = ZeilenArt::gruppe;
        zeilen.push_back(std::move(kopf));
        for (auto& p : posten)
            zeilen.push_back(std::move(p));
    }
    const Reihe& bedarf = reihe(plan.ergebnis(), reihen::privatBedarf);
    // The series is indexed by month from 0, so a start in April (4) reads index 3; the lower
    // bound keeps the index from going negative. The total is the computed need of that month, not
    // the sum of the entries listed above, so the two can differ.
    const auto erster = static_cast<std::size_t>(std::max(0, plan.modell().startDate.monat - 1));
    const double x = erster < bedarf.size() ? bedarf[erster] : 0.0;
    zeilen.push_back(zeileMit(uebersetze("Persönlicher Bedarf"), {x, 12 * x}, ZeilenArt::summe));

    // The two columns match the value pairs built above: an entry of 450 a month is stored as 450
    // and 5400.
    const std::vector<Zeitraum> spalten{{uebersetze("je Monat"), 0, 0}, {uebersetze("je Jahr"), 0, 0}};
    BoxOptionen breite;
    breite.breite = 460;
    return {abschnittsUeberschrift(
                plan.modell().privatUebernehmen
                    ? uebersetze("Persönliche Kosten (Privatentnahmen)")
                    : uebersetze("Persönliche Kosten (nicht in die Liquiditätsplanung übernommen)")),
            box(betragsTabelle(spalten, zeilen), breite), abstand(18)};
}

} // namespace kwx
