#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <QWidget>

namespace kwx {

// The banner of an active what-if calculation (key "szenario_hinweis"): "Szenariorechnung aktiv",
// the one-line summary of the plan's what-if settings and "Ausschalten" (key
// "szenario_ausschalten"), which turns the calculation off through the plan store. Given the
// stored plan, never the variant.
class SzenarioHinweisLeiste : public QWidget
{
  public:
    SzenarioHinweisLeiste(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);

  private:
    Kontext kontext_;
    PlanPtr plan_;
};

// The edit of "Ausschalten": `aktiv` false inside `szenarioRechner` when that key holds an object.
void schalteWasWaereWennAus(Json& dokument);

} // namespace kwx
