#pragma once

#include "core/plan_modell.h"

namespace kwx {

// One set of relative deviations of a scenario; fractions, 0.1 = +10 %. Immutable once built.
struct SzenarioAbweichungen
{
    double erloese = 0;          // revenue prices
    double sonstigeErtraege = 0; // other income prices
    double wareneinkauf = 0;     // goods prices
    double fremdleistungen = 0;  // purchased services (and the commission)
    // Operating-cost category key -> fraction; a category without an entry moves by 0.
    GeordneteListe<double> kosten;
    double personal = 0; // salaries

    friend bool operator==(const SzenarioAbweichungen&, const SzenarioAbweichungen&) = default;
};

} // namespace kwx
