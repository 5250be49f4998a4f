/*
 * Checks commercial rounding, halves away from zero, as a decimal value, as a scaled whole number
 * and to an integer.
 */
#include "core/runden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kwx {
namespace {

TEST(Runden, HalbeVonNullWegNach15Stellen)
{
    struct Fall
    {
        double wert;
        int stellen;
        double gerundet;
        double skaliert;
    };
    // 1.005 is stored slightly below its decimal value, so plain scaling and rounding would give
    // 1.00 instead of 1.01.
    const Fall faelle[] = {
        {1.005, 2, 1.01, 101},
        {-1.005, 2, -1.01, -101},
        {2.5, 0, 3, 3},
        {-2.5, 0, -3, -3},
        {0.125, 2, 0.13, 13},
        {-0.004, 2, -0.0, -0.0},
        {1234.5678, 1, 1234.6, 12346},
        {0.285, 2, 0.29, 29},
        {8.345, 2, 8.35, 835},
    };
    for (const auto& f : faelle) {
        EXPECT_DOUBLE_EQ(rundeKaufmaennisch(f.wert, f.stellen), f.gerundet) << f.wert;
        EXPECT_DOUBLE_EQ(rundeKaufmaennischSkaliert(f.wert, f.stellen), f.skaliert) << f.wert;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rundeKaufmaennisch(inf, 2), inf);
    EXPECT_TRUE(std::isnan(rundeKaufmaennischSkaliert(std::nan(""), 2)));
    // Scaling by 100 would overflow to infinity, so the value comes back unchanged.
    EXPECT_DOUBLE_EQ(rundeKaufmaennisch(1e307, 2), 1e307);
    EXPECT_EQ(rundeGanzzahlig(2.5), 3);
    EXPECT_EQ(rundeGanzzahlig(-2.5), -3);
    // Just below one half stays below: no 15-digit step lifts it to 2.5.
    EXPECT_EQ(rundeGanzzahlig(2.4999999999999996), 2);
}

} // namespace
} // namespace kwx
