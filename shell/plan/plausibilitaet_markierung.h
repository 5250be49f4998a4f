#pragma once

#include "calc/plausibilitaet.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

namespace kwx {

// Marks (or unmarks) a finding of the plan as checked: the current findings are those pruefePlan
// gives for `plan`, the stored plan and its active what-if variant, so no tick drops another; the
// change goes through the context's plan store (schalteGeprueft).
// Returns once the store has applied and saved it.
void setzePlausibilitaetGeprueft(const Kontext& kontext, const Plan& plan, const Hinweis& hinweis,
                                 bool geprueft);

} // namespace kwx
