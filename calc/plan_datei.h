#pragma once

#include "core/json.h"
#include "core/plan_export.h"

#include <string_view>

namespace kwx {

// The export reader of core/plan_export.h with the trial every imported file must pass: the
// document reads as a model and calculates. Throws PlanFormatFehler.
Json lesePlanDatei(std::string_view text);

} // namespace kwx
