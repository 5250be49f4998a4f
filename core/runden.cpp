#include "core/runden.h"

#include <charconv>
#include <cmath>

namespace kwx {

namespace {

// Halves away from zero without the C library's round, which on mingw-w64 gives 1 for
// 0.49999999999999994. Taking the whole part off first is exact in double.
double rundeHalbeWeg(double wert)
{
    const double ganz = std::trunc(wert);
    return std::fabs(wert - ganz) >= 0.5 ? ganz + std::copysign(1.0, wert) : ganz;
}

} // namespace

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
    return rundeHalbeWeg(bereinigt);
}

double rundeGanzzahlig(double wert)
{
    return rundeHalbeWeg(wert);
}

double rundeKaufmaennisch(double wert, int stellen)
{
    if (!std::isfinite(wert)) return wert;
    const double skaliert = rundeKaufmaennischSkaliert(wert, stellen);
    if (!std::isfinite(skaliert)) return wert;
    return skaliert / std::pow(10.0, stellen);
}

} // namespace kwx
