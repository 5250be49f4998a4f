#include "core/runden.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kwx {

double rundeKaufmaennisch(double wert, int stellen)
{
    if (!std::isfinite(wert))
        return wert;
    const double faktor = std::pow(10.0, stellen);
    const double skaliert = wert * faktor;
    if (!std::isfinite(skaliert))
        return wert;
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.14e", skaliert);
    const double bereinigt = std::strtod(puffer, nullptr);
    return std::round(bereinigt) / faktor;
}

} // namespace kwx
