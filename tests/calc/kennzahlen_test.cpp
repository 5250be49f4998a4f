/*
 * Checks yearly key figures, cost shares, the year comparison and the break-even month against
 * small plans whose results can be worked out by hand, and against sums over the calculated
 * series. A plan begins as a Json document, from kleinerPlan or a stored file; a test adds its
 * rows and planAus wraps the document for the function under test. Monthly rows hold 36 values
 * counted from January of the start year, whatever the start month, so a plan that starts in
 * October has its first effective value at index 9.
 */
#include "calc/kennzahlen.h"

#include "calc/kontostand.h"
#include "core/plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kwx {
namespace {

// A file that cannot be opened leaves the text empty, so a wrong name or data path surfaces at the
// parse call and not at the open.
Json ladeGolden(const std::string& name)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/calc/daten/" + name + ".json");
    std::stringstream text;
    text << ein.rdbuf();
    return Json::parse(text.str());
}

// Takes the document by value, so the plan owns its own copy and a test can go on editing its
// document and build a second plan from it.
PlanPtr planAus(Json dokument) { return std::make_shared<Plan>("t", std::make_shared<Json>(std::move(dokument))); }

Json reihe36(double wert) { return Json(std::vector<double>(36, wert)); }

// Taxes, input terms and loans are left out, so a result depends on nothing but the rows a test
// adds. The 36 values of reihe36 match the three years set here.
Json kleinerPlan(const char* start = "2026-01-01")
{
    Json d = Json::parse(R"({"years":3,"ustPflicht":false,"istVersteuerung":false,
        "kapitalgesellschaft":false,"kstMonate":[3,6,9,12],"gewstPflicht":false,"gewstMonate":[2,5,8,11],
        "soliSatz":0,"forderungsverteilung":[1],"provision":{},"kosten":{}})");
    d["startDate"] = start;
    return d;
}

Json kostenZeile(const char* name, double betrag) { return {{"name", name}, {"betrag", reihe36(betrag)}}; }

// Each plan month earns 1000 - 400 - 300 = 300, so October to December give an EBIT of 900. The
// contribution ratio is (3000 - 1200) / 3000 = 0.6 and leaves the rent out.
TEST(Kennzahlen, mitUmsatzUndOhneKapitaldienst)
{
    Json dok = kleinerPlan("2026-10-01");
    dok["erloese"] = Json::array({{{"name", "A"}, {"menge", reihe36(1)}, {"preis", reihe36(1000)}}});
    dok["wareneinkauf"] = Json::array({{{"name", "W"}, {"menge", reihe36(1)}, {"preis", reihe36(400)}}});
    dok["kosten"] = {{"raumkosten", Json::array({kostenZeile("Miete", 300)})}};
    PlanPtr plan = planAus(dok);

    const Kennzahlen k = berechneKennzahlen(*plan, 0); // October to December
    EXPECT_DOUBLE_EQ(k.umsatz, 3000);
    EXPECT_DOUBLE_EQ(k.ebit, 900);
    ASSERT_TRUE(k.deckungsbeitragsquote);
    EXPECT_DOUBLE_EQ(*k.deckungsbeitragsquote, 0.6);
    ASSERT_TRUE(k.breakEvenUmsatz);
    // The break-even revenue is a monthly figure: 900 of rent over 3 plan months is 300, and 300 /
    // 0.6 = 500. Dividing by 12 would give a wrong value for a short first year.
    EXPECT_DOUBLE_EQ(*k.breakEvenUmsatz, 900.0 / 3 / 0.6); // three plan months in the first year
    EXPECT_DOUBLE_EQ(k.kapitaldienst, 0);
    // Without debt service the ratio has no divisor and stays unset; the total row is still
    // present, with 0.
    EXPECT_FALSE(k.dscr);
    EXPECT_EQ(k.zeilen.back().bezeichnung, "Kapitaldienst");
    EXPECT_TRUE(k.zeilen.back().istSumme);
}

// Ratios to revenue are unset rather than 0 when revenue is 0. Year index 1 is a full year: 12 *
// -300 = -3600.
TEST(Kennzahlen, ohneUmsatzKeineQuoten)
{
    Json dok = kleinerPlan();
    dok["kosten"] = {{"raumkosten", Json::array({kostenZeile("Miete", 300)})}};
    const Kennzahlen k = berechneKennzahlen(*planAus(dok), 1);
    EXPECT_DOUBLE_EQ(k.umsatz, 0);
    EXPECT_DOUBLE_EQ(k.ebit, -3600);
    EXPECT_DOUBLE_EQ(k.ebitda, -3600);
    EXPECT_FALSE(k.ebitMarge || k.ebitdaMarge || k.umsatzrentabilitaet || k.deckungsbeitragsquote ||
                 k.breakEvenUmsatz);
}

