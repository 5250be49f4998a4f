/*
 * Checks the fill-in workbook by writing it with erstelleAusfuellhilfe and looking at the result
 * in three ways. Reading it back with leseAusfuellhilfe shows which value sits under which row key
 * and column, searching a sheet's raw XML shows formulas and input rules, and a recalculation
 * shows the computed figures. Column numbers passed to zellwert count from zero, so 2 is column C,
 * while rows keep their sheet numbers. The plans used differ in start month, length and number of
 * investments, because the layout depends on these.
 */
#include "workbooks/ausfuell_hilfe.h"

#include "../neuberechnung.h"
#include "export_plaene.h"
#include "paket_lesen.h"
#include "workbooks/ausfuell_lesen.h"
#include "workbooks/ausfuell_positionen.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Turns the template from the source assets into a plan that starts in January 2027. The
// recalculation test relies on this date when it expects "Summe 2027" and 2028 in the headers.
Json vorlagenPlan()
{
    Json vorlage = ladeJsonObjektDatei(std::string(KWX_ASSETS_QUELLE) + "/vorlage.json");
    NeuerPlanAngaben a;
    a.name = "Mein Unternehmen";
    a.start = Datum{2027, 1, 1};
    return neuerPlanAusVorlage(vorlage, a);
}

// Empties the list in its own copy of the sample plan and keeps the key, so the writer meets an
// empty array and not a missing field.
Json ohneInvestitionen()
{
    Json d = test::musterDokument();
    d["investitionen"] = Json::array();
    return d;
}

// The number is the one in the part's file name and counts from one: the tests read 1 for the
// company sheet, 2 for revenues and 5 for investments.
std::string blattXml(const std::string& bytes, int nummer)
{
    return test::paketTeil(test::lesePaket(bytes), "xl/worksheets/sheet" + std::to_string(nummer) + ".xml");
}

// Looks up the row by key, so a test need not fix its position. An unknown key makes at() throw,
// which fails the test.
int zeileVon(const AusfuellMappe& m, const std::string& schluessel)
{
    return m.orte.at(schluessel).second;
}

TEST(Ausfuellhilfe, MarkeSchluesselUndWerteDesPlans)
{
    const Json d = test::musterDokument();
    const AusfuellMappe m = leseAusfuellhilfe(erstelleAusfuellhilfe(d, false, Waehrung::eur, "plan-7"));
    EXPECT_EQ(m.planId, "plan-7");
    EXPECT_EQ(m.reihenfolge.front(), "KWX-AUSFUELLHILFE|1|plan-7");
    // The location pairs the sheet name with the row as the sheet shows it, so 6 means row 6.
    EXPECT_EQ(m.orte.at("startMonat"), std::make_pair(std::string("Unternehmen"), 6));
    EXPECT_EQ(zellwert(m, "startJahr", 2), AusfuellWert(2027.0));
    // The multiplier is held as a factor, 4.0 and not 400.
    EXPECT_EQ(zellwert(m, "gewstHebesatz", 2), AusfuellWert(4.0));
    EXPECT_EQ(zellwert(m, "kapitalgesellschaft", 2), AusfuellWert(std::string("Nein")));
    // Investment keys follow list order; the name "" leaves the cell empty.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(zeileVon(m, "investitionen/" + std::to_string(j)), 5 + j);
    EXPECT_EQ(zellwert(m, "investitionen/0", 3), AusfuellWert(2027.0));
    EXPECT_FALSE(zellwert(m, "investitionen/7", 1));
    EXPECT_FALSE(zellwert(m, "investitionen/7", 2));
    // An April start: January to March are locked and empty, later years hold the annual values.
    const std::string k = "erloese/0#menge";
    EXPECT_FALSE(zellwert(m, k, 6));
    // Column 4 (E) is January, so April is column 7 and takes list index 3. Column 16 (Q) holds
    // the yearly sum, and the later years begin at 17 (R). With two later years, 17 and 18 are
    // filled and 19 is empty.
    EXPECT_EQ(zellwert(m, k, 7), AusfuellWert(d["erloese"][0]["menge"][3].get<double>()));
    EXPECT_EQ(zellwert(m, k, 17), AusfuellWert(jahreswert(d["erloese"][0], "menge", 1)));
    EXPECT_EQ(zellwert(m, k, 18), AusfuellWert(jahreswert(d["erloese"][0], "menge", 2)));
    EXPECT_FALSE(zellwert(m, k, 19));
    EXPECT_TRUE(m.werte.contains("erloese/0#preis"));
    EXPECT_TRUE(m.werte.contains("personal/0#gehalt"));
    EXPECT_TRUE(m.werte.contains("kosten/raumkosten/0#betrag"));

    const std::string firma = blattXml(erstelleAusfuellhilfe(d), 1);
    // Without a plan id the marker ends right after the second bar. The "<" of the closing tag in
    // the search text proves that nothing follows it.
    EXPECT_NE(firma.find("KWX-AUSFUELLHILFE|1|<"), std::string::npos);
    // One rule spans the four neighbouring yes/no cells and takes its choices from two cells of
    // the sheet "Listen".
    EXPECT_NE(
        firma.find("<dataValidation sqref=\"C8:C11\" type=\"list\" allowBlank=\"1\" showErrorMessage=\"1\">"
                   "<formula1>Listen!$A$1:$A$2</formula1>"),
        std::string::npos);
    EXPECT_NE(firma.find("sqref=\"C12:C14\" type=\"decimal\""), std::string::npos);
    // This plan already exists and its period is fixed, so the start year gets no input rule. The
    // next test expects one for a new plan.
    EXPECT_EQ(firma.find("sqref=\"C5\""), std::string::npos);
    const std::string investitionen = blattXml(erstelleAusfuellhilfe(d), 5);
    // Ten investments fill rows 5 to 14, so each rule must end at row 14. A rule one row short
    // would leave the last investment unchecked.
    for (const char* bereich : {"C5:C14", "D5:D14", "F5:F14", "H5:H14"})
        EXPECT_NE(investitionen.find(std::string("sqref=\"") + bereich + "\""), std::string::npos) << bereich;
}

