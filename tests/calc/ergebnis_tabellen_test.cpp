/*
 * Turns stored and inline JSON documents into plans, builds liquidity and profit-and-loss tables
 * from them and compares rows, labels and signs with the series the same plan calculates. Columns
 * are half-open month ranges counted from 0 at January of the first plan year, so a column ends
 * with the balance of month bisMonat - 1. Some rows are looked up by label, others by position, so
 * a new, renamed or moved row in a table shows up here as a failure. Documents are changed before
 * a plan is built from them, never through the plan.
 */
#include "calc/ergebnis_tabellen.h"

#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "core/plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kwx {
namespace {

// Takes the name without folder or extension; KWX_TEST_DATEN supplies the root. Each call parses
// the text afresh, so a test may alter its document without affecting another.
Json ladeGolden(const std::string& name)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/calc/daten/" + name + ".json");
    std::stringstream text;
    text << ein.rdbuf();
    return Json::parse(text.str());
}

// Takes the document by value and moves that copy into the plan. A caller can therefore go on
// changing its own Json and build a second plan from it, as the test of the detail rows does.
PlanPtr planAus(Json dokument) { return std::make_shared<Plan>("t", std::make_shared<Json>(std::move(dokument))); }

// One value for each month of a three-year plan, 3 x 12 = 36. The parentheses matter: braces
// around the vector could give a list that holds the array instead of the array itself.
Json reihe36(double wert) { return Json(std::vector<double>(36, wert)); }

// A three-year plan from January 2026 without VAT, taxes or interest: every amount shows as entered.
Json kleinerPlan()
{
    return Json::parse(R"({"startDate":"2026-01-01","years":3,"ustPflicht":false,"istVersteuerung":false,
        "kapitalgesellschaft":false,"kstMonate":[3,6,9,12],"gewstPflicht":false,"gewstMonate":[2,5,8,11],
        "soliSatz":0,"forderungsverteilung":[1],"provision":{},"kosten":{}})");
}

// Searches the top-level rows only, not unterzeilen, and returns the first match or nullptr. The
// pointer leads into the vector passed in, so callers keep the table in a variable for as long as
// they use the result.
const TabellenZeile* finde(const std::vector<TabellenZeile>& zeilen, const std::string& label)
{
    for (const TabellenZeile& z : zeilen)
        if (z.bezeichnung == label)
            return &z;
    return nullptr;
}

std::vector<std::string> labels(const std::vector<TabellenZeile>& zeilen)
{
    std::vector<std::string> l;
    for (const TabellenZeile& z : zeilen)
        l.push_back(z.bezeichnung);
    return l;
}

// The rows between a heading and its sum row add up to the sum row in every column.
void pruefeSummen(const std::vector<TabellenZeile>& zeilen, const std::string& kopf, const std::string& summe)
{
    // The block is found by its label because funding and private rows come and go with the plan
    // and shift the positions.
    std::size_t i = 0;
    while (i < zeilen.size() && zeilen[i].bezeichnung != kopf)
        ++i;
    // A fatal assertion leaves only this helper, and the calling test carries on. It keeps the
    // code below from indexing past the end when a label is missing.
    ASSERT_LT(i, zeilen.size()) << kopf;
    // The first row is the opening balance and has a value in every column; the heading at i has
    // none and could not give the column count.
    const std::size_t spalten = zeilen.front().werte->size();
    std::vector<double> gesamt(spalten, 0.0);
    // Starts behind the heading and stops before the sum row, so neither is added. The rows in
    // between must carry values, as werte is dereferenced for each of them.
    for (++i; i < zeilen.size() && zeilen[i].bezeichnung != summe; ++i)
        for (std::size_t s = 0; s < spalten; ++s)
            gesamt[s] += (*zeilen[i].werte)[s];
    ASSERT_LT(i, zeilen.size()) << summe;
    for (std::size_t s = 0; s < spalten; ++s)
        EXPECT_NEAR(gesamt[s], (*zeilen[i].werte)[s], 1e-6) << summe << " Spalte " << s;
}

