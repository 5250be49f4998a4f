#include "host/fenster_masse.h"

#include <cmath>
#include <limits>

namespace kwx {

namespace {

std::int32_t skaliere(std::int32_t wert, double faktor)
{
    const double produkt = std::trunc(wert * faktor);
    // The product of two finite values of this size is finite; only its range needs a guard.
    if (produkt >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (produkt <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(produkt);
}

} // namespace

FensterMasse skaliereFenster(FensterPunkt ursprung, std::int32_t breite, std::int32_t hoehe,
                             std::uint32_t dpi)
{
    const double faktor = dpi / static_cast<double>(standardDpi);
    return {{skaliere(ursprung.x, faktor), skaliere(ursprung.y, faktor)},
            skaliere(breite, faktor),
            skaliere(hoehe, faktor)};
}

} // namespace kwx
