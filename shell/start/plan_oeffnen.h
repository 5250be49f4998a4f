#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <functional>

namespace kwx {

// Opens the plan view for the plan as a new page above the context's page, without a start page,
// and returns at once. The composition root (and tests) may put another opener in its place.
using PlanOeffner = std::function<void(const Kontext& kontext, const PlanPtr& plan)>;

// An empty function puts the plan view back.
void setzePlanOeffner(PlanOeffner oeffner);

// Does nothing for a null plan.
void oeffnePlan(const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
