/*
 * Gives screen code the plan store or language state from its context and registers the asking
 * element for rebuilds on the way. Edits take the same path, so bearbeitePlan registers the
 * element too.
 */
#include "core/qt/bildschirm_dienste.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_element.h"

#include <stdexcept>

namespace kwx {

PlanSpeicher& planSpeicherVon(const Kontext& kontext)
{
    if (!kontext.planSpeicherBereich) throw std::logic_error("planSpeicherVon ohne PlanSpeicherBereich");
    // A context element of another type, or none, becomes null in the cast, which `melde` ignores.
    kontext.planSpeicherBereich->melde(dynamic_cast<BildschirmElement*>(kontext.element.data()));
    return kontext.planSpeicherBereich->speicher();
}

SprachZustand& sprachZustandVon(const Kontext& kontext)
{
    if (!kontext.sprachBereich) throw std::logic_error("sprachZustandVon ohne SprachBereich");
    kontext.sprachBereich->melde(dynamic_cast<BildschirmElement*>(kontext.element.data()));
    return kontext.sprachBereich->zustand();
}

PlanPtr bearbeitePlan(const std::string& planId, const Kontext& kontext,
                      const std::function<void(Json& dokument)>& bearbeite)
{
    return planSpeicherVon(kontext).aktualisierePlan(planId, bearbeite);
}

} // namespace kwx