TEST(Ausfuellhilfe, NeuerPlanHatEingabenStattFesterPeriode)
{
    const std::string bytes = erstelleAusfuellhilfe(vorlagenPlan(), true);
    const AusfuellMappe m = leseAusfuellhilfe(bytes);
    EXPECT_EQ(m.planId, "");
    EXPECT_EQ(m.reihenfolge.front(), "KWX-AUSFUELLHILFE|1|");
    const std::string firma = blattXml(bytes, 1);
    // A new plan lets the user choose start year, start month and length. The length may reach 14
    // years, which is why the sheets below are laid out for 13 later years whatever length is
    // entered.
    for (const char* regel :
         {"sqref=\"C5\" type=\"whole\" allowBlank=\"1\" showErrorMessage=\"1\" operator=\"between\">"
          "<formula1>2000</formula1><formula2>2100</formula2>",
          "sqref=\"C6\" type=\"whole\" allowBlank=\"1\" showErrorMessage=\"1\" operator=\"between\">"
          "<formula1>1</formula1><formula2>12</formula2>",
          "sqref=\"C7\" type=\"whole\" allowBlank=\"1\" showErrorMessage=\"1\" operator=\"between\">"
          "<formula1>3</formula1><formula2>14</formula2>"})
        EXPECT_NE(firma.find(regel), std::string::npos) << regel;
    // 13 later years; January empty, the months after it carry it on.
    const std::string ertraege = blattXml(bytes, 2);
    // The first later year starts as twelve times December (column P). The years after it copy
    // their left neighbour: 13 years fill R to AD, so the last one refers to AC, and AE must not
    // occur.
    EXPECT_NE(ertraege.find("<f>P6*12</f>"), std::string::npos);
    EXPECT_NE(ertraege.find("<f>AC6</f>"), std::string::npos);
    EXPECT_EQ(ertraege.find("AE4"), std::string::npos);
    // These conditions tie the layout to the company sheet: a month before the start month in C6,
    // or a later year at or past the length in C7, counts as outside the plan. The operators
    // appear escaped because the search runs on raw XML.
    EXPECT_NE(ertraege.find("E$3&lt;'Unternehmen'!$C$6"), std::string::npos);
    EXPECT_NE(ertraege.find("R$3&gt;='Unternehmen'!$C$7"), std::string::npos);
    // Net price and useful life of the template's investments stay empty, 14 yearly rows.
    EXPECT_FALSE(zellwert(m, "investitionen/0", 4));
    EXPECT_EQ(zellwert(m, "investitionen/0", 5), AusfuellWert(0.19));
    const std::string inv = blattXml(bytes, 5);
    // The last yearly row has offset 13. With start year 2027 it shows 2040 if the length is 14,
    // and stays blank for any shorter plan.
    EXPECT_NE(inv.find("IF(13&lt;'Unternehmen'!$C$7,'Unternehmen'!$C$5+13,&quot;&quot;)"), std::string::npos);
}

