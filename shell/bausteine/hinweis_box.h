#pragma once

#include "shell/bausteine/flaeche.h"

#include <string>

namespace kwx {

// A note box: amber with a warning triangle for a warning, green with a check mark otherwise.
class HinweisBox : public Flaeche
{
  public:
    HinweisBox(const std::string& text, bool warnung, const QString& schluessel = QString(),
               QWidget* eltern = nullptr);

    bool istWarnung() const { return warnung_; }

  private:
    bool warnung_;
};

} // namespace kwx
