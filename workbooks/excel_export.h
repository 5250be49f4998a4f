#pragma once

#include "core/plan.h"
#include "workbooks/arbeitsmappe.h"

#include <chrono>
#include <string>
#include <vector>

namespace kwx {

// The sheets of the Excel export in their order: Übersicht, GuV and Liquidität je Jahr and je Monat,
// Darlehen and Steuern when they have rows, Kennzahlen, one Plan-Ist sheet per plan year. `jetzt` is
// the creation time shown on the overview (local time).
std::vector<Blatt> excelExportBlaetter(const Plan& plan, std::chrono::system_clock::time_point jetzt);

// The bytes of the .xlsx file of the plan: amounts with cents unless the plan's `excelOhneCent` is set.
std::string erstelleExcelExport(const Plan& plan);

// The suggested file name: the plan's file name stem and ".xlsx".
std::string excelDateiName(const Plan& plan);

} // namespace kwx
