#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <functional>

namespace kwx {

// The scenario report of the PDF layer, which sits above this folder: the composition root fills it
// in. Until it does, the action says "Noch nicht verfügbar".
using SzenarienAlsPdf = std::function<void(const Kontext& kontext, const PlanPtr& plan)>;
void setzeSzenarienAlsPdf(SzenarienAlsPdf aktion);
// Opens the PDF preview with the scenario report of the plan; returns at once.
void szenarienAlsPdf(const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
