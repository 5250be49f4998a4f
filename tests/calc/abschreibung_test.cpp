/*
 * Compares the monthly depreciation of a single investment with amounts worked out by hand. The
 * plan of the main test starts in January 2026 and runs four years, so index 0 is that January and
 * index 47 is December 2029. Each case lists just its months with a value; the list is spread over
 * a full series of zeros, so an amount in a wrong month fails too.
 */
#include "calc/abschreibung.h"

#include <gtest/gtest.h>

#include <utility>

namespace kwx {
namespace {

struct Fall
{
    const char* name;
    std::optional<Datum> datum;
    double nettopreis;
    double afaJahre;
    bool gwg;
    double ustSatz;
    // When true, the VAT is part of the amount written off: 1000 at 19 % becomes 1190.
    bool nichtAbziehbar;
    // Every month with a value: (month index, amount); all others must be 0.
    std::vector<std::pair<int, double>> erwartet;
};

std::vector<std::pair<int, double>> gleich(int von, int anzahl, double betrag)
{
    std::vector<std::pair<int, double>> w;
    for (int m = von; m < von + anzahl; ++m)
        w.emplace_back(m, betrag);
    return w;
}

// For lives that are not whole months: 0.3 years are 3.6 months, so three months take 1000 / 3.6 =
// 277.78 each and the fourth takes the remaining 166.67.
std::vector<std::pair<int, double>> mitRest(std::vector<std::pair<int, double>> w, int monat, double rest)
{
    w.emplace_back(monat, rest);
    return w;
}

TEST(Abschreibung, Faelle)
{
    const Datum april{2026, 4, 1};
    // Months outside the plan are lost, not moved into it. The purchase of November 2025 spreads
    // 1200 over 12 months, two of them before the plan, which leaves ten times 100. July 2029 is
    // index 42, so only 6 of its 60 months fit. The limit of 800 is tested on the net price,
    // although 952 is written off.
    const Fall faelle[] = {
        {"GWG 800 sofort, Grenze am Nettopreis", april, 800, 3, true, 0.19, true, {{3, 952}}},
        {"GWG 800.01 linear", april, 800.01, 3, true, 0, false, gleich(3, 36, 800.01 / 36)},
        {"ohne Nutzungsdauer sofort", april, 5000, 0, false, 0, false, {{3, 5000}}},
        {"Vorsteuer nicht abziehbar", april, 1000, 3, false, 0.19, true, gleich(3, 36, 1190.0 / 36)},
        {"Vorsteuer abziehbar", april, 1000, 3, false, 0.19, false, gleich(3, 36, 1000.0 / 36)},
        {"0.05 Jahre: ein Monat", april, 1000, 0.05, false, 0, false, {{3, 1000}}},
        {"0.3 Jahre: Rest im vierten Monat", april, 1000, 0.3, false, 0, false,
         mitRest(gleich(3, 3, 1000 / 3.6), 6, 1000.0 / 6)},
        {"2.5 Jahre: 30 gleiche Monate", april, 1000, 2.5, false, 0, false, gleich(3, 30, 1000.0 / 30)},
        {"Kauf vor dem ersten Planjahr", Datum{2025, 11, 1}, 1200, 1, false, 0, false, gleich(0, 10, 100)},
        {"Sofortabschreibung vor dem Plan", Datum{2025, 12, 1}, 500, 0, false, 0, false, {}},
        {"Sofortabschreibung nach dem Plan", Datum{2030, 1, 1}, 500, 0, false, 0, false, {}},
        {"Nutzungsdauer ueber das Planende", Datum{2029, 7, 1}, 6000, 5, false, 0, false, gleich(42, 6, 100)},
        {"ohne Datum", std::nullopt, 1000, 3, false, 0, false, {}},
        {"Nettopreis 0", april, 0, 3, false, 0.19, true, {}},
    };
    PlanModell modell;
    modell.startDate = Datum{2026, 1, 1};
    modell.years = 4;
    for (const Fall& f : faelle) {
        Investition inv;
        inv.datum = f.datum;
        inv.nettopreis = f.nettopreis;
        inv.afaJahre = f.afaJahre;
        inv.gwg = f.gwg;
        inv.ustSatz = f.ustSatz;
        const auto werte = abschreibungsReihe(modell, inv, f.nichtAbziehbar);
        ASSERT_EQ(werte.size(), 48u) << f.name;
        std::vector<double> soll(48, 0.0);
        for (const auto& [monat, betrag] : f.erwartet)
            soll.at(static_cast<std::size_t>(monat)) = betrag;
        for (std::size_t m = 0; m < 48; ++m)
            EXPECT_NEAR(werte[m], soll[m], 1e-9) << f.name << ", Monat " << m;
    }
}

// 1e300 years are far more months than an integer can hold. The monthly amount is about 8e-299,
// which must neither become 0 nor stop before the last month.
TEST(Abschreibung, RiesigeNutzungsdauerBleibtEndlich)
{
    PlanModell modell;
    modell.startDate = Datum{2026, 1, 1};
    modell.years = 1;
    Investition inv;
    inv.datum = Datum{2026, 1, 1};
    inv.nettopreis = 1000;
    inv.afaJahre = 1e300;
    const auto werte = abschreibungsReihe(modell, inv, false);
    ASSERT_EQ(werte.size(), 12u);
    EXPECT_GT(werte[11], 0);
    EXPECT_LT(werte[0], 1e-290);
}

} // namespace
} // namespace kwx
