/*
 * Derives results from a Plan. PlanRechnung fills the plan's slot on first read, and the yearly
 * sum and balance functions go through `plan.ergebnis()`, so they share one calculation.
 * `berechnePlanModell` and `berechneErgebnis` store nothing and run the engine on every call.
 */
#include "calc/plan_ergebnis.h"

#include "calc/kontostand.h"
#include "calc/rechenkern.h"
#include "calc/szenario_rechner.h"
#include "core/json.h"
#include "core/runden.h"

#include <algorithm>

// Everything here needs the Plan object; kept apart so the engine links without it.

namespace kwx {

// Creates the slot on first access, even through a const plan, so reading a plan writes to it.
PlanAbleitungen& PlanRechnung::ableitungen(const Plan& plan)
{
    if (!plan.ableitungen_) plan.ableitungen_ = std::make_shared<PlanAbleitungen>();
    return *plan.ableitungen_;
}

const Rechenergebnis& PlanRechnung::ergebnis(const Plan& plan)
{
    // The result is built before it is stored: a calculation that throws leaves nothing behind and the
    // next read calculates again.
    auto& a = ableitungen(plan);
    if (!a.ergebnis) a.ergebnis = std::make_shared<const Rechenergebnis>(berechneErgebnis(plan));
    return *a.ergebnis;
}

const SzenarioRechnerEinstellung& PlanRechnung::wasWaereWennEinstellung(const Plan& plan)
{
    auto& a = ableitungen(plan);
    if (!a.wasWaereWennEinstellung)
        a.wasWaereWennEinstellung =
            std::make_shared<const SzenarioRechnerEinstellung>(szenarioRechnerAusPlan(plan.dokument()));
    return *a.wasWaereWennEinstellung;
}

Rechenergebnis berechnePlanModell(const Plan& plan)
{
    return Rechenkern(plan.modellDesPlans()).berechne();
}

std::string zeitmessungsDetail(const Plan& plan)
{
    // Characters counted as the plan load's size figure counts them.
    const std::size_t zeichen = jsonTextZeichen(plan.dokument());
    // Whole units of 1024 characters: 3000 characters give 2.93 and show as 3.
    const double kb = rundeKaufmaennisch(static_cast<double>(zeichen) / 1024.0, 0);
    return std::to_string(plan.modellDesPlans().years) + " Jahre, " +
           std::to_string(static_cast<long long>(kb)) + " KB Plandaten";
}

// The detail text goes in as a callable, so the document is counted only if `mitZeitmessung` asks
// for it.
Rechenergebnis berechneErgebnis(const Plan& plan)
{
    return mitZeitmessung([&plan] { return berechnePlanModell(plan); },
                          [&plan] { return zeitmessungsDetail(plan); });
}

double summeImPlanjahr(const Plan& plan, std::string_view schluessel, int k)
{
    return summeImPlanjahr(plan.ergebnis(), schluessel, k);
}

double kontostandMonatsende(const Plan& plan, int m)
{
    return kontostandMonatsende(plan.ergebnis(), m);
}

std::vector<double> kontostaendeMonatsende(const Plan& plan)
{
    const Rechenergebnis& ergebnis = plan.ergebnis();
    // A negative year count yields an empty list instead of a huge reserve after the cast to
    // size_t.
    const int monate = std::max(0, plan.modell().years * 12);
    std::vector<double> werte;
    werte.reserve(static_cast<std::size_t>(monate));
    for (int m = 0; m < monate; ++m)
        werte.push_back(kontostandMonatsende(ergebnis, m));
    return werte;
}

std::pair<int, double> tiefsterKontostand(const Plan& plan)
{
    // The calendar month becomes a zero-based grid index: a start in April (4) passes 3.
    return tiefsterKontostand(plan.ergebnis(), plan.modellDesPlans().startDate.monat - 1);
}

double zusaetzlicherFinanzierungsbedarf(const Plan& plan)
{
    return zusaetzlicherFinanzierungsbedarf(plan.liquiditaetsReserve(), tiefsterKontostand(plan).second);
}

} // namespace kwx
