/*
 * Checks when VAT balances become payments or refunds. Each test configures a model, books
 * balances by month through abrechnen, which then runs the settlement once, and inspects the
 * resulting monthly series. Month indexes count from January of the first year, even if the plan
 * starts later.
 */
#include "calc/ust_abrechnung.h"

#include "modell_bau.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Books a VAT balance into each month of `saldo` and settles it.
Arbeitsstand abrechnen(const Rechenkern& kern, const std::vector<std::pair<int, double>>& saldo)
{
    Arbeitsstand st(kern);
    for (const auto& [monat, b] : saldo) {
        // The sign selects the account: a positive balance is tax owed, a negative one is booked
        // as a positive input tax claim.
        if (b > 0)
            st.ustSchuld[monat] += b;
        else
            st.vorsteuerAnspruch[monat] += -b;
    }
    // Runs after every month is booked, because a quarter is settled from the sum of its months.
    rechneUstAb(st);
    return st;
}

// The total reveals amounts that were booked in a month the single checks do not look at.
double summe(const Monatswerte& r)
{
    double s = 0;
    for (double v : r)
        s += v;
    return s;
}

TEST(UstAbrechnung, QuartalMitMaiStartRechnetMaiJuniImJuliAb)
{
    PlanModell m = test::grundModell(2026, 5, 3);
    m.ustPflicht = true;
    m.ustQuartal = true;
    const Rechenkern kern(m);
    // May 100, June 50: first period ends in June; Q3 July-September -80 (refund in October);
    // last quarter of the plan (months 33..35) is never settled.
    const Arbeitsstand st = abrechnen(kern, {{4, 100}, {5, 50}, {6, -100}, {8, 20}, {33, 70}, {35, 5}});
    // 100 + 50 from May and June, due at index 6, which is July.
    EXPECT_DOUBLE_EQ(st.ustZahllast[6], 150);
    // -100 + 20 leaves a claim of 80, paid out at index 9. It appears as a receipt and not as a
    // negative payment.
    EXPECT_DOUBLE_EQ(st.einzUstErstattung[9], 80);
    EXPECT_EQ(st.ustZahllast[9], 0);
    EXPECT_DOUBLE_EQ(summe(st.ustZahllast), 150);
    EXPECT_DOUBLE_EQ(summe(st.einzUstErstattung), 80);
    for (double v : st.ustZahllast)
        EXPECT_GE(v, 0);
}

TEST(UstAbrechnung, MonatlichImFolgemonatLetzterMonatOffen)
{
    PlanModell m = test::grundModell(2026, 1, 3);
    m.ustPflicht = true;
    const Rechenkern kern(m);
    // Each month settles in the next one: 190 moves from index 0 to 1 and the claim of 19 from 1
    // to 2. The balance at index 35 would fall due after the 36 months and stays open, so the
    // total remains 190.
    const Arbeitsstand st = abrechnen(kern, {{0, 190}, {1, -19}, {2, 0}, {35, 190}});
    EXPECT_DOUBLE_EQ(st.ustZahllast[1], 190);
    EXPECT_DOUBLE_EQ(st.einzUstErstattung[2], 19);
    EXPECT_EQ(st.ustZahllast[2], 0);
    EXPECT_EQ(st.ustZahllast[3], 0);
    EXPECT_DOUBLE_EQ(summe(st.ustZahllast), 190);
}

TEST(UstAbrechnung, OhneUstPflichtNichts)
{
    PlanModell m = test::grundModell();
    // The same 190 that produces a payment in the monthly test must have no effect here.
    m.ustPflicht = false;
    const Rechenkern kern(m);
    const Arbeitsstand st = abrechnen(kern, {{0, 190}});
    EXPECT_EQ(summe(st.ustZahllast), 0);
    EXPECT_EQ(summe(st.einzUstErstattung), 0);
}

} // namespace
} // namespace kwx