TEST(Ausfuellhilfe, SpaetereJahreFolgenDerPlanlaenge)
{
    struct Fall
    {
        Json dokument;
        int spaeteJahre;
    };
    const Fall faelle[] = {{test::musterDokument(), 2}, {test::vierzehnJahreKapitalgesellschaft(), 13}};
    for (const auto& f : faelle) {
        const std::string bytes = erstelleAusfuellhilfe(f.dokument);
        const AusfuellMappe m = leseAusfuellhilfe(bytes);
        // Column 16 is the sum, so the last later year sits at 16 plus their number: 18 for two
        // years, 29 for thirteen. The column after it has to be empty.
        EXPECT_TRUE(zellwert(m, "erloese/0#menge", 16 + f.spaeteJahre));
        EXPECT_FALSE(zellwert(m, "erloese/0#menge", 17 + f.spaeteJahre));
        const std::string inv = blattXml(bytes, 5);
        std::size_t jahresZeilen = 0;
        // Counts the yearly rows by the start of their formula. Searching on from p + 1 avoids
        // finding the same hit again. The start year has a row too, hence 3 rows for two later
        // years and 14 for thirteen.
        for (auto p = inv.find("<f>IF(D"); p != std::string::npos; p = inv.find("<f>IF(D", p + 1))
            ++jahresZeilen;
        EXPECT_EQ(jahresZeilen, static_cast<std::size_t>(f.spaeteJahre + 1));
    }
}

TEST(Ausfuellhilfe, OhneInvestitionenKeinZirkelbezug)
{
    // Investments start in row 5, so an empty list would give the reversed range E5:E4. The total
    // then stands in E5 itself, and a sum over that range would include its own cell. With no
    // input rows there must be no validation block either.
    const std::string inv = blattXml(erstelleAusfuellhilfe(ohneInvestitionen()), 5);
    EXPECT_EQ(inv.find("E5:E4"), std::string::npos);
    EXPECT_EQ(inv.find("D5:D4"), std::string::npos);
    EXPECT_EQ(inv.find("<dataValidations"), std::string::npos);
}

TEST(Ausfuellhilfe, JahreswertJeFeld)
{
    Json p = Json::object();
    p["menge"] = Json::array();
    p["preis"] = Json::array();
    p["anzahl"] = Json::array();
    p["gehalt"] = Json::array();
    // The values change in month 18, the middle of year 1, so that a plain average and a weighted
    // one give different results. Year 1 has 6 × 10 + 6 × 30 = 240 units, and its price is (60 × 2
    // + 180 × 3) / 240 = 2.75, where a plain average would give 2.5.
    for (int i = 0; i < 24; ++i) {
        p["menge"].push_back(i < 12 ? 0.0 : (i < 18 ? 10.0 : 30.0));
        p["preis"].push_back(i < 18 ? 2.0 : 3.0);
        p["anzahl"].push_back(i < 18 ? 1.0 : 2.0);
        p["gehalt"].push_back(i < 18 ? 1000.0 : 1333.335);
    }
    Json nullMenge = p;
    for (int i = 12; i < 24; ++i)
        nullMenge["menge"][static_cast<std::size_t>(i)] = 0.0;
    struct Fall
    {
        const Json* position;
        const char* feld;
        int jahr;
        double erwartet;
    };
    // Years count from zero, so year 1 covers indexes 12 to 23 and year 2 lies past the 24
    // entries. The salary is (6 × 1 × 1000 + 6 × 2 × 1333.335) / 18 = 1222.2233, rounded to
    // 1222.22.
    const Fall faelle[] = {
        {&p, "menge", 1, 240.0},                          // sum
        {&p, "preis", 1, (60.0 * 2 + 180.0 * 3) / 240.0}, // weighted by quantity
        {&nullMenge, "preis", 1, 3.0},                    // no quantity: December's price
        {&p, "anzahl", 1, 1.5},                           // average count
        {&p, "gehalt", 1, 1222.22},                       // weighted by count, rounded to cents
        {&p, "menge", 2, 0.0},                            // beyond the list
    };
    for (const auto& f : faelle)
        EXPECT_DOUBLE_EQ(jahreswert(*f.position, f.feld, f.jahr), f.erwartet) << f.feld << " " << f.jahr;
}

