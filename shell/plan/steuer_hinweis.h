#pragma once

#include "core/steuer_hinweis_text.h"
#include "shell/bausteine/flaeche.h"

#include <string>

namespace kwx {

// The disclaimer as a box in caution colours (key "steuer_hinweis"). Texts are fetched when it
// is built, so a new box shows the current UI language.
class SteuerHinweis : public Flaeche
{
  public:
    explicit SteuerHinweis(QWidget* eltern = nullptr);
};

} // namespace kwx
