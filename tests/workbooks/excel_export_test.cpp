/*
 * Checks the sheets of the Excel export, their order, headings, texts and styles, and parts of the
 * finished package. Most tests turn a sample document into a plan, call excelExportBlaetter with a
 * fixed time and inspect the returned Blatt values; the one on cents unpacks the written file and
 * reads its XML. Sheet names and texts depend on the program's current language, a state shared by
 * all tests, so the English test has to switch it back.
 */
#include "workbooks/excel_export.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/szenario_rechner.h"
#include "core/datei_ablage.h"
#include "core/sprache.h"
#include "core/steuer_hinweis_text.h"
#include "core/uebersetzung.h"
#include "export_plaene.h"
#include "paket_lesen.h"
#include "workbooks/jahres_monats_blatt.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kwx {
namespace {

// Converts local calendar values to a time point. tm counts years from 1900 and months from 0, so
// 2026 and 12 become 126 and 11. With tm_isdst at -1 mktime works out daylight saving itself; a
// fixed 0 would shift summer times by an hour.
std::chrono::system_clock::time_point lokaleZeit(int jahr, int monat, int tag, int stunde, int minute)
{
    std::tm t{};
    t.tm_year = jahr - 1900;
    t.tm_mon = monat - 1;
    t.tm_mday = tag;
    t.tm_hour = stunde;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// A fixed time makes the "Erstellt am" text predictable. It is built from local time, so the
// expected 09:05 does not depend on the machine's time zone.
const auto jetzt = lokaleZeit(2026, 12, 27, 9, 5);

std::vector<std::string> namenDer(const std::vector<Blatt>& blaetter)
{
    std::vector<std::string> namen;
    for (const auto& b : blaetter)
        namen.push_back(b.name);
    return namen;
}

// Rows count from 1 as in Excel, columns from 0, so (3, 1) is B3. "?" means a missing cell or one
// without text; a row past the end throws.
std::string text(const Blatt& b, std::size_t zeile, std::size_t spalte)
{
    const auto& zellen = b.zeilen.at(zeile - 1).zellen;
    if (spalte >= zellen.size()) return "?";
    const auto* t = std::get_if<std::string>(&zellen[spalte].wert);
    return t ? *t : "?";
}

// Returns a reference into the given vector, which must outlive its use. A missing sheet throws,
// so that a test stops instead of reading something else.
const Blatt& blatt(const std::vector<Blatt>& blaetter, const std::string& name)
{
    for (const auto& b : blaetter)
        if (b.name == name) return b;
    throw std::runtime_error("Blatt fehlt: " + name);
}

// The plan-versus-actual sheets come last, one for each plan year.
TEST(ExcelExport, BlattReihenfolge)
{
    const auto muster = excelExportBlaetter(*test::planAus(test::musterDokument()), jetzt);
    const std::vector<std::string> mitAllem = {
        "Übersicht",           "GuV je Jahr", "GuV je Monat", "Liquidität je Jahr",
        "Liquidität je Monat", "Darlehen",    "Steuern",      "Kennzahlen"};
    auto mitPlanIst = mitAllem;
    for (const char* jahr : {"2027", "2028", "2029"})
        mitPlanIst.push_back(std::string("Plan-Ist ") + jahr);
    EXPECT_EQ(namenDer(muster), mitPlanIst);

    // Without loans and taxes the key figures follow the liquidity sheets.
    auto leer = namenDer(excelExportBlaetter(*test::planAus(test::leererPlan()), jetzt));
    // Cuts off the yearly sheets behind the key figures. The minimum keeps resize from padding a
    // shorter list with empty names.
    leer.resize(std::min<std::size_t>(leer.size(), 6));
    EXPECT_EQ(leer, (std::vector<std::string>{"Übersicht", "GuV je Jahr", "GuV je Monat",
                                              "Liquidität je Jahr", "Liquidität je Monat", "Kennzahlen"}));
}

// With a start in October the columns still cover whole calendar years from January 2026. One
// label column and 36 months make 37 cells, so January 2027 is at 1 + 12 = 13 and December 2028 at
// 36.
TEST(ExcelExport, JahresUndMonatsKoepfe)
{
    Json d = test::musterDokument();
    d["startDate"] = "2026-10-01";
    const auto blaetter = excelExportBlaetter(*test::planAus(d), jetzt);
    const Blatt& jahr = blatt(blaetter, "GuV je Jahr");
    ASSERT_EQ(jahr.zeilen.at(2).zellen.size(), 4u);
    EXPECT_EQ(text(jahr, 3, 1), "2026");
    EXPECT_EQ(text(jahr, 3, 3), "2028");
    const Blatt& monat = blatt(blaetter, "Liquidität je Monat");
    ASSERT_EQ(monat.zeilen.at(2).zellen.size(), 37u);
    EXPECT_EQ(text(monat, 3, 1), "Jan 2026");
    EXPECT_EQ(text(monat, 3, 13), "Jan 2027");
    EXPECT_EQ(text(monat, 3, 36), "Dez 2028");
    EXPECT_EQ(monat.spaltenBreiten.size(), 37u);
    EXPECT_EQ(text(monat, 1, 0), "Liquidität je Monat · Café Lindenblüte");
    const auto namen = namenDer(blaetter);
    EXPECT_EQ(std::vector<std::string>(namen.end() - 3, namen.end()),
              (std::vector<std::string>{"Plan-Ist 2026", "Plan-Ist 2027", "Plan-Ist 2028"}));
}

TEST(ExcelExport, Uebersicht)
{
    const auto plan = test::planAus(test::musterDokument());
    // Copied, because the vector it comes from is gone after this statement.
    const Blatt u = excelExportBlaetter(*plan, jetzt).front();
    EXPECT_EQ(u.spaltenBreiten, (std::vector<double>{34, 60}));
    EXPECT_FALSE(u.fixierung.has_value());
    // An empty first text stands for a blank row, and a filled second text marks a row with label
    // and value, whose styles are checked as well. A plan of 3 years from April 2027 ends in
    // December 2029, since the founding year counts as a full plan year.
    const std::vector<std::pair<std::string, std::string>> erwartet = {
        {"Café Lindenblüte", ""},
        {"Finanzplan April 2027 bis Dezember 2029", ""},
        {"", ""},
        {"Rechtsform", "Einzelunternehmen/Personengesellschaft"},
        {"Währung", "EUR"},
        {"Erstellt am", "27.12.2026 09:05"},
        {"Erstellt mit", "KWX Zentavo 1.7.2.286"},
        {"", ""},
        {"Alle Beträge in EUR. Summen und Kontostände sind als Formeln hinterlegt; Einzelposten lassen sich "
         "über "
         "die Gliederung am linken Rand ein- und ausblenden.",
         ""},
        {"Plan-Ist-Vergleich: In den Blättern „Plan-Ist“ trägst du je Monat deine Ist-Werte in die gelben "
         "Felder "
         "ein, etwa aus deiner BWA oder vom Kontoauszug. Summen, Abweichungen und Hochrechnung rechnet Excel "
         "aus.",
         ""},
        {steuerHinweisTitel() + ": " + steuerHinweisText(), ""},
        {"Orvanta KWX UG (haftungsbeschränkt) · https://www.orvanta.example/", ""},
    };
    // The loop indexes both lists together, so a row added to the sheet must fail here first.
    ASSERT_EQ(u.zeilen.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const auto& zellen = u.zeilen[i].zellen;
        if (erwartet[i].first.empty()) {
            // A blank row has no cells at all, not cells with empty text.
            EXPECT_TRUE(zellen.empty()) << i;
            continue;
        }
        EXPECT_EQ(text(u, i + 1, 0), erwartet[i].first);
        if (!erwartet[i].second.empty()) {
            EXPECT_EQ(text(u, i + 1, 1), erwartet[i].second);
            EXPECT_EQ(zellen[0].stil, Stil::gruppe);
            EXPECT_EQ(zellen[1].stil, Stil::normal);
        }
    }
    EXPECT_EQ(u.zeilen[0].zellen[0].stil, Stil::titel);
    EXPECT_EQ(u.zeilen[1].zellen[0].stil, Stil::normal);
    EXPECT_EQ(u.zeilen[8].zellen[0].stil, Stil::grau);
    EXPECT_EQ(u.zeilen[11].zellen[0].stil, Stil::grau);

    Json k = test::vierzehnJahreKapitalgesellschaft();
    EXPECT_EQ(text(excelExportBlaetter(*test::planAus(k), jetzt).front(), 4, 1), "Kapitalgesellschaft");
}

// The scenario line takes row 8, which is otherwise blank, so the rows below do not move.
TEST(ExcelExport, SzenarioZeileNurBeiWasWaereWenn)
{
    Json d = test::musterDokument();
    d["szenarioRechner"] = {{"aktiv", true}, {"umsatz", -10}, {"material", 0},
                            {"personal", 0}, {"kosten", 0},   {"verzug", 1}};
    const auto basis = test::planAus(d);
    const auto variante = basis->planMitWasWaereWenn();
    ASSERT_TRUE(variante->istWasWaereWenn);
    const Blatt mit = excelExportBlaetter(*variante, jetzt).front();
    EXPECT_EQ(text(mit, 8, 0), "Szenariorechnung aktiv");
    EXPECT_EQ(text(mit, 8, 1), szenarioRechnerText(basis->wasWaereWennEinstellung()));
    EXPECT_FALSE(text(mit, 8, 1).empty());
    // The base plan carries the same active setting in its document but shows no line: the
    // calculated variant decides, not the setting.
    const Blatt ohne = excelExportBlaetter(*basis, jetzt).front();
    EXPECT_TRUE(ohne.zeilen.at(7).zellen.empty());
}

// A plan without revenue shows how undefined ratios appear. Title, blank row and heading come
// before the ten key figures, which gives 13 rows.
TEST(ExcelExport, Kennzahlen)
{
    const auto plan = test::planAus(test::leererPlan());
    // The copy matters: blatt returns a reference into a temporary vector that ends with this
    // statement.
    const Blatt k = blatt(excelExportBlaetter(*plan, jetzt), "Kennzahlen");
    EXPECT_EQ(k.spaltenBreiten, (std::vector<double>{42, 14, 14, 14}));
    EXPECT_EQ(text(k, 1, 0), "Kennzahlen · Leer");
    EXPECT_EQ(text(k, 3, 0), "Kennzahl");
    EXPECT_EQ(text(k, 3, 3), "2028");
    EXPECT_EQ(k.zeilen.at(2).zellen.at(0).stil, Stil::kopf);
    const std::pair<std::string, Stil> zeilen[] = {
        {"Umsatz", Stil::betrag},
        {"EBIT", Stil::betrag},
        {"EBIT-Marge", Stil::prozent},
        {"EBITDA", Stil::betrag},
        {"EBITDA-Marge", Stil::prozent},
        {"Umsatzrentabilität", Stil::prozent},
        {"Deckungsbeitragsquote", Stil::prozent},
        {"Break-even-Umsatz je Monat", Stil::betrag},
        {"Kapitaldienst", Stil::betrag},
        {"Kapitaldienstdeckung (DSCR)", Stil::zahl},
    };
    ASSERT_EQ(k.zeilen.size(), 13u);
    // Figure i is at index i + 3 of the row list, which is row i + 4 in the counting of text.
    for (std::size_t i = 0; i < std::size(zeilen); ++i) {
        const auto& z = k.zeilen[i + 3].zellen;
        ASSERT_EQ(z.size(), 4u);
        EXPECT_EQ(text(k, i + 4, 0), zeilen[i].first);
        for (std::size_t j = 1; j < 4; ++j)
            EXPECT_EQ(z[j].stil, zeilen[i].second) << zeilen[i].first;
    }
    // Without revenue the ratios and the coverage are absent: empty cells in their style.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(k.zeilen[5].zellen[1].wert));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(k.zeilen[12].zellen[2].wert));
    // Revenue itself is a plain amount and stays a number even when it is zero.
    EXPECT_TRUE(std::holds_alternative<double>(k.zeilen[3].zellen[1].wert));
}

// The same plan is exported with and without cents, and the two packages are compared part by
// part.
TEST(ExcelExport, OhneCentNurAndereFormate)
{
    Json d = test::musterDokument();
    const auto mit = test::lesePaket(erstelleExcelExport(*test::planAus(d)));
    d["excelOhneCent"] = true;
    const auto ohne = test::lesePaket(erstelleExcelExport(*test::planAus(d)));
    const auto styles = test::paketTeil(ohne, "xl/styles.xml");
    // The sections of the format apply to positive, negative and zero values; the empty third one
    // makes zeros show as blank. The quotes are escaped because the format sits in an XML
    // attribute.
    EXPECT_NE(styles.find(R"(numFmtId="164" formatCode="#,##0\ &quot;€&quot;;[Red]-#,##0\ &quot;€&quot;;)"),
              std::string::npos);
    EXPECT_NE(styles.find(R"(numFmtId="167" formatCode="#,##0\ &quot;€&quot;;-#,##0\ &quot;€&quot;;)"),
              std::string::npos);
    // Guards against the option being ignored, which would make the equal sheets below
    // meaningless.
    EXPECT_NE(test::paketTeil(mit, "xl/styles.xml"), styles);
    // The cells still hold the exact values.
    const auto guv = test::paketTeil(ohne, "xl/worksheets/sheet3.xml");
    EXPECT_EQ(guv, test::paketTeil(mit, "xl/worksheets/sheet3.xml"));
    // A value ending in .5 proves that cents are present, so the equality above cannot come from
    // two rounded sheets.
    EXPECT_NE(guv.find(".5</v>"), std::string::npos);
    EXPECT_EQ(test::paketTeil(ohne, "docProps/core.xml").find("<dc:title>Café Lindenblüte</dc:title>") !=
                  std::string::npos,
              true);
}

// Sheets and styles must both be built while English is set. German is restored before the checks,
// as the other tests expect German names.
TEST(ExcelExport, EnglischUebersetztNamenUndSymbolVorne)
{
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    setzeAktuelleSprache(Sprache::en);
    const auto plan = test::planAus(test::musterDokument());
    const auto blaetter = excelExportBlaetter(*plan, jetzt);
    const auto styles = stylesXml(waehrungDesPlans(*plan), true);
    setzeAktuelleSprache(Sprache::de);
    EXPECT_EQ(blaetter[0].name, "Summary");
    EXPECT_EQ(blaetter[1].name, "P&L by year");
    // Index 7 is the key figures sheet, eighth in the order tested above.
    const Blatt& k = blaetter[7];
    EXPECT_EQ(text(k, 5, 0), "EBIT");
    EXPECT_EQ(text(k, 7, 0), "EBITDA");
    EXPECT_EQ(text(k, 4, 0), "Revenue");
    // In English the symbol stands before the number, and the minus sign before the symbol.
    EXPECT_NE(styles.find("&quot;€&quot;#,##0.00;[Red]-&quot;€&quot;#,##0.00;"), std::string::npos);
}

// The file name is the one the document store forms from plan id and name, with the extension
// added.
TEST(ExcelExport, DateiName)
{
    EXPECT_EQ(excelDateiName(*test::planAus(test::musterDokument(), "20261227-101500-000")),
              DateiAblage::dateiNameFuerPlan("20261227-101500-000", std::string("Café Lindenblüte")) +
                  ".xlsx");
}

} // namespace
} // namespace kwx
