/*
 * Works out how much money a founder needs for the start-up phase, whether the business later
 * carries itself, and what changes without the start-up grant. The first two read the monthly
 * series of a finished result and differ in scope: the capital need ends with the start-up phase,
 * the viability check runs to the end of the plan. The grant comparison instead calculates a
 * second plan from an altered copy of the document and sets the lowest balances side by side. The
 * overloads taking a plan only pass on its model, result and reserve.
 */
#include "calc/kapitalbedarf.h"

#include "calc/kontostand.h"
#include "calc/zeitraum.h"
#include "core/uebersetzung.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kwx {

namespace {

constexpr double toleranz = 0.005;

// `bis` is included here, whereas the helper expects an exclusive end, hence the + 1.
double summeVonBis(const Reihe& r, int von, int bis)
{
    return summeDerMonate(r.alle(), von, bis + 1);
}

double wert(const Reihe& r, int m)
{
    return r.at(static_cast<std::size_t>(m));
}

} // namespace

bool beziehtPrivatesEin(const PlanModell& modell)
{
    return !modell.kapitalgesellschaft && modell.privatUebernehmen;
}

Kapitalbedarf kapitalbedarf(const PlanModell& modell, const Rechenergebnis& ergebnis,
                            double liquiditaetsReserve)
{
    // Calendar months count from 1, series from 0 at January of the start year: a start in April
    // gives 3. The end `n` counts from that January too, so a plan of 3 years covers indices 3 to
    // 35.
    const int s = modell.startDate.monat - 1;
    const int n = std::max(0, modell.years) * 12;
    const Reihe& gewinn = reihe(ergebnis, reihen::gewinnNachSteuern);
    const Reihe& afa = reihe(ergebnis, reihen::abschreibungen);
    const Reihe& est = reihe(ergebnis, reihen::einkommensteuer);
    const Reihe& entnahmen = reihe(ergebnis, reihen::privatentnahmen);

    // Lowest cumulative operating cash flow; strictly lower only, so the first minimum wins.
    double kumuliert = 0.0;
    // Starting at 0 means a cash flow that never turns negative in total gives start-up losses of
    // 0 and the start month as low point. Flows of 200, -500 and 100 accumulate to 200, -300 and
    // -200, so the low is -300 in the second month.
    double tiefster = 0.0;
    int tiefsterMonat = s;
    for (int k = s; k < n; ++k) {
        // Depreciation has reduced the profit without any money leaving, so it is added back.
        // Income tax and drawings are private and not yet in the profit, so they come off.
        kumuliert += wert(gewinn, k) + wert(afa, k) - wert(est, k) - wert(entnahmen, k);
        if (kumuliert < tiefster) {
            tiefster = kumuliert;
            tiefsterMonat = k;
        }
    }

    Kapitalbedarf b;
    // At least twelve months, longer when the low point comes later, never past the plan.
    b.anlaufphaseEnde = std::min(n - 1, std::max(s + 11, tiefsterMonat));
    // With a start at index 3 and 36 months, a low point in month 5 still gives 14 (3 + 11), one
    // in month 20 gives 20. All sums below share this end, so uses and sources cover the same
    // months.
    const int ende = b.anlaufphaseEnde;
    b.investitionen = summeVonBis(reihe(ergebnis, reihen::investitionen), s, ende);
    b.gruendungskostenUndSonstiges = summeVonBis(reihe(ergebnis, reihen::ausSonstiges), s, ende);
    b.anlaufverluste = -tiefster;
    b.liquiditaetsReserve = liquiditaetsReserve;
    b.eigenmittel = summeVonBis(reihe(ergebnis, reihen::einzEigenmittel), s, ende);
    b.darlehen = summeVonBis(reihe(ergebnis, reihen::einzKredit), s, ende);
    b.zuschuesse = summeVonBis(reihe(ergebnis, reihen::einzZuschuss), s, ende);
    b.sonstigeEinzahlungen = summeVonBis(reihe(ergebnis, reihen::einzSonstiges), s, ende);
    // Taken from the lowest bank balance in the result, not from the sums above, so it can differ
    // from the table's shortfall; `deckungsSaldo` leaves it out.
    b.zusaetzlicherBedarf =
        zusaetzlicherFinanzierungsbedarf(liquiditaetsReserve, tiefsterKontostand(ergebnis, s).second);
    return b;
}

double deckungsSaldo(const Kapitalbedarf& b)
{
    return (b.eigenmittel + b.darlehen + b.zuschuesse + b.sonstigeEinzahlungen) -
           (b.investitionen + b.gruendungskostenUndSonstiges + b.anlaufverluste + b.liquiditaetsReserve);
}

