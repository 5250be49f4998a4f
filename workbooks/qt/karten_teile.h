#pragma once

#include "core/plan_export.h"
#include "core/qt/kontext.h"

#include <functional>
#include <string>

class QLabel;
class QWidget;

namespace kwx {

// The parts the export page's workbook cards share.

// The card's heading row: the title in dark blue and the help button for `hilfeSchluessel`.
QWidget* kartenUeberschrift(const Kontext& kontext, const std::string& titel, const char* hilfeSchluessel);

// A wrapping grey note below the card's buttons.
QLabel* kartenNotiz(const std::string& text);

// Offers the bytes of a workbook under `dateiName` through `teileOderSpeichere`.
void bieteExcelDatei(const TeilenUmgebung& umgebung, const std::string& bytes, const std::string& dateiName);

// Builds a workbook with `baue` and offers it. When building fails nothing is offered: the failure
// is logged under `protokollText` and the user reads "Die Excel-Datei konnte nicht erstellt werden.".
void speichereExcelDatei(const TeilenUmgebung& umgebung, const std::function<std::string()>& baue,
                         const std::string& dateiName, const char* protokollText);

} // namespace kwx
