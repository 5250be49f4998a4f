/*
 * Checks how a plan row stored as JSON becomes a display name, a monthly or yearly amount, a used
 * or unused verdict, and the summary text shown for it. The PositionsArt passed along decides
 * which keys of the row are read and how they are combined, and a PositionsListe adds the list's
 * path and a year index that counts from 0. Rows are built in memory from monthly series, 36
 * months long unless stated otherwise. The summary tests share a fixture that fixes the currency
 * first, because their expected texts contain the euro sign.
 */
#include "input/positionen.h"

#include "core/waehrung.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Puts the given values first and fills up with rest: reihe({2}) is 2 in month 0 and 0 in the
// other 35, while reihe({}, 36, 3.4) is 3.4 throughout. Since resize also shrinks, more values
// than laenge would be cut off.
Json reihe(std::initializer_list<double> anfang, std::size_t laenge = 36, double rest = 0)
{
    std::vector<double> r(anfang);
    r.resize(laenge, rest);
    return Json(r);
}

TEST(Positionen, Anzeigenamen)
{
    struct Fall
    {
        const char* name;
        const char* anzeige;
    };
    // Blank text and "-" count as no name. "NN", alone or followed by digits only, is a
    // placeholder name; lower case or a trailing letter makes it an ordinary name that is shown as
    // entered, apart from outer spaces.
    const Fall faelle[] = {{"", "Freie Zeile 3"},
                           {"  ", "Freie Zeile 3"},
                           {"-", "Freie Zeile 3"},
                           {"NN", "Eigene Position (NN)"},
                           {"NN12", "Eigene Position (NN12)"},
                           {"nn1", "nn1"},
                           {"NN1a", "NN1a"},
                           {" Kaffee ", "Kaffee"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(positionsAnzeigename(std::string(f.name), 3), f.anzeige) << f.name;
    // The index counts from 0 here, so 1 gives "Unterposition 2", whereas positionsAnzeigename
    // prints the number it was given.
    EXPECT_EQ(unterpositionsName(Json{{"name", "-"}}, 1), "Unterposition 2");
    EXPECT_EQ(unterpositionsName(Json{{"name", " Miete "}}, 1), "Miete");
}

TEST(Positionen, MonatsbetragJeArt)
{
    // 2 people × 3000 × (1 + 0.2) = 7200. Once the rate is erased it counts as 0, leaving 6000.
    Json staff = {{"anzahl", reihe({2})}, {"gehalt", reihe({3000})}, {"sozialSatz", 0.2}};
    EXPECT_DOUBLE_EQ(positionsMonatsbetrag(staff, PositionsArt::personal, 0), 7200);
    staff.erase("sozialSatz");
    EXPECT_DOUBLE_EQ(positionsMonatsbetrag(staff, PositionsArt::personal, 0), 6000);

    // Sub-positions replace the row's own amount: the result is 100 + 50 = 150, and the 999 does
    // not enter the sum.
    const Json kosten = {{"betrag", reihe({999})},
                         {"unterpositionen", {{{"betrag", reihe({100})}}, {{"betrag", reihe({50})}}}}};
    EXPECT_DOUBLE_EQ(positionsMonatsbetrag(kosten, PositionsArt::betrag, 0), 150);
    EXPECT_TRUE(istBelegt(kosten, PositionsArt::betrag));

    // The commission is not deducted from the amount. Year index 1 covers months 12 to 23, where
    // both series are 0, so the yearly sum is 0 as well.
    const Json erloes = {{"menge", reihe({3})}, {"preis", reihe({8.9})}, {"provision", reihe({0.1})}};
    EXPECT_DOUBLE_EQ(positionsMonatsbetrag(erloes, PositionsArt::mengePreis, 0), 3 * 8.9);
    EXPECT_DOUBLE_EQ(positionsJahressumme(erloes, PositionsArt::mengePreis, 1), 0);
}

// A row with any entered number stays listed and says what it lacks; a name alone or a stored
// social rate does not make it used.
TEST(Positionen, JederEingegebeneWertHaeltDieZeileBelegt)
{
    const PositionsListe erloese{{"erloese"}, PositionsArt::mengePreis, 0};
    const PositionsListe personal{{"personal"}, PositionsArt::personal, 0};
    const Json nurName = {{"name", "Kaffee"}, {"menge", reihe({})}, {"preis", reihe({})}};
    EXPECT_FALSE(istBelegt(nurName, PositionsArt::mengePreis));
    const Json ohneMenge = {{"name", "Kaffee"}, {"menge", reihe({})}, {"preis", reihe({}, 36, 3.4)}};
    EXPECT_TRUE(istBelegt(ohneMenge, PositionsArt::mengePreis));
    EXPECT_EQ(positionsZusammenfassung(ohneMenge, erloese, 2027), "noch keine Menge");
    // The only number sits in month 1, so looking at the first month alone would miss it.
    const Json nurProvision = {{"menge", reihe({})}, {"preis", reihe({})}, {"provision", reihe({0, 0.1})}};
    EXPECT_TRUE(istBelegt(nurProvision, PositionsArt::mengePreis));
    // The row has no price key at all; a missing series must not stop the quantity from counting.
    const Json mitMenge = {{"menge", reihe({0, 0, 1})}};
    EXPECT_TRUE(istBelegt(mitMenge, PositionsArt::mengePreis));
    const Json nurSozial = {{"anzahl", reihe({})}, {"gehalt", reihe({})}, {"sozialSatz", 0.21}};
    EXPECT_FALSE(istBelegt(nurSozial, PositionsArt::personal));
    // Two different texts: a row without any entry lacks values altogether, while one with a
    // salary lacks only the head count.
    EXPECT_EQ(positionsZusammenfassung(nurSozial, personal, 2027), "noch keine Werte");
    const Json nurGehalt = {{"anzahl", reihe({})}, {"gehalt", reihe({}, 36, 2500)}, {"sozialSatz", 0.21}};
    EXPECT_TRUE(istBelegt(nurGehalt, PositionsArt::personal));
    EXPECT_EQ(positionsZusammenfassung(nurGehalt, personal, 2027), "noch keine Anzahl");
}

TEST(Positionen, ErsterMonatMitWert)
{
    // Year index 1 starts at month 12, so the value in month 16 wins over the earlier one in month
    // 5.
    const PositionsListe jahr2{{"erloese"}, PositionsArt::mengePreis, 1};
    std::vector<double> m(36, 0);
    m[5] = 1;
    m[16] = 2;
    EXPECT_EQ(ersterMonatMitWert(Json{{"menge", m}}, jahr2), 16);
    // With nothing left from month 12 on, the search falls back to the earlier month 5. A row
    // without any value gives 35, the last month of the series.
    m[16] = 0;
    EXPECT_EQ(ersterMonatMitWert(Json{{"menge", m}}, jahr2), 5);
    EXPECT_EQ(ersterMonatMitWert(Json{{"menge", reihe({})}}, jahr2), 35);
}

class ZusammenfassungTest : public ::testing::Test
{
  protected:
    // The currency is a setting outside the row, so it is set before each test instead of relying
    // on what ran earlier.
    void SetUp() override { setzeAktuelleWaehrung(Waehrung::eur); }
    const PositionsListe erloese{{"erloese"}, PositionsArt::mengePreis, 0};
    Json zeile(std::vector<double> menge, std::vector<double> preis)
    {
        return Json{{"name", "Kaffee"}, {"menge", menge}, {"preis", preis}};
    }
};

TEST_F(ZusammenfassungTest, KopfzeileUndAenderungen)
{
    std::vector<double> menge(36, 0), preis(36, 0);
    // Months 0 and 1 stay empty, so the head line starts in March 2027. The price then steps at
    // month 5 (June) and month 8 (September), and each step gets a line of its own. Whole amounts
    // are printed without decimals.
    for (int m = 2; m < 36; ++m) {
        menge[static_cast<std::size_t>(m)] = 100;
        preis[static_cast<std::size_t>(m)] = m < 5 ? 8.9 : m < 8 ? 9 : 9.5;
    }
    EXPECT_EQ(positionsZusammenfassung(zeile(menge, preis), erloese, 2027),
              "100 × 8,90\u00A0€ ab Mär 2027\nJun: 100 × 9\u00A0€\nSep: 100 × 9,50\u00A0€");

    // Prices of 19, 20 and 21 add further changes, too many to list. Four line breaks make five
    // lines: four with content and the closing ellipsis.
    for (int m : {9, 10, 11})
        preis[static_cast<std::size_t>(m)] = 10 + m;
    const std::string viele = positionsZusammenfassung(zeile(menge, preis), erloese, 2027);
    EXPECT_EQ(std::count(viele.begin(), viele.end(), '\n'), 4);
    EXPECT_TRUE(viele.ends_with("\n…"));

    // Values only in an earlier year: the head line with that month.
    PositionsListe jahr2 = erloese;
    jahr2.jahr = 1;
    std::vector<double> frueh(36, 0);
    frueh[3] = 5;
    EXPECT_EQ(positionsZusammenfassung(zeile(frueh, std::vector<double>(36, 2)), jahr2, 2027),
              "5 × 2\u00A0€ ab Apr 2027");
    // The same values throughout: January of the selected year.
    EXPECT_EQ(
        positionsZusammenfassung(zeile(std::vector<double>(36, 1), std::vector<double>(36, 2)), jahr2, 2027),
        "1 × 2\u00A0€ ab Jan 2028");
    // An empty price array is accepted and reads like a series of zeros.
    EXPECT_EQ(positionsZusammenfassung(zeile(std::vector<double>(36, 0), {}), erloese, 2027),
              "noch keine Werte");
}

TEST_F(ZusammenfassungTest, ProvisionImUntertitel)
{
    Json p = zeile(std::vector<double>(36, 1), std::vector<double>(36, 2));
    p["provision"] = std::vector<double>(36, 0.1);
    EXPECT_TRUE(positionsUntertitel(p, erloese, 2027).ends_with(" · Provision 10 %"));
    // One month that differs is enough to replace the percentage by "wechselnd".
    p["provision"][4] = 0.15;
    EXPECT_TRUE(positionsUntertitel(p, erloese, 2027).ends_with(" · Provision wechselnd"));
    // Same row and same kind, but a different path: the commission is shown for the revenue list
    // and left out here.
    const PositionsListe sonstige{{"sonstigeErtraege"}, PositionsArt::mengePreis, 0};
    EXPECT_EQ(positionsUntertitel(p, sonstige, 2027).find("Provision"), std::string::npos);
}

TEST(Positionen, WertefelderUndHilfeJeListe)
{
    // Flattens each field to its key plus its first help key, so one comparison covers which
    // fields exist, their order and their help.
    const auto schluessel = [](const PositionsListe& l) {
        std::vector<std::string> k;
        for (const Wertfeld& f : werteFelder(l))
            k.push_back(f.schluessel + (f.hilfeSchluessel.empty() ? "" : ":" + f.hilfeSchluessel.front()));
        return k;
    };
    EXPECT_EQ(schluessel({{"erloese"}, PositionsArt::mengePreis, 0}),
              (std::vector<std::string>{"menge:info.20", "preis:info.21", "provision:info.113"}));
    // Also mengePreis, yet without a commission field: the path decides about the fields, not the
    // kind alone.
    EXPECT_EQ(schluessel({{"wareneinkauf"}, PositionsArt::mengePreis, 0}),
              (std::vector<std::string>{"menge:info.29", "preis:info.29"}));
    EXPECT_EQ(schluessel({{"personal"}, PositionsArt::personal, 0}),
              (std::vector<std::string>{"anzahl:info.35", "gehalt:info.36", "sozialSatz:info.37"}));
    EXPECT_EQ(editorHilfe({{"sonstigeErtraege"}, PositionsArt::mengePreis, 0}),
              std::vector<std::string>{"info.28"});
    EXPECT_EQ(editorHilfe({{"kosten", "raumkosten"}, PositionsArt::betrag, 0}),
              std::vector<std::string>{"info.33"});
    EXPECT_TRUE(unterpositionenErlaubt({"kosten", "raumkosten"}));
    EXPECT_FALSE(unterpositionenErlaubt({"erloese"}));
    EXPECT_TRUE(istErloesTabelle({"sonstigeErtraege"}));
}

} // namespace
} // namespace kwx
