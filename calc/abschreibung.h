#pragma once

#include "core/plan_modell.h"

#include <vector>

namespace kwx {

// Monthly depreciation of one investment: years * 12 values, index 0 = January of the first plan
// year. Months before that or after the plan end are dropped. `vorsteuerNichtAbziehbar` (the
// negation of ustPflicht) adds the VAT to the base.
std::vector<double> abschreibungsReihe(const PlanModell& modell, const Investition& investition,
                                       bool vorsteuerNichtAbziehbar);

} // namespace kwx
