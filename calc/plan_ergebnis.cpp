#include "calc/rechenkern.h"
#include "core/plan.h"

namespace kwx {

const Rechenergebnis& Plan::ergebnis() const
{
    // The result is built before it is stored: a calculation that throws leaves nothing behind and the
    // next read calculates again.
    if (!ergebnis_)
        ergebnis_ = std::make_shared<const Rechenergebnis>(berechneErgebnis(*this));
    return *ergebnis_;
}

} // namespace kwx
