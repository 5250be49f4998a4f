/*
 * Collects the sections behind the year tables: an option flag, in places joined with a condition
 * on the plan, lets a builder run, and its elements move to the end of the context's flow.
 */
#include "reports/bericht_abschnitte.h"

#include "calc/kapitalbedarf.h"
#include "core/formatierung.h"

namespace kwx {

std::string monatJahrText(const Plan& plan, int monat)
{
    // Month 14 of a plan from 2026 gives 24326, which is March 2027.
    return monatsLabel(plan.planStartJahr() * 12 + monat);
}

void fuegeAbschnitteHinzu(BerichtKontext& k)
{
    const Plan& plan = *k.plan;
    const BerichtOptionen& o = k.optionen;
    auto anhaengen = [&k](std::vector<pdf::ElementPtr> elemente) {
        for (auto& e : elemente)
            k.abschnitte.push_back(std::move(e));
    };
    if (o.kapitalbedarf) anhaengen(abschnittKapitalbedarf(plan));
    if (o.persoenlicheKosten && !k.modell->kapitalgesellschaft) anhaengen(abschnittPersoenlicheKosten(plan));
    if (o.tragfaehigkeit && beziehtPrivatesEin(plan)) anhaengen(abschnittTragfaehigkeit(plan, k.spalten));
    if (o.kennzahlen) anhaengen(abschnittKennzahlen(plan));
    // Evaluated after the appends above, so the order matters here.
    if (o.szenarien) anhaengen(abschnittPlanungsszenarien(plan, !k.abschnitte.empty()));
    if (o.eingabenImDetail) anhaengen(abschnittEingabenImDetail(plan));
}

} // namespace kwx
