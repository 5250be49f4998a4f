#pragma once

#include "core/qt/kontext.h"
#include "shell/bausteine/unten_blatt.h"
#include "shell/hilfe/info_texte.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace kwx {

// What the info menu closed with: "handbuch", "tutorial", "ueber", or an info page.
using HilfeMenueErgebnis = std::variant<std::string, InfoTeil>;

// The info menu: a sheet with the manual page, the manual and the tutorial as PDF, the terms of
// use, the about page and, as its last line, the product and version (key "info_version"). A tap
// on an entry closes it with that entry's result; closing it otherwise gives none.
class HilfeMenue : public UntenBlatt
{
  public:
    explicit HilfeMenue(QWidget* fenster);

    const std::optional<HilfeMenueErgebnis>& ergebnis() const { return ergebnis_; }
    void waehle(HilfeMenueErgebnis ergebnis);

  private:
    std::optional<HilfeMenueErgebnis> ergebnis_;
};

// Runs a chosen entry while `bildschirm` still exists: the document viewer for "handbuch" and
// "tutorial", the about page for "ueber", the info page for an `InfoTeil`; nothing for none.
void fuehreHilfeEintragAus(const Kontext& kontext, QWidget* bildschirm,
                           const std::optional<HilfeMenueErgebnis>& ergebnis);

// Shows the info menu over the window of `bildschirm` and runs the chosen entry. Returns at once.
HilfeMenue* oeffneHilfeMenue(const Kontext& kontext, QWidget* bildschirm);

} // namespace kwx
