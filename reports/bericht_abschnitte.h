#pragma once

#include "reports/bericht.h"

namespace kwx {

// Appends the sections after the year tables to the context's flow, in their fixed order:
// capital need, personal costs, viability, key figures, scenarios, inputs in detail.
void fuegeAbschnitteHinzu(BerichtKontext& kontext);

} // namespace kwx
