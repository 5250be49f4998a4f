#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <functional>

namespace kwx {

// Opens the plan view for the plan as a new page above the context's page, without a start page,
// and returns at once. The plan view lives in a later layer, so the application's composition root
// supplies it; until then a stand-in shows "Noch nicht verfügbar".
using PlanOeffner = std::function<void(const Kontext& kontext, const PlanPtr& plan)>;

// Set by the composition root (and by tests); an empty function puts the stand-in back.
void setzePlanOeffner(PlanOeffner oeffner);

// Does nothing for a null plan.
void oeffnePlan(const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
