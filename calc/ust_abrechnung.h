#pragma once

#include "calc/arbeitsstand.h"

namespace kwx {

// Settles the balance b of a period whose last grid month is p in month p + 1: a payment
// (`ustZahllast`) when b > 0, a refund (`einzUstErstattung`) when b < 0, nothing after the plan end.
void bucheUstSaldo(Arbeitsstand& st, int p, double b);

// Monthly or quarterly VAT settlement of `ustSchuld` - `vorsteuerAnspruch`; nothing for a plan
// that is not VAT-liable.
void rechneUstAb(Arbeitsstand& st);

} // namespace kwx