TEST(LiquiditaetsTabelle, zeilenSummierenSichUndSaldenPassen)
{
    for (const char* name : {"golden_einzelunternehmen", "golden_kapitalgesellschaft", "golden_gruender"}) {
        SCOPED_TRACE(name);
        PlanPtr plan = planAus(ladeGolden(name));
        // Years first, then the months of the first and of the third plan year: the same
        // identities must hold whatever the width of a column.
        for (const auto& spalten : {jahresSpalten(*plan), monatsSpalten(0), monatsSpalten(2)}) {
            const auto zeilen = liquiditaetsTabelle(*plan, spalten);
            pruefeSummen(zeilen, "Einzahlungen", "Summe Einzahlungen");
            pruefeSummen(zeilen, "Auszahlungen", "Summe Auszahlungen");
            EXPECT_FALSE(zeilen[1].werte.has_value()); // headings carry no values
            for (std::size_t s = 0; s < spalten.size(); ++s) {
                // The opening row is the balance at the beginning of the column, not a sum over
                // it. For the second year vonMonat is 12, so banksaldo[12] is expected.
                EXPECT_DOUBLE_EQ((*zeilen.front().werte)[s],
                                 reihe(plan->ergebnis(), "banksaldo")[static_cast<std::size_t>(spalten[s].vonMonat)]);
                // bisMonat is exclusive: the first year runs from 0 to 12 and closes with the
                // balance at the end of month 11.
                EXPECT_DOUBLE_EQ((*zeilen.back().werte)[s], kontostandMonatsende(*plan, spalten[s].bisMonat - 1));
            }
            EXPECT_EQ(zeilen.back().art, ZeilenArt::ergebnis);
        }
    }
}

TEST(LiquiditaetsTabelle, ueberdeckungHeisstNachDerErstenSpalte)
{
    PlanPtr plan = planAus(ladeGolden("golden_einzelunternehmen"));
    auto monate = monatsSpalten(1);
    // One year column behind the month columns shows that the first column alone decides the
    // label.
    monate.push_back(jahresSpalten(*plan)[1]);
    const auto mitJahr = liquiditaetsTabelle(*plan, monate);
    // The surplus row stands directly above the closing balance, hence size() - 2.
    EXPECT_EQ(mitJahr[mitJahr.size() - 2].bezeichnung, "Über-/Unterdeckung je Monat");
    // The year column behind the months: balance at the start of January and at the end of December.
    EXPECT_DOUBLE_EQ(mitJahr.front().werte->back(), reihe(plan->ergebnis(), "banksaldo")[12]);
    EXPECT_DOUBLE_EQ(mitJahr.back().werte->back(), kontostandMonatsende(*plan, 23));

    const auto jahre = liquiditaetsTabelle(*plan, jahresSpalten(*plan));
    EXPECT_EQ(jahre[jahre.size() - 2].bezeichnung, "Über-/Unterdeckung je Jahr");
    // Without columns there is no first one to go by: the label falls back to the yearly wording,
    // and the opening row holds an empty list rather than no value.
    const auto leer = liquiditaetsTabelle(*plan, {});
    EXPECT_EQ(leer[leer.size() - 2].bezeichnung, "Über-/Unterdeckung je Jahr");
    EXPECT_TRUE(leer.front().werte->empty());
}

TEST(LiquiditaetsTabelle, privateZeilenNurOhneKapitalgesellschaft)
{
    PlanPtr gruender = planAus(ladeGolden("golden_gruender"));
    const auto zeilen = liquiditaetsTabelle(*gruender, jahresSpalten(*gruender));
    ASSERT_NE(finde(zeilen, "Gründungszuschuss aus ALG 1"), nullptr);
    // Paid in the first year only, the row stands in a table of the third year alone, with 0.
    const auto drittesJahr = liquiditaetsTabelle(*gruender, {jahresSpalten(*gruender)[2]});
    // Stops the test if the row is missing, because the next line dereferences the pointer.
    ASSERT_NE(finde(drittesJahr, "Gründungszuschuss aus ALG 1"), nullptr);
    EXPECT_EQ(finde(drittesJahr, "Gründungszuschuss aus ALG 1")->werte->front(), 0);
    EXPECT_NE(finde(zeilen, "Persönlicher Kapitalbedarf (aus Persönliche Kosten)"), nullptr);
    EXPECT_EQ(finde(zeilen, "Einkommensteuer (privat)"), nullptr); // estSatz 0, nothing assessed

    Json dok = ladeGolden("golden_gruender");
    dok["kapitalgesellschaft"] = true;
    // Only the legal form differs, so the columns of the first plan still fit: start and number of
    // years are the same.
    const auto gmbh = liquiditaetsTabelle(*planAus(dok), jahresSpalten(*gruender));
    EXPECT_EQ(finde(gmbh, "Persönlicher Kapitalbedarf (aus Persönliche Kosten)"), nullptr);
    EXPECT_EQ(finde(gmbh, "Überschuss Gründungszuschuss (bleibt privat)"), nullptr);
    EXPECT_EQ(finde(gmbh, "Sonstige Privatentnahmen"), nullptr);
    EXPECT_EQ(finde(gmbh, "Einkommensteuer (privat)"), nullptr);
}