TEST(Kennzahlen, dscrMitDarlehen)
{
    PlanPtr plan = planAus(ladeGolden("golden_kapitalgesellschaft"));
    for (int j = 0; j < 3; ++j) {
        const Kennzahlen k = berechneKennzahlen(*plan, j);
        const auto& z = k.zeilen;
        ASSERT_EQ(z.size(), 10u); // a corporation has no withdrawals row
        double verfuegbar = 0;
        // Rows 0 to 5 are the parts of the subtotal in row 6, so inserting or moving a row breaks
        // these fixed indexes.
        for (std::size_t i = 0; i < 6; ++i)
            verfuegbar += z[i].betrag;
        EXPECT_NEAR(z[6].betrag, verfuegbar, 1e-6);
        EXPECT_EQ(z[6].bezeichnung, "Verfügbare Mittel");
        EXPECT_NEAR(k.kapitaldienst, summeImPlanjahr(*plan, "ausZinsen", j) + summeImPlanjahr(*plan, "ausTilgung", j),
                    1e-9);
        // A year with next to no debt service is passed over, as its ratio may be unset.
        if (k.kapitaldienst > 0.005) {
            ASSERT_TRUE(k.dscr);
            EXPECT_NEAR(*k.dscr, verfuegbar / k.kapitaldienst, 1e-9);
        }
    }
}

// The seven categories get 100, 110, ... 160 a month in list order, so the first is the smallest
// of them and the last the largest. Goods at 50 and services at 40 make nine shares.
TEST(KostenStruktur, sechsUndUebrigeAbAchtAnteilen)
{
    Json dok = kleinerPlan();
    const char* kategorien[] = {"raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
                                "reparatur",  "warenabgabe",    "sonstigeKosten"};
    double betrag = 100;
    for (const char* k : kategorien) {
        dok["kosten"][k] = Json::array({kostenZeile("x", betrag)});
        betrag += 10;
    }
    dok["wareneinkauf"] = Json::array({{{"name", "W"}, {"menge", reihe36(1)}, {"preis", reihe36(50)}}});
    dok["fremdleistungen"] = Json::array({{{"name", "F"}, {"menge", reihe36(1)}, {"preis", reihe36(40)}}});
    PlanPtr plan = planAus(dok);
    const auto neun = kostenStruktur(*plan, 0);
    ASSERT_EQ(neun.size(), 7u);
    EXPECT_EQ(neun[0].bezeichnung, "Sonstige Kosten");
    EXPECT_DOUBLE_EQ(neun[0].betrag, 160 * 12);
    EXPECT_EQ(neun[6].bezeichnung, "Übrige Kosten");
    // The six largest, 160 down to 110, keep their own rows; the three smallest are merged: (100 +
    // 50 + 40) * 12 = 2280.
    EXPECT_DOUBLE_EQ(neun[6].betrag, (100 + 50 + 40) * 12.0);
    // Without a year the amounts cover all 36 months.
    EXPECT_DOUBLE_EQ(kostenStruktur(*plan)[0].betrag, 160 * 36);

    dok.erase("wareneinkauf");
    dok.erase("fremdleistungen");
    // Seven shares are listed singly, since merging would save no row: the seventh is the 100 a
    // month itself.
    const auto sieben = kostenStruktur(*planAus(dok), 0);
    ASSERT_EQ(sieben.size(), 7u);
    EXPECT_EQ(sieben[6].bezeichnung, "Raumkosten");
}

TEST(JahresVergleich, jeKalenderjahr)
{
    PlanPtr plan = planAus(ladeGolden("golden_einzelunternehmen"));
    const auto jahre = jahresVergleich(*plan);
    ASSERT_EQ(jahre.size(), 3u);
    EXPECT_EQ(jahre[0].jahr, 2026);
    EXPECT_EQ(jahre[2].jahr, 2028);
    // The comparison has to agree with the same series summed by plan year; revenue less costs
    // must then lead to that same result.
    EXPECT_DOUBLE_EQ(jahre[1].ergebnisVorSteuern, summeImPlanjahr(*plan, "gewinnVorSteuern", 1));
    EXPECT_NEAR(jahre[1].umsatz - jahre[1].kosten, jahre[1].ergebnisVorSteuern, 1e-6);
}

// Months before the April start hold a price of 500 as well, but they are not part of the plan:
// the series begins at index 3 and has 36 - 3 = 33 values.
TEST(BreakEven, abWannDieErloeseDieKostenDecken)
{
    Json dok = kleinerPlan("2026-04-01");
    Json preis = reihe36(500);
    for (int m = 3; m < 8; ++m)
        preis[m] = 100; // below the costs of 300 until August
    dok["erloese"] = Json::array({{{"name", "A"}, {"menge", reihe36(1)}, {"preis", preis}}});
    dok["kosten"] = {{"raumkosten", Json::array({kostenZeile("Miete", 300)})}};
    const BreakEvenDaten b = berechneBreakEven(*planAus(dok));
    EXPECT_EQ(b.startIndex, 3);
    EXPECT_EQ(b.umsaetze.size(), 33u);
    ASSERT_TRUE(b.breakEvenMonat);
    EXPECT_EQ(*b.breakEvenMonat, 8); // September of the first year

    // One shortfall in the final month is enough to leave the break-even month unset, although
    // revenue covered the costs from September on.
    dok["erloese"][0]["preis"][35] = 100; // the last month falls short again
    EXPECT_FALSE(berechneBreakEven(*planAus(dok)).breakEvenMonat);

    EXPECT_FALSE(berechneBreakEven(*planAus(kleinerPlan())).breakEvenMonat); // nothing at all
}

} // namespace
} // namespace kwx
