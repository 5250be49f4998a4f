/*
 * Finds result series by key, and sums one over a period for a whole plan.
 */
#include "calc/rechenergebnis.h"

#include "calc/zeitraum.h"
#include "core/plan.h"

#include <stdexcept>

namespace kwx {

const Reihe& reihe(const Rechenergebnis& ergebnis, std::string_view schluessel)
{
    // The reference points into `ergebnis` and is valid only as long as that lives.
    if (const Reihe* r = ergebnis.reihen.finde(schluessel)) return *r;
    throw std::logic_error("Unbekannte Ergebnisreihe: " + std::string(schluessel));
}

double summeImZeitraum(const Plan& plan, std::string_view schluessel, const Zeitraum& zeitraum)
{
    return summeImZeitraum(reihe(plan.ergebnis(), schluessel), zeitraum);
}

} // namespace kwx