std::vector<KapitalbedarfsZeile> kapitalbedarfsZeilen(const PlanModell& modell, const Kapitalbedarf& b)
{
    const double bedarf =
        b.investitionen + b.gruendungskostenUndSonstiges + b.anlaufverluste + b.liquiditaetsReserve;
    const double finanzierung = b.eigenmittel + b.darlehen + b.zuschuesse + b.sonstigeEinzahlungen;
    const double saldo = deckungsSaldo(b);
    // The last row keeps its sign, so a shortfall is negative besides being labelled as one.
    // Exactly 0 counts as a surplus.
    return {
        {uebersetze("Investitionen"), b.investitionen, false},
        {uebersetze("Gründungskosten und sonstige Auszahlungen"), b.gruendungskostenUndSonstiges, false},
        {beziehtPrivatesEin(modell) ? uebersetze("Anlaufverluste einschließlich Lebenshaltung")
                                    : uebersetze("Anlaufverluste"),
         b.anlaufverluste, false},
        {uebersetze("Liquiditätsreserve"), b.liquiditaetsReserve, false},
        {uebersetze("Kapitalbedarf"), bedarf, true},
        {uebersetze("Eigenmittel"), b.eigenmittel, false},
        {uebersetze("Darlehen"), b.darlehen, false},
        {uebersetze("Gründungszuschuss und Fördermittel"), b.zuschuesse, false},
        {uebersetze("Sonstige Einzahlungen"), b.sonstigeEinzahlungen, false},
        {uebersetze("Finanzierung"), finanzierung, true},
        {finanzierung - bedarf >= 0 ? uebersetze("Überdeckung") : uebersetze("Unterdeckung"), saldo, true},
    };
}

// Subtracts the private need, not the actual drawings used for the capital need.
Tragfaehigkeit tragfaehigkeit(const PlanModell& modell, const Rechenergebnis& ergebnis)
{
    const int s = modell.startDate.monat - 1;
    const int n = std::max(0, modell.years) * 12;
    const Reihe& gewinn = reihe(ergebnis, reihen::gewinnNachSteuern);
    const Reihe& est = reihe(ergebnis, reihen::einkommensteuer);
    const Reihe& bedarf = reihe(ergebnis, reihen::privatBedarf);

    Tragfaehigkeit t;
    t.ueberschussJeMonat.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = std::max(s, 0); j < n; ++j)
        t.ueberschussJeMonat[static_cast<std::size_t>(j)] = wert(gewinn, j) - wert(est, j) - wert(bedarf, j);
    // Walk back from the plan end while the month is covered.
    for (int j = n - 1; j >= s && j >= 0 && t.ueberschussJeMonat[static_cast<std::size_t>(j)] >= -toleranz;
         --j)
        t.gedecktAb = j;
    // `gedecktAb` stays empty if the last month isn't covered. Surpluses of -100, 50, -20, 30, 40
    // from month 0 give 3: the gap in month 2 ends the walk, so the covered month 1 doesn't count.
    return t;
}

std::optional<double> zuschussFuerGegenrechnung(const PlanModell& modell)
{
    double summe = 0.0;
    for (const Zahlung& z : modell.gruenderzuschuss)
        summe += z.betrag;
    // Written as a negation so that a NaN sum also gives none. A negative total such as -300
    // passes.
    if (!(std::fabs(summe) >= 0.5)) return std::nullopt;
    return summe;
}

Json dokumentOhneGruendungszuschuss(const Json& dokument)
{
    Json kopie = dokument; // a deep copy: the stored plan's document stays untouched
    if (!kopie.is_object()) return kopie;
    kopie["gruenderzuschuss"] = Json::array();
    // Only an object can hold the entry; a `privat` of another type is left as it is.
    if (auto privat = kopie.find("privat"); privat != kopie.end() && privat->is_object())
        privat->erase("sonstigeEntnahmen");
    return kopie;
}

bool beziehtPrivatesEin(const Plan& plan)
{
    return beziehtPrivatesEin(plan.modell());
}

Kapitalbedarf kapitalbedarf(const Plan& plan)
{
    return kapitalbedarf(plan.modell(), plan.ergebnis(), plan.liquiditaetsReserve());
}

std::vector<KapitalbedarfsZeile> kapitalbedarfsZeilen(const Plan& plan, const Kapitalbedarf& bedarf)
{
    return kapitalbedarfsZeilen(plan.modell(), bedarf);
}

Tragfaehigkeit tragfaehigkeit(const Plan& plan)
{
    return tragfaehigkeit(plan.modell(), plan.ergebnis());
}

// The grant total is checked first, which spares calculating a second plan when there is nothing
// to compare. Both low points are pairs of month and balance, and the reserve comes from the
// original plan.
std::optional<ZuschussGegenrechnung> gruendungszuschussGegenrechnung(const Plan& plan)
{
    const auto gesamt = zuschussFuerGegenrechnung(plan.modell());
    if (!gesamt) return std::nullopt;
    const auto ohne = std::make_shared<const Plan>(
        plan.planId(), std::make_shared<Json>(dokumentOhneGruendungszuschuss(plan.dokument())));
    return ZuschussGegenrechnung{*gesamt, tiefsterKontostand(plan), tiefsterKontostand(*ohne),
                                 plan.liquiditaetsReserve(), beziehtPrivatesEin(plan.modell())};
}

} // namespace kwx