TEST(LiquiditaetsTabelle, einkommensteuerAuchBeiBescheidOhneSatz)
{
    // An assessed prepayment at a rate of 0 is paid, so its row must stand for the sums to add up.
    Json dok = ladeGolden("golden_gruender");
    // The month lies in 2027, the second plan year, which is why index 1 is used below.
    dok["steuerbescheide"] = {{"est:2027-03", 400}};
    PlanPtr plan = planAus(dok);
    // Secures the premise: if nothing were paid in that year, the checks below would say nothing
    // about when the row has to appear.
    ASSERT_GT(summeImPlanjahr(*plan, "ausEst", 1), 0);
    const auto zeilen = liquiditaetsTabelle(*plan, jahresSpalten(*plan));
    ASSERT_NE(finde(zeilen, "Einkommensteuer (privat)"), nullptr);
    EXPECT_DOUBLE_EQ((*finde(zeilen, "Einkommensteuer (privat)")->werte)[1], 400);
    pruefeSummen(zeilen, "Auszahlungen", "Summe Auszahlungen");
}

TEST(LiquiditaetsTabelle, foerderzeileAbEinemHalbenCent)
{
    Json dok = kleinerPlan();
    dok["foerdermittel"] = Json::array();
    Json klein = {{"name", "Klein"}, {"zahlungen", Json::array()}};
    Json knapp = {{"name", "Knapp"}, {"zahlungen", Json::array()}};
    // Twelve times 0.004 makes 0.048 in the year, far more than the single 0.005 of the other
    // grant, yet this row stays out. The half cent has to be reached within one month, not by the
    // yearly sum.
    for (int m = 1; m <= 12; ++m)
        klein["zahlungen"].push_back({{"datum", "2026-" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "-01"},
                                      {"betrag", 0.004}});
    // Exactly half a cent is enough: the limit itself is included.
    knapp["zahlungen"].push_back({{"datum", "2027-05-01"}, {"betrag", 0.005}});
    dok["foerdermittel"].push_back(klein);
    dok["foerdermittel"].push_back(knapp);
    PlanPtr plan = planAus(dok);
    const auto zeilen = liquiditaetsTabelle(*plan, jahresSpalten(*plan));
    EXPECT_EQ(finde(zeilen, "Klein"), nullptr);
    EXPECT_NE(finde(zeilen, "Knapp"), nullptr);
}

TEST(GuvTabelle, zeilenUndVorzeichen)
{
    PlanPtr plan = planAus(ladeGolden("golden_einzelunternehmen"));
    const auto zeilen = guvTabelle(*plan, jahresSpalten(*plan));
    // The order is checked too, and the row numbers below refer to this list: 4 is operating
    // costs, 8 profit before taxes, 12 profit after taxes.
    const std::vector<std::string> erwartet = {"Umsatzerlöse", "Sonstige Erträge", "Wareneinsatz und Fremdleistungen",
                                               "Rohertrag", "Betriebliche Kosten", "Personalkosten", "Abschreibungen",
                                               "Zinsen", "Gewinn vor Steuern", "Gewerbesteuer", "Körperschaftsteuer",
                                               "Solidaritätszuschlag", "Gewinn nach Steuern",
                                               "nachrichtlich: Einkommensteuer (privat)"};
    EXPECT_EQ(labels(zeilen), erwartet);
    for (std::size_t s = 0; s < 3; ++s) {
        const int k = static_cast<int>(s);
        // The series holds costs as positive amounts; the table turns the sign.
        EXPECT_DOUBLE_EQ((*zeilen[4].werte)[s], -summeImPlanjahr(*plan, "betrieblicheKosten", k));
        // The statement reads top-down as additions.
        double summe = 0;
        // Row 3 is a subtotal of rows above it and is left out, otherwise those would count twice.
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u, 6u, 7u})
            summe += (*zeilen[i].werte)[s];
        EXPECT_NEAR(summe, (*zeilen[8].werte)[s], 1e-6);
    }
    EXPECT_EQ(zeilen[12].art, ZeilenArt::ergebnis);

    Json ohne = ladeGolden("golden_einzelunternehmen");
    // Rates of 0 remove the surcharge and income tax rows, while the corporation tax row stays.
    ohne["soliSatz"] = 0;
    ohne["estSatz"] = 0;
    const auto knapp = labels(guvTabelle(*planAus(ohne), jahresSpalten(*plan)));
    EXPECT_EQ(std::count(knapp.begin(), knapp.end(), "Solidaritätszuschlag"), 0);
    EXPECT_EQ(std::count(knapp.begin(), knapp.end(), "nachrichtlich: Einkommensteuer (privat)"), 0);
    EXPECT_EQ(std::count(knapp.begin(), knapp.end(), "Körperschaftsteuer"), 1);
}

