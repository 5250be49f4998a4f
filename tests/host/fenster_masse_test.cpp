/*
 * Checks with a table of cases how a window's origin and size are scaled from 96 dpi to the
 * monitor's dpi.
 */
#include "host/fenster_masse.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(FensterMasse, UrsprungUndGroesseMitDerDpiAbgeschnitten)
{
    struct Fall
    {
        FensterPunkt ursprung;
        std::int32_t breite, hoehe;
        std::uint32_t dpi;
        FensterMasse erwartet;
    };
    // Fractions are cut towards zero: at 120 dpi the factor is 1.25, so -10 gives -12.5 and then
    // -12, and 1281 gives 1601.25 and then 1601. Results beyond int32 stop at its limits, as in
    // the last case.
    const Fall faelle[] = {
        {{10, 10}, 1280, 720, 96, {{10, 10}, 1280, 720}},
        {{10, 10}, 1280, 720, 144, {{15, 15}, 1920, 1080}},
        {{10, 10}, 1280, 720, 120, {{12, 12}, 1600, 900}},
        {{-10, 7}, 1281, 721, 120, {{-12, 8}, 1601, 901}},
        {{10, 10}, 1280, 720, 168, {{17, 17}, 2240, 1260}},
        {{INT32_MAX, INT32_MIN}, INT32_MAX, 1, 192, {{INT32_MAX, INT32_MIN}, INT32_MAX, 2}},
    };
    for (const Fall& f : faelle) {
        const FensterMasse m = skaliereFenster(f.ursprung, f.breite, f.hoehe, f.dpi);
        EXPECT_EQ(m.ursprung.x, f.erwartet.ursprung.x) << f.dpi;
        EXPECT_EQ(m.ursprung.y, f.erwartet.ursprung.y) << f.dpi;
        EXPECT_EQ(m.breite, f.erwartet.breite) << f.dpi;
        EXPECT_EQ(m.hoehe, f.erwartet.hoehe) << f.dpi;
    }
}

} // namespace
} // namespace kwx
