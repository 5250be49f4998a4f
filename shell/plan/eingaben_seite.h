#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/plan/plan_seite.h"

#include <QWidget>

namespace kwx {

// What the inputs overview counts in the plan's model.
struct EingabenZaehlung
{
    int erloese = 0;        // revenue lines with a quantity in any month
    int kosten = 0;         // cost lines (sub-positions one by one) with an amount in any month
    int personal = 0;       // staff lines with a head count above 0 in any month
    int investitionen = 0;  // investments with a date and a net price above 0
    int darlehen = 0;       // loans of both kinds with a payout date and an amount above 0
    double eigenmittel = 0; // every own-funds entry, whatever its date
};
EingabenZaehlung zaehleEingaben(const Plan& plan);

// The inputs overview `eingaben`: the intro line and one card per input section (keys "karte_" +
// target page name, with "karte_status" and "karte_wert" inside); a tap opens the section.
// Given the stored plan. Read-only.
class EingabenUebersicht : public QWidget
{
  public:
    EingabenUebersicht(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite,
                       QWidget* eltern = nullptr);

  private:
    PlanPtr plan_;
    OeffneSeite oeffneSeite_;
};

} // namespace kwx
