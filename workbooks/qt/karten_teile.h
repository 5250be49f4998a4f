#pragma once

#include "core/qt/kontext.h"

#include <string>

class QLabel;
class QWidget;

namespace kwx {

// The parts the export page's workbook cards share.

// The card's heading row: the title in dark blue and the help button for `hilfeSchluessel`.
QWidget* kartenUeberschrift(const Kontext& kontext, const std::string& titel, const char* hilfeSchluessel);

// A wrapping grey note below the card's buttons.
QLabel* kartenNotiz(const std::string& text);

} // namespace kwx
