#pragma once

#include "host/fenster_platzierung.h"

#include <cstdint>

namespace kwx {

// The logical size of 96 DPI.
inline constexpr std::uint32_t standardDpi = 96;

struct FensterMasse
{
    FensterPunkt ursprung;
    std::int32_t breite = 0;
    std::int32_t hoehe = 0;
};

// Origin and size given in logical units scaled by dpi / 96; each product is truncated toward zero
// (12.5 gives 12, -12.5 gives -12) and held to the 32-bit range.
FensterMasse skaliereFenster(FensterPunkt ursprung, std::int32_t breite, std::int32_t hoehe,
                             std::uint32_t dpi);

} // namespace kwx