TEST(AusfuellhilfeNeuberechnung, DreiMappenOhneFehlerwerte)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    struct Fall
    {
        const char* name;
        std::string bytes;
    };
    // The results are later picked by index 0, 1 and 2, so a new case belongs at the end of this
    // list.
    const Fall faelle[] = {
        {"Musterplan", erstelleAusfuellhilfe(test::musterDokument())},
        {"Vorlage", erstelleAusfuellhilfe(vorlagenPlan(), true)},
        {"ohne Investitionen", erstelleAusfuellhilfe(ohneInvestitionen())},
    };
    std::vector<test::Neuberechnung> ergebnisse;
    for (const auto& f : faelle) {
        auto r = test::neuberechne(f.bytes);
        ASSERT_TRUE(r.fehler.empty()) << f.name << ": " << r.fehler;
        EXPECT_TRUE(r.warnungen.empty()) << f.name;
        for (const auto& [blatt, zellen] : r.blaetter)
            for (const auto& [bezug, wert] : zellen)
                EXPECT_NE(wert.art, test::NeuberechneterWert::Art::Fehler)
                    << f.name << " " << blatt << "!" << bezug << " " << wert.text;
        ergebnisse.push_back(std::move(r));
    }
    const auto& muster = ergebnisse[0];
    EXPECT_EQ(muster.text("Unternehmen", "B1"), "Excel-Ausfüll-Hilfe · Café Lindenblüte");
    // Ten investments end in row 14, which puts the total in E15. The two amounts below must add
    // up to it: 46330 + 2400 = 48730.
    EXPECT_EQ(muster.zahl("Investitionen", "E15"), 48730.0);
    EXPECT_EQ(muster.zahl("Investitionen", "E18"), 46330.0);
    EXPECT_EQ(muster.zahl("Investitionen", "E19"), 2400.0);
    // The founding-year sum counts April to December only.
    const Json d = test::musterDokument();
    const AusfuellMappe m = leseAusfuellhilfe(faelle[0].bytes);
    double summe = 0.0;
    for (int i = 3; i < 12; ++i)
        summe += d["erloese"][0]["menge"][static_cast<std::size_t>(i)].get<double>();
    const auto q = muster.zahl("Erträge", "Q" + std::to_string(zeileVon(m, "erloese/0#menge")));
    ASSERT_TRUE(q);
    EXPECT_NEAR(*q, summe, 1e-6);

    // The template's headers follow the company sheet.
    const auto& vorlage = ergebnisse[1];
    EXPECT_EQ(vorlage.text("Erträge", "Q4"), "Summe 2027");
    // The template plan shows later years 2028 to 2031 in R to U, which makes five years with
    // 2027. V is laid out too but must stay without a number.
    EXPECT_EQ(vorlage.zahl("Erträge", "R4"), 2028.0);
    EXPECT_EQ(vorlage.zahl("Erträge", "U4"), 2031.0);
    EXPECT_FALSE(vorlage.zahl("Erträge", "V4"));
    // With no investments the total moves up to E5 and has to come out as zero.
    EXPECT_EQ(ergebnisse[2].zahl("Investitionen", "E5"), 0.0);
}

} // namespace
} // namespace kwx
