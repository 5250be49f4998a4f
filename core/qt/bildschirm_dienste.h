#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <functional>

namespace kwx {

class PlanSpeicher;
class SprachZustand;

// The plan store of the nearest PlanSpeicherBereich. When the context belongs to a building
// element, that element is rebuilt after every change of any plan from now on. A context without
// the scope is a programming error (std::logic_error).
PlanSpeicher& planSpeicherVon(const Kontext& kontext);

// The language state of the nearest SprachBereich; registers the building element like
// planSpeicherVon.
SprachZustand& sprachZustandVon(const Kontext& kontext);

// Changes the plan that a screen shows: aktualisierePlan of the context's store for `planId`.
// Returns the new Plan object (also for an edit that changes nothing).
PlanPtr bearbeitePlan(const std::string& planId, const Kontext& kontext,
                      const std::function<void(Json& dokument)>& bearbeite);
inline PlanPtr bearbeitePlan(const Plan& plan, const Kontext& kontext,
                             const std::function<void(Json& dokument)>& bearbeite)
{
    return bearbeitePlan(plan.planId(), kontext, bearbeite);
}

} // namespace kwx
