#pragma once

#include "shell/flaeche.h"

#include <string>

namespace kwx {

// The one disclaimer about tax figures, in the same words everywhere.
std::string steuerHinweisTitel();
std::string steuerHinweisText();

// The disclaimer as a box in caution colours (key "steuer_hinweis"). Texts are fetched when it
// is built, so a new box shows the current UI language.
class SteuerHinweis : public Flaeche
{
  public:
    explicit SteuerHinweis(QWidget* eltern = nullptr);
};

} // namespace kwx