TEST(GuvTabelle, detailZeilenBezeichnungenUndGruppen)
{
    Json dok = kleinerPlan();
    // Equal names within revenue stay two separate rows with unchanged labels, and a lone dash
    // counts as no name.
    dok["erloese"] = Json::array({{{"name", "Beratung"}, {"menge", reihe36(1)}, {"preis", reihe36(100)}},
                                  {{"name", "Beratung"}, {"menge", reihe36(1)}, {"preis", reihe36(50)}},
                                  {{"name", "-"}, {"menge", reihe36(1)}, {"preis", reihe36(5)}}});
    // "Miete" occurs in two cost groups, so both labels get their group added. The blank after
    // "Nebenkosten " has to be trimmed, and that position has no amount of its own, only its
    // sub-items.
    dok["kosten"] = {
        {"raumkosten", Json::array({{{"name", "Miete"}, {"betrag", reihe36(500)}},
                                    {{"name", "Nebenkosten "},
                                     {"unterpositionen", Json::array({{{"name", "Strom"}, {"betrag", reihe36(30)}},
                                                                      {{"name", "Wasser"}, {"betrag", reihe36(20)}}})}}})},
        {"fahrzeugkosten", Json::array({{{"name", "Miete"}, {"betrag", reihe36(200)}}})}};
    dok["investitionen"] = Json::array({{{"datum", "2026-01-01"}, {"nettopreis", 3600}, {"afaJahre", 3}}});
    PlanPtr plan = planAus(dok);
    const auto zeilen = guvTabelle(*plan, jahresSpalten(*plan));

    const auto erloese = labels(zeilen[0].unterzeilen);
    EXPECT_EQ(erloese, (std::vector<std::string>{"Beratung", "Beratung", "Ohne Bezeichnung"}));

    const auto& kosten = zeilen[4].unterzeilen;
    ASSERT_EQ(kosten.size(), 3u);
    EXPECT_EQ(kosten[0].bezeichnung, "Miete (Raumkosten)");
    EXPECT_EQ(kosten[1].bezeichnung, "Nebenkosten");
    // (30 + 20) x 12 = 600 for the year, negative because it is a cost.
    EXPECT_DOUBLE_EQ((*kosten[1].werte)[0], -600);
    EXPECT_EQ(labels(kosten[1].unterzeilen), (std::vector<std::string>{"Strom", "Wasser"}));
    EXPECT_EQ(kosten[2].bezeichnung, "Miete (Fahrzeug- und Reisekosten)");

    // The investment has no name in the document and so gets a general label.
    ASSERT_EQ(zeilen[6].unterzeilen.size(), 1u);
    EXPECT_EQ(zeilen[6].unterzeilen[0].bezeichnung, "Investition");

    // A line with amounts only outside the columns asked for does not appear.
    dok["erloese"][2]["preis"] = reihe36(0);
    // Month 30 is July of the third year: outside months 0 to 11 of monatsSpalten(0), inside
    // months 24 to 35 of monatsSpalten(2).
    dok["erloese"][2]["preis"][30] = 5;
    PlanPtr spaet = planAus(dok);
    EXPECT_EQ(guvTabelle(*spaet, monatsSpalten(0))[0].unterzeilen.size(), 2u);
    EXPECT_EQ(guvTabelle(*spaet, monatsSpalten(2))[0].unterzeilen.size(), 3u);
}

TEST(DetailBezeichnung, erzeugteZeilenUndErsatz)
{
    struct Fall
    {
        const char* name;
        const char* erwartet;
    };
    // The names in angle brackets map to fixed labels. Other names are trimmed, and if nothing or
    // only a dash remains, the fallback passed by the caller is returned.
    const Fall faelle[] = {{"<provision>", "Vermittlerprovision"},  {"<darlehenszinsen>", "Darlehenszinsen"},
                           {"<sollzinsen>", "Kontokorrentzinsen"},  {"<habenzinsen>", "Guthabenzinsen"},
                           {"<foerdermittel>", "Fördermittel"},     {"  Miete  ", "Miete"},
                           {"-", "Ersatz"},                         {"   ", "Ersatz"}};
    for (const Fall& f : faelle) {
        DetailZeile d;
        d.name = f.name;
        EXPECT_EQ(detailBezeichnung(d, "Ersatz"), f.erwartet) << f.name;
    }
}

} // namespace
} // namespace kwx
