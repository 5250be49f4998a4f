#include "core/runden.h"

#include <charconv>
#include <cmath>

namespace kwx {

double rundeKaufmaennischSkaliert(double wert, int stellen)
{
    if (!std::isfinite(wert)) return wert;
    const double skaliert = wert * std::pow(10.0, stellen);
    if (!std::isfinite(skaliert)) return skaliert;
    // 15 significant digits, as "%.14e" would print them, without the locale-aware C I/O.
    char puffer[64];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, skaliert, std::chars_format::scientific, 14).ptr;
    double bereinigt = skaliert;
    std::from_chars(puffer, ende, bereinigt);
    return std::round(bereinigt);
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
