#pragma once

#include "core/plan.h"
#include "core/plan_modell.h"
#include "core/qt/kontext.h"

#include <QWidget>

#include <string>

class QDialog;

namespace kwx {

// The rates summary of the row "Steuersätze": the rates that apply to the legal form, joined by
// " · "; empty when none applies.
std::string steuersaetzeZusammenfassung(const PlanModell& modell);
// The summary of the row "Umsatzverteilung": every share other than 0 with its offset; empty when
// there is none.
std::string verteilungsZusammenfassung(const Reihe& verteilung);
// A fraction as percent text: "15 %", "5,5 %", "400 %".
std::string prozentMitZeichen(double bruchteil);

// The page `unternehmen`: company name, start, period, currency, legal form, VAT, trade tax with
// the rates, the tax assessments per plan year and the customer payment distribution. Switches
// and the legal form write at once; the other rows open their dialogs. Built from the plan it is
// given; the plan view builds it again after every change.
class UnternehmenSeite : public QWidget
{
  public:
    UnternehmenSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);
};

// The company name sheet; a trimmed, non-empty name is written when it closes with a result.
QDialog* oeffneUnternehmensname(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
