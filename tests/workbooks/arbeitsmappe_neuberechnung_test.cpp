// A workbook with every feature of the writer, opened by LibreOffice and openpyxl.
#include "workbooks/arbeitsmappe.h"

#include "../neuberechnung.h"
#include "paket_lesen.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace kwx {
namespace {

// Builds three sheets that refer to each other: the main sheet takes a number from the second, and
// its validation rule takes its choices from the hidden third. The row order matters, since the
// formulas and the checks below name fixed cells such as B4 and C5.
std::vector<Blatt> blaetterMitAllem()
{
    Blatt haupt("Plan/Ist: 2026", {40, 14, 14});
    fuegeZeileHinzu(haupt, std::string("Titel & <Test>"), Stil::titel);
    leerzeile(haupt);
    haupt.zeilen.push_back(
        {{{std::string(), Stil::kopf}, {std::string("A"), Stil::kopf}, {std::string("B"), Stil::kopf}}});
    // This is row 4, after title, blank row and header. The control character must vanish on
    // writing, and 0.1 + 0.2, which is not exactly 0.3 in binary, must arrive as 0.3.
    haupt.zeilen.push_back({{{std::string("Zeile\nmit Umbruch\x01"), Stil::gruppe},
                             {0.1 + 0.2, Stil::betrag},
                             {ZellFormel{"B4*21"}, Stil::summe}}});
    // A stale cached value: recalculation must replace it.
    haupt.zeilen.push_back({{{std::string("Detail"), Stil::eingerueckt},
                             {2.0, Stil::einzelbetrag},
                             {ZellFormel{"IF(B5<3,B5*21,\"<3\")", "7"}, Stil::einzelbetrag}},
                            1});
    haupt.zeilen.push_back(
        {{{std::string("Ebene 2"), Stil::eingerueckt}, {std::monostate{}, Stil::eingabe}}, 2, true});
    haupt.zeilen.push_back(
        {{{std::string("Quer"), Stil::normal}, {ZellFormel{"'Zweites Blatt'!A1+1"}, Stil::zahl}}});
    haupt.verborgeneSpalten = {2};
    haupt.bedingteFormatierungen = {{"B4 C4", "AND(ISNUMBER(B4),B4>=0.1)", dxfRot}, {"B5", "B5<0", dxfGruen}};
    haupt.gueltigkeitsRegeln = {{"B6",
                                 "<dataValidation type=\"list\" allowBlank=\"1\" showErrorMessage=\"1\">"
                                 "<formula1>Listen!$A$1:$A$2</formula1></dataValidation>"}};

    Blatt zweites("Zweites Blatt", {20});
    zweites.fixierung = std::pair{1, 2};
    fuegeZeileHinzu(zweites, 41.0, Stil::eingabeZahl);

    Blatt listen("Listen", {8});
    listen.verborgen = true;
    // These two rates fill A1 and A2, the range that the validation rule of the main sheet names.
    fuegeZeileHinzu(listen, 0.07, Stil::prozentListe);
    fuegeZeileHinzu(listen, 0.19, Stil::prozentListe);
    return {haupt, zweites, listen};
}

TEST(ArbeitsmappeNeuberechnung, JederTeilIstWohlgeformt)
{
    const auto teile = test::lesePaket(schreibeArbeitsmappe(blaetterMitAllem(), "Titel", Waehrung::eur));
    for (const auto& t : teile) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(t.inhalt.data(), t.inhalt.size())) << t.name;
    }
}

TEST(ArbeitsmappeNeuberechnung, LibreOfficeUndOpenpyxlLesenAlles)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    const auto r = test::neuberechne(schreibeArbeitsmappe(blaetterMitAllem(), "Titel", Waehrung::eur, false));
    ASSERT_TRUE(r.fehler.empty()) << r.fehler;
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(r.warnungen.empty()) << r.warnungen.front();
    // The slash and the colon each became a space. Together with the space already after the colon
    // this gives two spaces before 2026.
    const std::vector<std::pair<std::string, std::string>> reihenfolge = {
        {"Plan Ist  2026", "visible"}, {"Zweites Blatt", "visible"}, {"Listen", "hidden"}};
    EXPECT_EQ(r.blattReihenfolge, reihenfolge);
    const std::string b = "Plan Ist  2026";
    EXPECT_EQ(r.text(b, "A1"), "Titel & <Test>");
    EXPECT_EQ(r.text(b, "A4"), "Zeile\nmit Umbruch");
    EXPECT_EQ(r.zahl(b, "B4"), 0.3);
    // A missing number turns into 0 and fails the comparison. The expected value is 0.3 * 21 =
    // 6.3, with room for binary rounding.
    EXPECT_NEAR(r.zahl(b, "C4").value_or(0), 6.3, 1e-9);
    // B5 holds 2, which is below 3, so the formula gives 2 * 21 = 42 and not the cached 7.
    EXPECT_EQ(r.zahl(b, "C5"), 42.0);
    // Row 7 adds 1 to the 41 in A1 of the second sheet, which shows that references between sheets
    // resolve.
    EXPECT_EQ(r.zahl(b, "B7"), 42.0);
    EXPECT_EQ(r.zahl("Listen", "A2"), 0.19);
}

} // namespace
} // namespace kwx
