#include "app/verdrahtung.h"

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/eingabe_seiten.h"
#include "input/finanzierung_seite.h"
#include "results/auswertungs_seite.h"
#include "results/ergebnis_tabellen_seiten.h"
#include "results/plausibilitaets_liste.h"
#include "results/szenario_seite.h"
#include "shell/plan_ansicht.h"
#include "shell/plan_oeffnen.h"
#include "shell/seiten_fabrik.h"

#include <memory>

namespace kwx {

void verdrahteDienste()
{
    setzePlanOeffner([](const Kontext& kontext, const PlanPtr& plan) {
        if (plan) oeffnePlanAnsicht(kontext, plan->planId());
    });
    verdrahteEingabeSeiten();
    // A page's own state struct lives in the plan view's page state, so it survives rebuilds.
    setzeSeitenBauer(PlanSeite::auswertung, [](const Kontext& kontext, const PlanPtr& plan,
                                               const OeffneSeite& oeffneSeite,
                                               const SeitenZustandPtr& zustand) {
        auto teil =
            std::shared_ptr<AuswertungsSeiteZustand>(zustand, &zustand->teil<AuswertungsSeiteZustand>());
        return new AuswertungsSeite(kontext, plan, oeffneSeite, std::move(teil));
    });
    setzeSeitenBauer(PlanSeite::guv,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr& zustand) { return new GuvSeite(kontext, plan, zustand); });
    setzeSeitenBauer(PlanSeite::liquiditaet, [](const Kontext& kontext, const PlanPtr& plan,
                                                const OeffneSeite&, const SeitenZustandPtr& zustand) {
        return new LiquiditaetsSeite(kontext, plan, zustand);
    });
    setzeSeitenBauer(PlanSeite::szenarien, [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                                              const SeitenZustandPtr& zustand) {
        return new SzenarioSeite(kontext, plan, zustand);
    });
    setzeSeitenBauer(PlanSeite::plausibilitaet, [](const Kontext& kontext, const PlanPtr& plan,
                                                   const OeffneSeite&, const SeitenZustandPtr& zustand) {
        auto teil = std::shared_ptr<HinweisListeZustand>(zustand, &zustand->teil<HinweisListeZustand>());
        return new PlausibilitaetsSeite(kontext, plan, std::move(teil));
    });
    setzeSeitenBauer(PlanSeite::finanzierung,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr&) { return new FinanzierungSeite(kontext, plan); });
}

} // namespace kwx
