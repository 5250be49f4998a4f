/*
 * Checks the month and year columns used for tables and the sums taken over them. A period is a
 * label with a half-open range of month indexes counted from the plan's start, so its end is the
 * next period's start. The sum tests feed such periods to summeImZeitraum and werteJeZeitraum.
 */
#include "calc/zeitraum.h"

#include "core/sprache.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

class ZeitraumTest : public testing::Test
{
  protected:
    // The language applies to the whole process. Resetting it here also works when an ASSERT has
    // ended the test early.
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }
};

TEST_F(ZeitraumTest, MonatsSpalten)
{
    const auto jahr0 = monatsSpalten(0);
    ASSERT_EQ(jahr0.size(), 12u);
    EXPECT_EQ(jahr0[0], (Zeitraum{"Jan", 0, 1}));
    EXPECT_EQ(jahr0[2], (Zeitraum{"Mär", 2, 3}));
    EXPECT_EQ(jahr0[11], (Zeitraum{"Dez", 11, 12}));
    // The argument is a year index from 0, so year 2 begins at month 2 * 12 = 24.
    const auto jahr2 = monatsSpalten(2);
    EXPECT_EQ(jahr2[0], (Zeitraum{"Jan", 24, 25}));
    EXPECT_EQ(jahr2[11], (Zeitraum{"Dez", 35, 36}));

    setzeAktuelleSprache(Sprache::fr);
    const auto franz = monatsSpalten(0);
    const char* erwartet[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                              "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    for (std::size_t j = 0; j < 12; ++j)
        EXPECT_EQ(franz[j].bezeichnung, erwartet[j]);
    // Columns built before the switch keep their labels.
    EXPECT_EQ(jahr0[1].bezeichnung, "Feb");
}

TEST_F(ZeitraumTest, JahresSpalten)
{
    const auto spalten = jahresSpalten(2026, 3);
    const std::vector<Zeitraum> erwartet = {{"2026", 0, 12}, {"2027", 12, 24}, {"2028", 24, 36}};
    EXPECT_EQ(spalten, erwartet);
    // No years is a valid request and gives no columns.
    EXPECT_TRUE(jahresSpalten(2026, 0).empty());
}

TEST_F(ZeitraumTest, SummenUndWerte)
{
    std::vector<double> reihe(36, 0.0);
    // Values differ from month to month, so a range that is off by one changes the sum.
    for (int m = 0; m < 36; ++m)
        reihe[static_cast<std::size_t>(m)] = m < 3 ? 0.0 : m + 0.5;
    const Reihe geteilt(reihe);

    double summeMonate = 0;
    // The twelve month columns of the second year cover indexes 12 to 23 and must add up to the
    // same 216 as its single year column.
    for (const auto& z : monatsSpalten(1))
        summeMonate += summeImZeitraum(geteilt, z);
    const auto jahre = jahresSpalten(2026, 3);
    EXPECT_DOUBLE_EQ(summeImZeitraum(geteilt, jahre[1]), summeMonate);
    // Months 0 to 2 are zero, so the first year is the sum from 3.5 to 11.5, which is 67.5. The
    // plain vector is accepted as well as the Reihe.
    EXPECT_DOUBLE_EQ(summeImZeitraum(reihe, jahre[0]), 3.5 + 4.5 + 5.5 + 6.5 + 7.5 + 8.5 + 9.5 + 10.5 + 11.5);
    // Equal start and end mean an empty range. A range that lies behind the last value also gives
    // 0 and must not read past the end.
    EXPECT_EQ(summeImZeitraum(reihe, Zeitraum{"leer", 5, 5}), 0.0);
    EXPECT_EQ(summeImZeitraum(reihe, Zeitraum{"danach", 36, 48}), 0.0);

    // The results keep the order of the periods, so index 1 is the second year.
    const auto werte = werteJeZeitraum(jahre, [&](const Zeitraum& z) { return summeImZeitraum(reihe, z); });
    ASSERT_EQ(werte.size(), 3u);
    EXPECT_DOUBLE_EQ(werte[1], summeMonate);
    EXPECT_TRUE(werteJeZeitraum({}, [](const Zeitraum&) { return 1.0; }).empty());
}

} // namespace
} // namespace kwx
