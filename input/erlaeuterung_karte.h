#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/bausteine/karte.h"

class QDialog;

namespace kwx {

// The card of the plan's free explanation (key "erlaeuterung_karte"): one row with the title
// "Erläuterungen zum Finanzplan" and its help, the text (at most 3 lines, cut with an ellipsis)
// or a placeholder sentence; a tap opens bearbeiteErlaeuterung.
class ErlaeuterungKarte : public Karte
{
  public:
    ErlaeuterungKarte(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);
};

// Opens the explanation dialog (key "erlaeuterung_dialog") prefilled with planErlaeuterung and
// returns it. "Übernehmen" (key "erlaeuterung_ok") stores the trimmed text in `erlaeuterung`, or
// removes the key for an empty text, as one plan update; an unchanged text writes nothing.
// Cancelling, Escape, or an `aufrufer` that is gone by then changes nothing.
QDialog* bearbeiteErlaeuterung(const Kontext& kontext, QWidget* aufrufer, const Plan& plan);

// Longest explanation the dialog takes, in characters.
inline constexpr int erlaeuterungHoechstZeichen = 4000;

} // namespace kwx
