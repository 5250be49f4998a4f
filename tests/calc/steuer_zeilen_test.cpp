/*
 * Checks the table rows that are derived from a finished calculation: the tax reconciliation block
 * and the loan block. Small helpers assemble a plan and a result by hand, so most tests feed the
 * row builders chosen series without running the calculation core. The builders then condense
 * these series into columns, either months of one year or whole years. The last test instead loads
 * a plan from a data file and goes through the functions that bind a plan to its rows.
 */
#include "calc/steuer_zeilen.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <utility>

namespace kwx {
namespace {

using Reihen = std::vector<std::pair<std::string, std::vector<double>>>;

// Sets only the start date and the length, since these fix the offset between calendar grid and
// start grid and the number of months.
PlanModell modell(int startMonat, int jahre = 2)
{
    PlanModell m;
    m.startDate = Datum{2026, startMonat, 1};
    m.years = jahre;
    return m;
}

// A result holding the given series; `nullen` adds all-zero series of the plan's length.
Rechenergebnis ergebnis(const PlanModell& m, const Reihen& reihen,
                        std::initializer_list<const char*> nullen = {})
{
    Rechenergebnis e;
    for (const auto& [schluessel, werte] : reihen)
        e.reihen.fuegeHinzu(schluessel, werte);
    // Runs after the given series and skips keys that already exist, so a test can pass the full
    // list of loan keys and still keep its own values.
    for (const char* s : nullen)
        if (!e.reihen.enthaelt(s))
            e.reihen.fuegeHinzu(s, std::vector<double>(static_cast<std::size_t>(m.years * 12), 0.0));
    return e;
}

// Builds a series of zeros with single months filled in. Access through at makes a month outside
// the series throw instead of writing past its end.
std::vector<double> monate(int anzahl, std::initializer_list<std::pair<int, double>> werte)
{
    std::vector<double> r(static_cast<std::size_t>(anzahl), 0.0);
    for (const auto& [m, w] : werte)
        r.at(static_cast<std::size_t>(m)) = w;
    return r;
}

// Passed as zero series in the loan tests, so that each test spells out only the series it is
// about.
const std::initializer_list<const char*> darlehensReihen = {
    "einzKredit",   "ausZinsen",     "ausTilgung",     "kreditAuszahlung",
    "kreditZinsen", "kreditTilgung", "kreditRestsaldo"};

TEST(SteuerZeilen, OhneSteuernKeinBlock)
{
    const PlanModell m = modell(1);
    EXPECT_TRUE(steuerAbstimmungsZeilen(m, ergebnis(m, {}), jahresSpalten(2026, 2)).empty());
    // Amounts of 0.004 are less than half a cent and would show as zero, so they do not bring up
    // the block, whether they are expense or payment and whatever their sign.
    const Rechenergebnis fast =
        ergebnis(m, {{"gewerbesteuer", monate(24, {{3, 0.004}})}, {"ausEst", monate(24, {{5, -0.004}})}});
    EXPECT_TRUE(steuerAbstimmungsZeilen(m, fast, jahresSpalten(2026, 2)).empty());
}

TEST(SteuerZeilen, ZahlungenOhneAufwandBehaltenDenBlock)
{
    const PlanModell m = modell(1);
    // The expense is negligible but 500 is paid in month 14, and the payment alone keeps the
    // block. The balance is computed from the unrounded expense, hence 0.001 - 500 in the last
    // year.
    const Rechenergebnis e =
        ergebnis(m, {{"gewerbesteuer", monate(24, {{0, 0.001}})}, {"ausGewst", monate(24, {{14, 500}})}});
    const auto zeilen = steuerAbstimmungsZeilen(m, e, jahresSpalten(2026, 2));
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[2].werte->back(), 0.001 - 500);
}

TEST(SteuerZeilen, OffenerSaldoZaehltAbDemErstenPlanmonat)
{
    const PlanModell m = modell(1);
    std::vector<double> gewst(24, 100.0), kst(24, 10.0);
    const Rechenergebnis e = ergebnis(m, {{"gewerbesteuer", gewst},
                                          {"koerperschaftsteuer", kst},
                                          {"ausGewst", monate(24, {{2, 300}, {12, 900}})},
                                          {"ausKst", monate(24, {{12, 60}})}});
    // Shows only the months of the second year. The open balance must nevertheless include the
    // first year, with its 300 paid in March, while the expense and payment rows cover just their
    // own column.
    const auto zeilen = steuerAbstimmungsZeilen(m, e, monatsSpalten(1));
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0].bezeichnung, "Steueraufwand");
    EXPECT_EQ(zeilen[1].bezeichnung, "Steuerzahlungen");
    EXPECT_EQ(zeilen[2].bezeichnung, "Offener Saldo kumuliert");
    EXPECT_EQ(zeilen[0].art, ZeilenArt::normal);
    EXPECT_EQ(zeilen[2].art, ZeilenArt::ergebnis);
    ASSERT_EQ(zeilen[0].werte->size(), 12u);
    EXPECT_DOUBLE_EQ((*zeilen[0].werte)[0], 110);
    // Both taxes are added: 900 and 60 are paid in month 12, against a monthly expense of 100 +
    // 10.
    EXPECT_DOUBLE_EQ((*zeilen[1].werte)[0], 960);
    // January of the second year: 13 months of expense against all payments so far.
    EXPECT_DOUBLE_EQ((*zeilen[2].werte)[0], 13 * 110 - 300 - 960);
    EXPECT_DOUBLE_EQ((*zeilen[2].werte)[11], 24 * 110 - 300 - 960);
}

