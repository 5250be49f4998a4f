#pragma once

#include "core/plan.h"
#include "core/plan_export.h"

#include <string>

namespace kwx::pruef {

// "<the plan's base file name> - Pruefmappe.xlsx".
std::string pruefmappenDateiName(const Plan& plan);

// Builds the check workbook of the plan and offers it for saving. A failure of the build ends in a
// short message instead of the save dialog.
void speicherePruefmappe(const TeilenUmgebung& umgebung, const Plan& plan);

inline constexpr const char* pruefmappeFehlerText = "Die Prüfmappe konnte nicht erstellt werden.";

} // namespace kwx::pruef
