/*
 * Checks the calculations behind the charts' axes and labels with fixed numbers and without
 * painting anything. They cover tick values, value ranges, month marks, the break-even sentence,
 * the choice of labels that fit side by side and short year labels. Month indices count from 0 at
 * January of the first plan year.
 */
#include "results/diagramm_skalen.h"

#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(AchsenWerte, TicksNachBeispielen)
{
    struct Fall
    {
        double min, max;
        std::vector<double> ticks;
    };
    // A larger maximum widens the step: 100 up to 399.99, 200 at 400 and 500 at 1999.99. A
    // negative minimum becomes a tick itself, but -0.4 is dropped while -0.6 stays. A maximum a
    // hair below 300 still gets its tick at 300, and 1e16 leaves only the zero.
    const Fall faelle[] = {
        {-1000, 250, {-1000, 0, 100, 200}},
        {0, 399.99, {0, 100, 200, 300}},
        {0, 400, {0, 200, 400}},
        {0, 50, {0}},
        {-0.4, 0, {0}},
        {-0.6, 0, {-0.6, 0}},
        {0, 299.9999999995, {0, 100, 200, 300}},
        {0, 1e16, {0}},
        {0, 1999.99, {0, 500, 1000, 1500}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(achsenWerte(f.min, f.max), f.ticks) << f.min << " " << f.max;
}

TEST(WertebereichMitNull, NullLiegtImmerInnen)
{
    using Bereich = std::pair<double, double>;
    // The pair holds the maximum first, then the minimum. Empty or all-zero input gives 1 and 0,
    // so the range never has zero height.
    EXPECT_EQ(wertebereichMitNull({}), Bereich(1, 0));
    EXPECT_EQ(wertebereichMitNull({5, -3}), Bereich(5, -3));
    EXPECT_EQ(wertebereichMitNull({-5, -2}), Bereich(0, -5));
    EXPECT_EQ(wertebereichMitNull({0, 0}), Bereich(1, 0));
}

TEST(Marken, QuartaleUndJahresenden)
{
    // Quarters end at 2, 5, 8 and 11, but 11, 23 and 35 are left out because year ends have marks
    // of their own.
    EXPECT_EQ(quartalsMarken(2, 37), (std::vector<int>{2, 5, 8, 14, 17, 20, 26, 29, 32}));
    EXPECT_EQ(quartalsMarken(6, 10), (std::vector<int>{8}));

    const auto marken = jahresendMarken(2026, 2, 35, [](int m) { return m / 100.0; });
    ASSERT_EQ(marken.size(), 3u);
    EXPECT_EQ(marken[0].jahr, 2026);
    EXPECT_EQ(marken[2].jahr, 2028);
    // The callback receives the month index: the second year ends at month 23, which gives 0.23.
    // The range from 12 to 20 contains no year end.
    EXPECT_DOUBLE_EQ(marken[1].xAnteil, 0.23);
    EXPECT_TRUE(jahresendMarken(2026, 12, 20, [](int) { return 0.0; }).empty());
}

TEST(BreakEvenText, DreiFaelle)
{
    setzeAktuelleSprache(Sprache::de);
    BreakEvenDaten d;
    d.startIndex = 2;
    EXPECT_EQ(breakEvenText(d, 2026),
              "Im Planungszeitraum decken die Umsätze die Kosten noch nicht dauerhaft.");
    d.breakEvenMonat = 2;
    EXPECT_EQ(breakEvenText(d, 2026), "Die Umsätze decken die Kosten in jedem Monat.");
    // Month 14 is 12 + 2, the third month of the second year, hence March 2027.
    d.breakEvenMonat = 14;
    EXPECT_EQ(breakEvenText(d, 2026), "Ab Mär 2027 decken die Umsätze die Kosten dauerhaft.");
}

TEST(FreieBeschriftungen, DieJuengereBleibtBeiUeberschneidung)
{
    struct Fall
    {
        std::vector<std::pair<double, double>> spannen;
        std::vector<bool> frei;
    };
    // The last label wins. In the fourth case it displaces its twin and also {40, 70}, while {0,
    // 30} remains because it ends well before both.
    const Fall faelle[] = {
        {{}, {}},
        {{{0, 30}, {40, 70}, {80, 110}}, {true, true, true}},
        {{{0, 30}, {20, 50}, {80, 110}}, {false, true, true}},                 // clamped at the left edge
        {{{0, 30}, {40, 70}, {60, 90}, {60, 90}}, {true, false, false, true}}, // coinciding at the right
        {{{0, 30}, {34, 60}}, {false, true}},                                  // closer than the gap of 8
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(freieBeschriftungen(f.spannen, 8), f.frei);
}

TEST(JahresKurzLabel, AbAchtJahrenMitApostroph)
{
    EXPECT_EQ(jahresKurzLabel(2026, 8), "\u201926");
    EXPECT_EQ(jahresKurzLabel(2033, 8), "\u201933");
    // The two digits keep their leading zero, so 2105 becomes 05 and not 5.
    EXPECT_EQ(jahresKurzLabel(2105, 9), "\u201905");
    EXPECT_EQ(jahresKurzLabel(2032, 7), "2032");
    EXPECT_EQ(jahresKurzLabel(2026, 14, "'"), "'26");
}

} // namespace
} // namespace kwx