TEST(SteuerZeilen, DarlehensblockLeerOhneDarlehen)
{
    const PlanModell m = modell(1);
    EXPECT_TRUE(darlehensZeilen(m, ergebnis(m, {}, darlehensReihen), jahresSpalten(2026, 2)).empty());
    // Overdraft interest alone is no loan.
    const Rechenergebnis soll = ergebnis(m, {{"ausZinsen", monate(24, {{4, 12.5}})}}, darlehensReihen);
    EXPECT_TRUE(darlehensZeilen(m, soll, jahresSpalten(2026, 2)).empty());
    // A start-grid value after the plan end is no plan month.
    const PlanModell april = modell(4);
    const Rechenergebnis danach =
        ergebnis(april, {{"kreditRestsaldo", monate(24, {{22, 100}})}}, darlehensReihen);
    EXPECT_TRUE(darlehensZeilen(april, danach, jahresSpalten(2026, 2)).empty());
}

TEST(SteuerZeilen, DarlehenVorPlanbeginnZeigtDenBlock)
{
    // Paid out before the plan: no payout inside it, but a balance and repayments.
    const PlanModell m = modell(1);
    std::vector<double> rest(24, 5000.0);
    const Rechenergebnis e = ergebnis(m, {{"kreditRestsaldo", rest}}, darlehensReihen);
    const auto zeilen = darlehensZeilen(m, e, jahresSpalten(2026, 2));
    ASSERT_EQ(zeilen.size(), 5u);
    // The balance row takes the value at the end of each column. Summing it like the payment rows
    // would give 60000 a year.
    EXPECT_EQ(zeilen[4].werte, (std::vector<double>{5000, 5000}));
}

// Checks the shift between the columns, which use the calendar grid, and the balance, which uses
// the start grid. For a July start the offset is 6: December of the first year is grid month 11
// and reads entry 5, so 1005, and December of the second year reads entry 17, so 1017. Columns
// that end before the start month show 0.
TEST(SteuerZeilen, RestschuldAusDemStartraster)
{
    struct Fall
    {
        const char* name;
        int startMonat;
        std::vector<Zeitraum> spalten;
        std::vector<double> erwartet;
    };
    // Entry l of the balance holds 1000 + l, so the expected value names the entry read.
    const Fall faelle[] = {
        {"April, Monate",
         4,
         monatsSpalten(0),
         {0, 0, 0, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}},
        {"April, Jahr", 4, {{"Jahr", 0, 12}}, {1008}},
        {"Juli, Jahre", 7, jahresSpalten(2026, 2), {1005, 1017}},
    };
    for (const Fall& f : faelle) {
        const PlanModell m = modell(f.startMonat);
        std::vector<double> rest(24);
        for (std::size_t l = 0; l < rest.size(); ++l)
            rest[l] = 1000.0 + static_cast<double>(l);
        const Rechenergebnis e = ergebnis(
            m, {{"kreditRestsaldo", rest}, {"kreditAuszahlung", monate(24, {{0, 1000}})}}, darlehensReihen);
        const auto zeilen = darlehensZeilen(m, e, f.spalten);
        ASSERT_EQ(zeilen.size(), 5u) << f.name;
        EXPECT_EQ(zeilen[4].bezeichnung, "Restschuld am Ende");
        EXPECT_EQ(zeilen[4].werte, f.erwartet) << f.name;
    }
}

