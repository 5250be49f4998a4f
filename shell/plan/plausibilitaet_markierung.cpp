#include "shell/plan/plausibilitaet_markierung.h"

#include "calc/plan_ergebnis.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"

#include <exception>
#include <set>

namespace kwx {

void setzePlausibilitaetGeprueft(const Kontext& kontext, const Plan& plan, const Hinweis& hinweis,
                                 bool geprueft)
{
    // One tick never removes another: the findings of the stored plan and of its active what-if
    // variant all count as current, whichever of the two the list shows (the plausibility page the
    // stored plan, the evaluation page the variant).
    PlanSpeicher& speicher = planSpeicherVon(kontext);
    std::set<std::string> aktuelle;
    const auto nimm = [&aktuelle](const Plan& p) {
        for (const Hinweis& h : pruefePlan(p))
            aktuelle.insert(h.schluessel);
    };
    nimm(plan);
    if (const PlanPtr gespeichert = speicher.planMitId(plan.planId())) {
        if (gespeichert.get() != &plan) nimm(*gespeichert);
        if (const PlanPtr variante = gespeichert->planMitWasWaereWenn();
            variante && variante != gespeichert && variante.get() != &plan) {
            try {
                nimm(*variante);
            } catch (const std::exception&) {
                // A variant the engine cannot calculate has no findings to keep.
            }
        }
    }
    speicher.aktualisierePlan(plan.planId(), [&](Json& dokument) {
        schalteGeprueft(dokument, aktuelle, hinweis.schluessel, geprueft);
    });
}

} // namespace kwx
