#include "shell/plausibilitaet_markierung.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"

#include <set>

namespace kwx {

void setzePlausibilitaetGeprueft(const Kontext& kontext, const Plan& plan, const Hinweis& hinweis,
                                 bool geprueft)
{
    // Under an active what-if variant `plan` is the variant: the stored plan's own findings count too,
    // or ticking here would drop the ticks of findings that only the stored plan has.
    PlanSpeicher& speicher = planSpeicherVon(kontext);
    std::set<std::string> aktuelle;
    for (const Hinweis& h : pruefePlan(plan))
        aktuelle.insert(h.schluessel);
    if (const PlanPtr gespeichert = speicher.planMitId(plan.planId());
        gespeichert && gespeichert.get() != &plan)
        for (const Hinweis& h : pruefePlan(*gespeichert))
            aktuelle.insert(h.schluessel);
    speicher.aktualisierePlan(plan.planId(), [&](Json& dokument) {
        schalteGeprueft(dokument, aktuelle, hinweis.schluessel, geprueft);
    });
}

} // namespace kwx
