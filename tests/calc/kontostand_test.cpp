/*
 * Checks how balances, the funding need and plan-year sums are read from a finished result. The
 * results are built by hand from named series, so no plan is calculated. A month-end balance is
 * the opening balance in banksaldo plus that month's ueberdeckung, and the lowest balance is
 * searched over these month ends.
 */
#include "calc/kontostand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwx {
namespace {

// A result with only the two balance series, from end-of-month balances (ueberdeckung 0).
Rechenergebnis mitSalden(std::vector<double> ende)
{
    Rechenergebnis e;
    e.reihen.fuegeHinzu("banksaldo", Reihe(ende));
    e.reihen.fuegeHinzu("ueberdeckung", Reihe(std::vector<double>(ende.size(), 0.0)));
    return e;
}

TEST(TiefsterKontostand, ErsterMonatMitDemMinimumAbStart)
{
    struct Fall
    {
        const char* name;
        std::vector<double> ende;
        int start;
        int monat;
        double saldo;
    };
    const Fall faelle[] = {
        {"steigend: der Startmonat", {-9, 1, 2, 3}, 1, 1, 1},
        {"gleich tief: der fruehere", {0, 5, -3, 4, -3}, 0, 2, -3},
        {"vor dem Start zaehlt nicht", {-100, 50, 40, 60}, 1, 2, 40},
    };
    // The month is an index into the whole series, not a distance from the start: in the last case
    // the minimum of 40 is reported as month 2 with start 1.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto [monat, saldo] = tiefsterKontostand(mitSalden(f.ende), f.start);
        EXPECT_EQ(monat, f.monat);
        EXPECT_EQ(saldo, f.saldo);
    }
    // Month ends are 0 + 100 = 100 and 100 - 150 = -50. Looking at the opening balances alone
    // would give month 0 with a balance of 0.
    Rechenergebnis e;
    e.reihen.fuegeHinzu("banksaldo", Reihe(std::vector<double>{0, 100}));
    e.reihen.fuegeHinzu("ueberdeckung", Reihe(std::vector<double>{100, -150}));
    EXPECT_EQ(tiefsterKontostand(e, 0), (std::pair<int, double>{1, -50}));
    EXPECT_EQ(kontostandMonatsende(e, 1), -50);
    EXPECT_THROW(kontostandMonatsende(e, 2), std::out_of_range);
    EXPECT_THROW(kontostandMonatsende(e, -1), std::out_of_range);
}

// The need is the reserve less the lowest balance, but at least 0: a reserve of 5000 and a low of
// -20000 need 25000, while 0 - 3000 gives 0.
TEST(Finanzierungsbedarf, ReserveMinusTiefsterSaldo)
{
    EXPECT_EQ(zusaetzlicherFinanzierungsbedarf(0, 3000), 0);
    EXPECT_EQ(zusaetzlicherFinanzierungsbedarf(10000, 3000), 7000);
    EXPECT_EQ(zusaetzlicherFinanzierungsbedarf(5000, -20000), 25000);
    EXPECT_EQ(zusaetzlicherFinanzierungsbedarf(5000, 5000), 0);
}

TEST(SummeImPlanjahr, ZwoelfMonateUndNurPlanjahre)
{
    std::vector<double> werte(24, 0.0);
    for (int m = 9; m < 24; ++m)
        werte[m] = m; // October start: months 0..8 hold 0
    Rechenergebnis e;
    e.reihen.fuegeHinzu("erloese", Reihe(werte));
    EXPECT_EQ(summeImPlanjahr(e, "erloese", 0), 9 + 10 + 11);
    EXPECT_EQ(summeImPlanjahr(e, "erloese", 1), 12 * 12 + 66);
    // The series has 24 months, so index 2 would begin past its end.
    EXPECT_THROW(summeImPlanjahr(e, "erloese", 2), std::out_of_range);
    EXPECT_THROW(summeImPlanjahr(e, "erloese", -1), std::out_of_range);
    // std::out_of_range derives from std::logic_error, so this line would accept either for an
    // unknown series name.
    EXPECT_THROW(summeImPlanjahr(e, "gibtsnicht", 0), std::logic_error);
}

} // namespace
} // namespace kwx
