#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <QWidget>

namespace kwx {

// The input page `finanzierung`: own funds, start-up grant (not for a corporation), funding
// programmes, other receipts, instalment and annuity loans, the business account and other
// payments, top to bottom. It keeps no state: every build reads the plan afresh, and every change
// is one plan update through the store.
class FinanzierungSeite : public QWidget
{
  public:
    FinanzierungSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);
};

} // namespace kwx
