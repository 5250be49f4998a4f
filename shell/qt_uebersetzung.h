#pragma once

#include "core/sprache.h"

namespace kwx {

// Qt's own texts (open and save dialogs, context menus of text fields, standard buttons) in the UI
// language: installs qtbase_<code>.qm from Qt's translations folder in place of the one this
// function installed before. A language Qt has no translation for keeps Qt's English texts.
// Returns whether a translation is installed now.
bool setzeQtUebersetzung(Sprache sprache);

} // namespace kwx
