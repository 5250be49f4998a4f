/*
 * Checks how capital requirement, viability and the comparison without a start-up grant follow
 * from monthly series. Most tests skip the calculation: modell() and ergebnis() supply a plan
 * model and hand-made series, so the expected figures can be worked out from a few numbers. The
 * later ones work on documents, first on the rewriting that takes the grant out, then on a full
 * Plan whose lowest balance is found with and without it. Months are indices from 0 at January of
 * the start year, so start month 4 is index 3.
 */
#include "calc/kapitalbedarf.h"

#include "calc/kontostand.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <utility>

namespace kwx {
namespace {

// ergebnis() fills in whichever of these a test leaves out. A series newly read by an evaluation
// has to be added here, or tests that do not set it would pass on a result without it.
const char* const alleReihen[] = {"gewinnNachSteuern", "abschreibungen", "einkommensteuer", "privatentnahmen",
                                  "investitionen",     "ausSonstiges",   "einzEigenmittel", "einzKredit",
                                  "einzZuschuss",      "einzSonstiges",  "banksaldo",       "ueberdeckung",
                                  "privatBedarf"};

// Legal form and taking over private costs keep their defaults, both off, until a test switches
// them on.
PlanModell modell(int startMonat, int jahre)
{
    PlanModell m;
    m.startDate = Datum{2026, startMonat, 1};
    m.years = jahre;
    return m;
}

// A result with every series the evaluations read, all 0 unless given.
Rechenergebnis ergebnis(const PlanModell& m,
                        const std::vector<std::pair<std::string, std::vector<double>>>& reihen)
{
    Rechenergebnis e;
    // The given series go in first, so the loop below finds them present and leaves them alone.
    // Only the missing ones get years x 12 zeros; the length of a given series is up to the test.
    for (const auto& [s, w] : reihen)
        e.reihen.fuegeHinzu(s, w);
    for (const char* s : alleReihen)
        if (!e.reihen.enthaelt(s))
            e.reihen.fuegeHinzu(s, std::vector<double>(static_cast<std::size_t>(m.years * 12), 0.0));
    return e;
}

// Describes a series by its exceptions to the value sonst. at() throws for a month outside the
// series, so a wrong index in a test cannot go unnoticed.
std::vector<double> monate(int anzahl, std::initializer_list<std::pair<int, double>> werte, double sonst = 0)
{
    std::vector<double> r(static_cast<std::size_t>(anzahl), sonst);
    for (const auto& [m, w] : werte)
        r.at(static_cast<std::size_t>(m)) = w;
    return r;
}

TEST(Kapitalbedarf, Anlaufphase)
{
    struct Fall
    {
        const char* name;
        int startMonat;
        int jahre;
        std::vector<double> gewinn; // monthly gewinnNachSteuern; nothing else moves the cash flow
        int ende;
        double anlaufverluste;
    };
    // The phase lasts at least twelve months but ends with the plan: start index 2 gives 2 + 11 =
    // 13, start index 6 in a one-year plan gives 11 instead of 17. A later low point of the
    // cumulative cash flow extends it: 30 x -10 - 5,000 = -5,300 in month 30, after which the sum
    // ends at -5,240. In the last case -1,500 is reached in months 20 and 22, and the earlier one
    // counts.
    const Fall faelle[] = {
        {"nie negativ: zwoelf Monate", 3, 3, monate(36, {}, 100), 13, 0},
        {"nie negativ, kurzer Rest bis Planende", 7, 1, monate(12, {}, 100), 11, 0},
        {"Tiefpunkt 30 Monate nach dem Start", 1, 3, monate(36, {{30, -5000}, {31, 100}}, -10), 30, 5300},
        {"zwei gleiche Tiefpunkte: der fruehere", 1, 3,
         monate(36, {{2, -1000}, {20, -500}, {21, 500}, {22, -500}}), 20, 1500},
    };
    for (const Fall& f : faelle) {
        const PlanModell m = modell(f.startMonat, f.jahre);
        const auto n = f.jahre * 12;
        // An investment of 1 in each month turns the investment sum into a count of the months
        // included, in the first case 13 - 2 + 1 = 12.
        const Rechenergebnis e =
            ergebnis(m, {{"gewinnNachSteuern", f.gewinn}, {"investitionen", std::vector<double>(n, 1.0)}});
        const Kapitalbedarf b = kapitalbedarf(m, e, 0);
        EXPECT_EQ(b.anlaufphaseEnde, f.ende) << f.name;
        EXPECT_DOUBLE_EQ(b.anlaufverluste, f.anlaufverluste) << f.name;
        // Sums run from the start month to the phase end.
        EXPECT_DOUBLE_EQ(b.investitionen, f.ende - (f.startMonat - 1) + 1) << f.name;
    }
}

TEST(Kapitalbedarf, CashflowUndSummen)
{
    const PlanModell m = modell(4, 2);
    // The cash flow is profit plus depreciation less income tax and private withdrawals. Month 3
    // gives -1,000 + 100 - 50 - 400 = -1,350 and month 4 lifts the sum to -1,150, so the low point
    // is the start month itself.
    const Rechenergebnis e =
        ergebnis(m, {{"gewinnNachSteuern", monate(24, {{3, -1000}, {4, 200}})},
                     {"abschreibungen", monate(24, {{1, 999}, {3, 100}})}, // before start ignored
                     {"einkommensteuer", monate(24, {{3, 50}})},
                     {"privatentnahmen", monate(24, {{3, 400}})},
                     {"investitionen", monate(24, {{2, 77}, {3, 5000}, {15, 300}})},
                     {"ausSonstiges", monate(24, {{3, 800}})},
                     {"einzEigenmittel", monate(24, {{3, 2000}})},
                     {"einzKredit", monate(24, {{4, 3000}})},
                     {"einzZuschuss", monate(24, {{5, 1000}})},
                     {"einzSonstiges", monate(24, {{6, 250}})},
                     {"banksaldo", monate(24, {})},
                     {"ueberdeckung", monate(24, {{3, -6000}})}});
    const Kapitalbedarf b = kapitalbedarf(m, e, 1000);
    // The early low point does not shorten the phase, which runs from month 3 to 14. The
    // investments of 77 in month 2 and 300 in month 15 therefore fall outside it.
    EXPECT_EQ(b.anlaufphaseEnde, 14);
    EXPECT_DOUBLE_EQ(b.investitionen, 5000);
    EXPECT_DOUBLE_EQ(b.gruendungskostenUndSonstiges, 800);
    // The loss is taken at the low point, not at the end of the phase, so the 200 of month 4 does
    // not reduce it.
    EXPECT_DOUBLE_EQ(b.anlaufverluste, 1000 - 100 + 50 + 400);
    EXPECT_DOUBLE_EQ(b.liquiditaetsReserve, 1000);
    EXPECT_DOUBLE_EQ(b.eigenmittel, 2000);
    EXPECT_DOUBLE_EQ(b.darlehen, 3000);
    EXPECT_DOUBLE_EQ(b.zuschuesse, 1000);
    EXPECT_DOUBLE_EQ(b.sonstigeEinzahlungen, 250);
    // This figure rests on the bank balance, not on the cash flow above: the lowest closing
    // balance is 0 - 6,000, and the reserve of 1,000 comes on top.
    EXPECT_DOUBLE_EQ(b.zusaetzlicherBedarf, 7000);
    // 6,250 is the sum of the four sources of finance, which leaves -1,900. The additional need of
    // 7,000 plays no part in it.
    EXPECT_DOUBLE_EQ(deckungsSaldo(b), 6250 - (5000 + 800 + 1350 + 1000));
}

TEST(Kapitalbedarf, Zeilen)
{
    Kapitalbedarf b;
    b.investitionen = 5000;
    b.gruendungskostenUndSonstiges = 1000;
    b.anlaufverluste = 3000;
    b.liquiditaetsReserve = 1000;
    b.eigenmittel = 4000;
    b.darlehen = 5000;
    b.zuschuesse = 500;
    b.sonstigeEinzahlungen = 500;
    PlanModell m = modell(1, 1);
    m.privatUebernehmen = true;
    const auto zeilen = kapitalbedarfsZeilen(m, b);
    // Need and financing each close with a sum row, and the last row is their difference. Its
    // label depends on the sign, with zero counted as a surplus.
    const KapitalbedarfsZeile erwartet[] = {
        {"Investitionen", 5000, false},
        {"Gründungskosten und sonstige Auszahlungen", 1000, false},
        {"Anlaufverluste einschließlich Lebenshaltung", 3000, false},
        {"Liquiditätsreserve", 1000, false},
        {"Kapitalbedarf", 10000, true},
        {"Eigenmittel", 4000, false},
        {"Darlehen", 5000, false},
        {"Gründungszuschuss und Fördermittel", 500, false},
        {"Sonstige Einzahlungen", 500, false},
        {"Finanzierung", 10000, true},
        {"Überdeckung", 0, true}, // financing exactly equal to the need
    };
    ASSERT_EQ(zeilen.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(zeilen[i].bezeichnung, erwartet[i].bezeichnung);
        EXPECT_DOUBLE_EQ(zeilen[i].betrag, erwartet[i].betrag) << erwartet[i].bezeichnung;
        EXPECT_EQ(zeilen[i].summe, erwartet[i].summe) << erwartet[i].bezeichnung;
    }

    // privatUebernehmen stays set, so the legal form alone takes the living costs out of the
    // label.
    m.kapitalgesellschaft = true;
    // One less in loans makes 9,999 against 10,000, enough to switch the last label; the amount
    // keeps its minus sign.
    b.darlehen = 4999;
    const auto gmbh = kapitalbedarfsZeilen(m, b);
    EXPECT_EQ(gmbh[2].bezeichnung, "Anlaufverluste");
    EXPECT_EQ(gmbh[10].bezeichnung, "Unterdeckung");
    EXPECT_DOUBLE_EQ(gmbh[10].betrag, -1);
}

TEST(Kapitalbedarf, BeziehtPrivatesEin)
{
    PlanModell m = modell(1, 1);
    EXPECT_FALSE(beziehtPrivatesEin(m));
    m.privatUebernehmen = true;
    EXPECT_TRUE(beziehtPrivatesEin(m));
    // The corporation flag overrides private costs that are taken over.
    m.kapitalgesellschaft = true;
    EXPECT_FALSE(beziehtPrivatesEin(m));
}

TEST(Kapitalbedarf, Tragfaehigkeit)
{
    struct Fall
    {
        const char* name;
        std::vector<double> gewinn;
        std::optional<int> gedecktAb;
    };
    // Small deficits are tolerated: 999.996 - 1,000 = -0.004 still counts as covered, -0.006 does
    // not. The result is the first month after which no deficit follows, so one in month 9 gives
    // 10 and one in the last month gives no result at all.
    const Fall faelle[] = {
        {"immer gedeckt", monate(24, {{5, 999.996}}, 1000), 3},
        {"letzter Monat im Minus", monate(24, {{23, -1}}, 1000), std::nullopt},
        {"gedeckt ab Monat 10", monate(24, {{9, 999.994}}, 1000), 10},
    };
    const PlanModell m = modell(4, 2);
    for (const Fall& f : faelle) {
        // Surplus = profit after taxes - income tax - private need.
        const Rechenergebnis e = ergebnis(m, {{"gewinnNachSteuern", f.gewinn},
                                              {"einkommensteuer", std::vector<double>(24, 300.0)},
                                              {"privatBedarf", std::vector<double>(24, 700.0)}});
        const Tragfaehigkeit t = tragfaehigkeit(m, e);
        // The series covers the whole plan, with 0 before the start, so its index remains the grid
        // month.
        ASSERT_EQ(t.ueberschussJeMonat.size(), 24u);
        EXPECT_EQ(t.ueberschussJeMonat[2], 0) << f.name; // before the start month
        EXPECT_DOUBLE_EQ(t.ueberschussJeMonat[3], f.gewinn[3] - 1000) << f.name;
        EXPECT_EQ(t.gedecktAb, f.gedecktAb) << f.name;
    }
}

TEST(Kapitalbedarf, Gegenrechnungsgrundlagen)
{
    PlanModell m = modell(1, 1);
    EXPECT_FALSE(zuschussFuerGegenrechnung(m));
    // The total decides, not the single payment: 0.3 + 0.1 = 0.4 counts as no grant, while 0.3 +
    // 0.2 = 0.5 does, although neither part reaches 0.5.
    m.gruenderzuschuss = {Zahlung{Datum{2026, 2, 1}, 0.3}, Zahlung{Datum{2026, 3, 1}, 0.1}};
    EXPECT_FALSE(zuschussFuerGegenrechnung(m));
    m.gruenderzuschuss = {Zahlung{Datum{2026, 2, 1}, 0.3}, Zahlung{Datum{2026, 3, 1}, 0.2}};
    EXPECT_DOUBLE_EQ(zuschussFuerGegenrechnung(m).value_or(0), 0.5);

    const Json dokument = Json::parse(R"({"gruenderzuschuss": [{"datum": "2026-02-01", "betrag": 1000}],
        "privat": {"sonstigeEntnahmen": 200, "positionen": []}, "years": 3})");
    // Other withdrawals do not happen while a grant is planned. If they stayed in the document,
    // removing the grant would bring them into effect and the comparison would show more than the
    // missing grant.
    const Json ohne = dokumentOhneGruendungszuschuss(dokument);
    EXPECT_EQ(ohne["gruenderzuschuss"], Json::array());
    EXPECT_FALSE(ohne["privat"].contains("sonstigeEntnahmen"));
    EXPECT_TRUE(ohne["privat"].contains("positionen"));
    EXPECT_EQ(ohne["years"], 3);
    EXPECT_EQ(dokument["gruenderzuschuss"].size(), 1u); // the original stays as it was
    EXPECT_EQ(dokument["privat"]["sonstigeEntnahmen"], 200);

