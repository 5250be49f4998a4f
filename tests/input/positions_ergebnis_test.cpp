/*
 * Covers the JSON side of the editor, without building any widget. One group writes a result into
 * a row, including the spread of a single value over the following months with a yearly increase;
 * the other derives what the editor starts with from an existing row. Both follow the same
 * conventions for placeholder names and payment terms, so what is written can be read back.
 */
#include "input/positions_ergebnis.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The filler 7.0 makes months that were not written easy to recognise.
Json mitReihe(const char* k, std::size_t laenge = 48)
{
    return Json{{"name", "A"}, {k, std::vector<double>(laenge, 7.0)}};
}

TEST(SetzeWertAbMonat, SteigerungJeFolgejahrAufCentGerundet)
{
    Json p = mitReihe("preis");
    // Months 2 to 11 get 1000 as entered; each later calendar year multiplies by 1.03 again. Year
    // 4 is 1000 × 1.03³ = 1092.727, stored as 1092.73.
    setzeWertAbMonat(p, "preis", 2, 1000, 0.03);
    EXPECT_EQ(p["preis"][1], 7.0);
    EXPECT_EQ(p["preis"][2], 1000.0);
    EXPECT_EQ(p["preis"][11], 1000.0);
    EXPECT_EQ(p["preis"][12], 1030.0);
    EXPECT_EQ(p["preis"][24], 1060.9);
    EXPECT_EQ(p["preis"][47], 1092.73);

    // December of year 2: January of year 3 already carries the increase.
    setzeWertAbMonat(p, "preis", 23, 99.99, 0.1);
    EXPECT_EQ(p["preis"][23], 99.99);
    // 99.99 × 1.1 = 109.989, rounded to 109.99.
    EXPECT_EQ(p["preis"][24], 109.99);
    // A decrease is compounded on the unrounded value: 100 × 0.95² = 90.25, 100 × 0.95³ = 85.7375.
    setzeWertAbMonat(p, "preis", 0, 100, -0.05);
    EXPECT_EQ(p["preis"][24], 90.25);
    EXPECT_EQ(p["preis"][36], 85.74);
}

TEST(SchreibePositionsErgebnis, SchreibtNameSatzZielWerteUndSteigerung)
{
    const std::vector<Wertfeld> felder = {
        {"anzahl", "Anzahl", std::nullopt, false, true, false, {}},
        {"gehalt", "Bruttogehalt", "€", false, true, true, {}},
        {"sozialSatz", "Sozialabgaben", std::nullopt, true, false, false, {}}};
    Json p = {{"name", "NN1"},
              {"anzahl", std::vector<double>(36, 0)},
              {"gehalt", std::vector<double>(36, 0)},
              {"steigerung", {{"gehalt", 0.02}}},
              {"saison", 2},
              {"zahlungsziel", 3}};
    PositionsErgebnis e;
    e.name = "Koch";
    e.abMonat = 14;
    // The first two are written into their series from month 14 on, the social rate as a single
    // number. As the result brings no increase, the row's stored 2 % is not applied either, and
    // month 35 is still 3000.
    e.werte = {{"anzahl", 2}, {"gehalt", 3000}, {"sozialSatz", 0.21}};
    // 0 removes the season.
    e.saison = 0;
    schreibePositionsErgebnis(p, e, felder, false);
    EXPECT_EQ(p["name"], "Koch");
    EXPECT_EQ(p["anzahl"][13], 0.0);
    EXPECT_EQ(p["anzahl"][14], 2.0);
    EXPECT_EQ(p["gehalt"][35], 3000.0);
    EXPECT_EQ(p["sozialSatz"], 0.21);
    EXPECT_FALSE(p.contains("steigerung")); // every increase cleared
    EXPECT_FALSE(p.contains("saison"));
    EXPECT_EQ(p["zahlungsziel"], 3); // no term offered: untouched
    EXPECT_FALSE(p.contains("ustSatz"));
}

TEST(SchreibePositionsErgebnis, SofortBleibtNurBeiErloesen)
{
    PositionsErgebnis e;
    e.name = "A";
    e.zahlungsziel = 0;
    // A missing term reads as -1 for revenues but as 0 for costs (see startZahlungsziel below). So
    // 0 must be stored for a revenue, while a cost row can drop the key without changing its
    // meaning.
    Json erloes = Json::object(), kosten = {{"zahlungsziel", 2}};
    schreibePositionsErgebnis(erloes, e, {}, true);
    schreibePositionsErgebnis(kosten, e, {}, false);
    EXPECT_EQ(erloes["zahlungsziel"], 0);
    EXPECT_FALSE(kosten.contains("zahlungsziel"));
    e.zahlungsziel = -1;
    schreibePositionsErgebnis(erloes, e, {}, true);
    EXPECT_FALSE(erloes.contains("zahlungsziel"));
}

TEST(EditorVorbelegung, NamenJahreUndZiel)
{
    EXPECT_EQ(vorbelegterName(Json{{"name", "NN3"}}), "");
    EXPECT_EQ(vorbelegterName(Json{{"name", " nn3 "}}), "nn3");
    EXPECT_EQ(vorbelegterName(Json{{"name", "NN3a"}}), "NN3a");
    // Year 1 and the plan's last year are not offered, nor anything beyond year 4.
    EXPECT_EQ(vorlageJahre(2), std::vector<int>{});
    EXPECT_EQ(vorlageJahre(3), std::vector<int>{2});
    EXPECT_EQ(vorlageJahre(4), (std::vector<int>{2, 3}));
    EXPECT_EQ(vorlageJahre(9), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(startZahlungsziel(Json::object(), true), -1);
    EXPECT_EQ(startZahlungsziel(Json::object(), false), 0);
    // Stored terms are limited to 0 to 24 months. 1e300 has to be limited before it becomes an
    // int, because converting a double outside the int range is undefined.
    EXPECT_EQ(startZahlungsziel(Json{{"zahlungsziel", 40}}, true), 24);
    EXPECT_EQ(startZahlungsziel(Json{{"zahlungsziel", -3}}, false), 0);
    EXPECT_EQ(startZahlungsziel(Json{{"zahlungsziel", 1e300}}, false), 24);
    const Wertfeld provision{"provision", "Provision", std::nullopt, true, true, false, {}};
    // Index 1 picks 0.1, shown as a percentage without its sign.
    EXPECT_EQ(wertTextImMonat(Json{{"provision", {0.05, 0.1}}}, provision, 1), "10");
}

} // namespace
} // namespace kwx
