#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "reports/bericht.h"

#include <optional>
#include <string>

namespace kwx {

class DokumentAnsicht;

// The preview page of a report: title "PDF-Vorschau", the pages of the report composed from the
// plan as it is now (later edits do not reach it), printing and saving under `pdfDateiname`.
DokumentAnsicht* bauePdfVorschau(const Kontext& kontext, const PlanPtr& plan, const BerichtOptionen& optionen,
                                 const std::optional<std::string>& stamm = std::nullopt);
// The same with the document's producer given (tests count its calls).
DokumentAnsicht* bauePdfVorschau(const Kontext& kontext, const PlanPtr& plan, BerichtErzeuger erzeuger,
                                 const std::optional<std::string>& stamm = std::nullopt);

// Pushes the preview as a new page and returns at once.
DokumentAnsicht* oeffnePdfVorschau(const Kontext& kontext, const PlanPtr& plan,
                                   const BerichtOptionen& optionen,
                                   const std::optional<std::string>& stamm = std::nullopt);

// The scenario report: only the section "Planungsszenarien", with the compact-cover flag set.
BerichtOptionen szenarienBerichtOptionen();
// The scenario page's action: the preview of the scenario report, stem "Planungsszenarien".
void oeffneSzenarienPdf(const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