    // A "privat" entry that is not an object has no withdrawals to remove and is passed through
    // unchanged.
    const Json ohnePrivat = dokumentOhneGruendungszuschuss(Json::parse(R"({"privat": [1]})"));
    EXPECT_EQ(ohnePrivat["privat"], Json::parse("[1]"));
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

TEST(Kapitalbedarf, GegenrechnungOhneZuschussRechnetEineKopie)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/zuschuss_plan.json");
    const auto plan = std::make_shared<const Plan>("p1", std::make_shared<Json>(Json::parse(datei)));
    const auto g = gruendungszuschussGegenrechnung(*plan);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->zuschussGesamt, 6000);
    EXPECT_FALSE(g->privatbedarfZuerst);
    // Month and amount must both equal the plan's own lowest balance, so the side with the grant
    // is the plan as it stands.
    EXPECT_EQ(g->tiefsterStandMit, tiefsterKontostand(*plan));
    // Without the grant every month lacks its payments: lowest at the plan end, 6,000 lower.
    EXPECT_EQ(g->tiefsterStandOhne.first, 11);
    EXPECT_NEAR(g->tiefsterStandOhne.second, 1000 - 12 * 500, 1e-9);
    // Both entries that the variant lacks are still in the plan's document after the comparison.
    EXPECT_EQ(plan->dokument()["gruenderzuschuss"].size(), 6u);
    EXPECT_EQ(plan->dokument()["privat"]["sonstigeEntnahmen"], 200);
}

} // namespace
} // namespace kwx