TEST(SteuerZeilen, DarlehensZeilenSummen)
{
    const PlanModell m = modell(1);
    // Twelve monthly positions belong to the first column, so interest is 180 + 135 + 90 = 405
    // there and 45 in the second. Debt service adds repayments to that: 405 + 9000 = 9405. The
    // payout appears in two series, yet the row shows 12000 and not twice that.
    const Rechenergebnis e =
        ergebnis(m,
                 {{"einzKredit", monate(24, {{0, 12000}})},
                  {"kreditAuszahlung", monate(24, {{0, 12000}})},
                  {"ausZinsen", monate(24, {{3, 180}, {6, 135}, {9, 90}, {12, 45}})},
                  {"ausTilgung", monate(24, {{3, 3000}, {6, 3000}, {9, 3000}, {12, 3000}})}},
                 darlehensReihen);
    const auto zeilen = darlehensZeilen(m, e, jahresSpalten(2026, 2));
    ASSERT_EQ(zeilen.size(), 5u);
    // Callers see the rows in this order, and the kind of each row marks it as an ordinary line, a
    // subtotal or a closing result.
    const std::pair<const char*, ZeilenArt> erwartet[] = {
        {"Auszahlung von Darlehen", ZeilenArt::normal},
        {"Zinsen", ZeilenArt::normal},
        {"Tilgung", ZeilenArt::normal},
        {"Kapitaldienst (Zinsen und Tilgung)", ZeilenArt::summe},
        {"Restschuld am Ende", ZeilenArt::ergebnis}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(zeilen[i].bezeichnung, erwartet[i].first);
        EXPECT_EQ(zeilen[i].art, erwartet[i].second);
    }
    EXPECT_EQ(zeilen[0].werte, (std::vector<double>{12000, 0}));
    EXPECT_EQ(zeilen[1].werte, (std::vector<double>{405, 45}));
    EXPECT_EQ(zeilen[2].werte, (std::vector<double>{9000, 3000}));
    EXPECT_EQ(zeilen[3].werte, (std::vector<double>{9405, 3045}));
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

TEST(SteuerZeilen, DarlehenVorPlanbeginnImGerechnetenPlan)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/darlehen_vor_plan.json");
    const auto plan = std::make_shared<const Plan>("p1", std::make_shared<Json>(Json::parse(datei)));
    // darlehensBauer returns a function that takes the columns, so the calculation behind it works
    // on the plan as loaded and not on hand-made series.
    const auto zeilen = darlehensBauer(plan)(jahresSpalten(*plan));
    ASSERT_EQ(zeilen.size(), 5u);
    // A single column with no payout: the loan was paid out before the plan begins, but the block
    // still appears.
    EXPECT_EQ(zeilen[0].werte, std::vector<double>{0.0});
    // Quarterly from January 2026: four repayments of 1,000 inside the plan.
    EXPECT_NEAR(zeilen[2].werte->at(0), 4000, 1e-9);
    EXPECT_NEAR(zeilen[4].werte->at(0), 8000 - 4000, 1e-9);
    // The same plan has no taxes to reconcile, so the tax block is empty while the loan block is
    // not.
    EXPECT_TRUE(steuerAbstimmungsBauer(plan)(jahresSpalten(*plan)).empty());
}

} // namespace
} // namespace kwx
