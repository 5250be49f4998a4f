#pragma once

#include "core/plan_modell.h"

#include <string_view>

namespace kwx {

// Relative deviations of one scenario case, as fractions (0.1 = +10 %). Fields in the order of
// their JSON keys.
struct SzenarioAbweichungen
{
    double erloese = 0;          // revenue prices
    double sonstigeErtraege = 0; // other income prices
    double wareneinkauf = 0;     // goods prices
    double fremdleistungen = 0;  // bought-in services (and, through the overlay, commission)
    // Operating-cost category key -> fraction; a category without an entry moves by 0.
    GeordneteListe<double> kosten;
    double personal = 0;         // salaries

    friend bool operator==(const SzenarioAbweichungen&, const SzenarioAbweichungen&) = default;
};

// The fraction of one cost category; 0 when the set has none for it.
inline double kostenAbweichung(const SzenarioAbweichungen& abweichungen, std::string_view kategorie)
{
    for (const auto& [schluessel, wert] : abweichungen.kosten)
        if (schluessel == kategorie)
            return wert;
    return 0;
}

} // namespace kwx
