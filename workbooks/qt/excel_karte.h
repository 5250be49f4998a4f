#pragma once

#include "core/plan.h"
#include "core/plan_export.h"
#include "core/qt/kontext.h"

class QWidget;

namespace kwx {

// The Excel card of the export page: heading "Excel" with its help, the button "Excel-Datei erstellen"
// (key "excel_export") and a note. The export page puts it into its first workbook slot.
QWidget* baueExcelKarte(const Kontext& kontext, const PlanPtr& plan);

// The button's action: builds the workbook of the plan and saves it through `teileOderSpeichere`.
void excelDateiErstellenAktion(const Kontext& kontext, const PlanPtr& plan);

// Builds the workbook and offers it under its file name. When building fails nothing is offered:
// the failure is logged and the user reads "Die Excel-Datei konnte nicht erstellt werden.".
void speichereExcelExport(const TeilenUmgebung& umgebung, const Plan& plan);

} // namespace kwx
