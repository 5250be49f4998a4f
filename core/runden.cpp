#include "core/runden.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kwx {

double rundeKaufmaennischSkaliert(double wert, int stellen)
{
    if (!std::isfinite(wert)) return wert;
    const double skaliert = wert * std::pow(10.0, stellen);
    if (!std::isfinite(skaliert)) return skaliert;
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.14e", skaliert);
    return std::round(std::strtod(puffer, nullptr));
}

double rundeGanzzahlig(double wert)
{
    return std::round(wert);
}

double rundeKaufmaennisch(double wert, int stellen)
{
    if (!std::isfinite(wert)) return wert;
    const double skaliert = rundeKaufmaennischSkaliert(wert, stellen);
    if (!std::isfinite(skaliert)) return wert;
    return skaliert / std::pow(10.0, stellen);
}

} // namespace kwx
