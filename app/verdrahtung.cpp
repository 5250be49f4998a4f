#include "app/verdrahtung.h"

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/eingabe_seiten.h"
#include "shell/plan_ansicht.h"
#include "shell/plan_oeffnen.h"

namespace kwx {

void verdrahteDienste()
{
    setzePlanOeffner([](const Kontext& kontext, const PlanPtr& plan) {
        if (plan) oeffnePlanAnsicht(kontext, plan->planId());
    });
    verdrahteEingabeSeiten();
    // The other pages of the plan view and the home page's workbook actions belong to layers that are
    // not part of the program yet; their tables keep the stand-ins that show "Noch nicht verfügbar".
}

} // namespace kwx
