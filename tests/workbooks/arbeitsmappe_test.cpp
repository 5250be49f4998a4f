/*
 * Pins down the workbook writer from its smallest helpers up to the finished package. Column
 * letters, sheet names, number texts and masking are tested on their own first, then the XML of
 * one sheet, and last the archive with its parts, their order and their contents. The comparisons
 * are literal, so a change in attribute order, spacing or number format fails here even if a
 * spreadsheet program would read the result alike. The package tests reuse blattXml() and
 * stylesXml() as the expected content, so those two must be right for them to mean anything.
 */
#include "workbooks/arbeitsmappe.h"

#include "paket_lesen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kwx {
namespace {

TEST(Arbeitsmappe, SpaltenBuchstaben)
{
    // Indexes count from 0 and the letters have no zero digit: 25 is Z, 26 starts again with AA,
    // and after 26 + 676 = 702 names the first one with three letters is AAA. 16383 is the last
    // column of an xlsx sheet, and a negative index gives an empty text.
    const std::pair<int, std::string> faelle[] = {{-1, ""},   {0, "A"},    {25, "Z"},    {26, "AA"},
                                                  {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [index, text] : faelle)
        EXPECT_EQ(spaltenBuchstabe(index), text) << index;
}

TEST(Arbeitsmappe, BlattnamenWerdenGueltigUndEindeutig)
{
    // The set is carried through all calls of this test, so the expected names depend on their
    // order. Each call adds the name it returned, in lower case.
    std::set<std::string> vergeben;
    EXPECT_EQ(eindeutigerBlattname("Kosten", vergeben), "Kosten");
    EXPECT_EQ(eindeutigerBlattname("kosten", vergeben), "kosten (2)");
    EXPECT_EQ(eindeutigerBlattname("KOSTEN", vergeben), "KOSTEN (3)");
    EXPECT_EQ(eindeutigerBlattname("Plan/Ist: 2026", vergeben), "Plan Ist  2026");
    // Brackets, asterisk, question mark and backslash each become a space, and the spaces at both
    // ends are then trimmed.
    EXPECT_EQ(eindeutigerBlattname(" [a*b?c\\d] ", vergeben), "a b c d");
    // The whole name including its number is stored in lower case, so a later "Kosten (3)" would
    // count as taken.
    EXPECT_TRUE(vergeben.count("kosten (3)"));

    const std::string vierzig = "Liquiditaet je Monat und noch viel mehr!";
    ASSERT_EQ(vierzig.size(), 40u);
    // A sheet name holds at most 31 characters. The second time the name is cut to 27, because the
    // suffix " (2)" needs the other four.
    EXPECT_EQ(eindeutigerBlattname(vierzig, vergeben), vierzig.substr(0, 31));
    EXPECT_EQ(eindeutigerBlattname(vierzig, vergeben), vierzig.substr(0, 27) + " (2)");

    // Case-insensitive also beyond ASCII; lengths count UTF-16 units, a surrogate pair is never split.
    EXPECT_EQ(eindeutigerBlattname("Übersicht", vergeben), "Übersicht");
    EXPECT_EQ(eindeutigerBlattname("ÜBERSICHT", vergeben), "ÜBERSICHT (2)");
    EXPECT_EQ(eindeutigerBlattname("Огляд", vergeben), "Огляд");
    EXPECT_EQ(eindeutigerBlattname("ОГЛЯД", vergeben), "ОГЛЯД (2)");
    const std::string dreissigMalX(30, 'x');
    // The emoji takes two UTF-16 units, so 30 + 2 = 32 is over the limit. A cut at 31 would leave
    // half of the pair, so the whole character goes and 30 remain.
    EXPECT_EQ(eindeutigerBlattname(dreissigMalX + "\xF0\x9F\x98\x80", vergeben), dreissigMalX);
    std::string umlaute;
    for (int i = 0; i < 34; ++i)
        umlaute += "ä";
    EXPECT_EQ(eindeutigerBlattname(umlaute, vergeben), umlaute.substr(0, 62)); // 31 characters of 2 bytes
}

TEST(Arbeitsmappe, Zahltexte)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Below 1e15 a number is rounded to six decimals and loses its trailing zeros: -1234.56789012
    // becomes -1234.567890 and then -1234.56789. A value that rounds to nothing is "0" without a
    // sign. From 1e15 on another notation takes over, with ".0" or an exponent. NaN and the
    // infinities have no cell text.
    const std::pair<double, std::optional<std::string>> faelle[] = {
        {0.1 + 0.2, "0.3"},
        {1234.0, "1234"},
        {-0.0, "0"},
        {0, "0"},
        {-17, "-17"},
        {1234.5, "1234.5"},
        {-1234.56789012, "-1234.56789"},
        {0.0000005, "0.000001"}, // halves away from zero
        {-0.0000005, "-0.000001"},
        {0.0000004, "0"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000.0"},
        {2.5e15, "2500000000000000.0"},
        {1e21, "1e+21"},
        {-1.5e22, "-1.5e+22"},
        {1.7e308, "1.7e+308"},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
    };
    for (const auto& [x, text] : faelle)
        EXPECT_EQ(zahlAlsZellText(x), text) << x;
}

TEST(Arbeitsmappe, Maskierung)
{
    EXPECT_EQ(xmlMaskiert("a<b & \"c\" > 'd'"), "a&lt;b &amp; &quot;c&quot; &gt; 'd'");
    // The length is given explicitly and counts all eight characters: x, six control characters
    // and y.
    EXPECT_EQ(xmlMaskiert(std::string("x\x01\x08\x0B\x0C\x0E\x1Fy", 8)), "xy");
    // Without the length the string would end at the leading zero byte and be empty, and the
    // removal would not be tested.
    EXPECT_EQ(xmlMaskiert(std::string("\0z", 2)), "z");
    // Tab, line feed and carriage return are the control characters that XML 1.0 allows, so they
    // stay.
    EXPECT_EQ(xmlMaskiert("Zeile 1\nZeile\t2\r"), "Zeile 1\nZeile\t2\r");
    // Text that already looks like an entity is masked again, because the input is plain text and
    // has to be shown as typed.
    EXPECT_EQ(xmlMaskiert("&amp; Grüße €"), "&amp;amp; Grüße €");
    // U+FFFE and U+FFFF are no XML characters; their neighbours U+FFFD and U+10000 are.
    EXPECT_EQ(xmlMaskiert("a\uFFFEb\uFFFFc\uFFFDd\U00010000"), "abc\uFFFDd\U00010000");
}

TEST(Arbeitsmappe, BlattXmlMitAllenTeilen)
{
    Blatt b("Test", {40, 12.5});
    // Column 5 has no width in this sheet. Only columns with a width are written, so the expected
    // XML hides column 2 (index 1) and has no entry for index 5.
    b.verborgeneSpalten = {1, 5};
    fuegeZeileHinzu(b, std::string("Titel"), Stil::titel);
    leerzeile(b);
    // The first row with two header cells, here row 3, fixes the pane: the expected XML splits
    // after row 3 and after column 1, with B4 as the first movable cell.
    b.zeilen.push_back({{{std::string(), Stil::kopf}, {std::string("2026"), Stil::kopf}}, 0, false});
    // An empty cell and a NaN both end up as a cell that has a style but no value, see D4 and E4
    // below.
    b.zeilen.push_back({{{std::string("Umsatz"), Stil::normal},
                         {1234.5, Stil::betrag},
                         {ZellFormel{"B4*2"}, Stil::summe},
                         {std::monostate{}, Stil::eingabe},
                         {std::numeric_limits<double>::quiet_NaN(), Stil::betrag}},
                        0,
                        false});
    // Here the formula carries a cached value, which becomes a v element next to the formula; C4
    // has none and gets only the formula. Both the text and the formula need masking.
    b.zeilen.push_back({{{std::string("a<b & \"c\" 'd'\x01\n"), Stil::eingerueckt},
                         {ZellFormel{"IF(B4<>0,\"x\",\"\")", "0"}, Stil::einzelbetrag}},
                        1,
                        false});
    // Negative zero must be written as plain 0. Level 2 is the deepest in the sheet and therefore
    // also appears as outlineLevelRow in the sheet format.
    b.zeilen.push_back({{{-0.0, Stil::normal}}, 2, true});
    // Priorities are numbered across the whole sheet, so the second rule gets 2 although it covers
    // other cells.
    b.bedingteFormatierungen = {{"K9 N9", "AND(J9>0,I9<1)", dxfRot}, {"F9", "F9>=$B$4", dxfGruen}};
    // The rule is handed over without its range; the writer inserts sqref as the first attribute
    // of the element.
    b.gueltigkeitsRegeln = {{"C8:C11",
                             "<dataValidation type=\"list\" "
                             "allowBlank=\"1\"><formula1>Listen!$A$1:$A$2</formula1></dataValidation>"}};

    // The order of the elements is part of the format: a worksheet has protection, conditional
    // formats, validations and page setup in this sequence after its data. The one line without a
    // raw string is there for its real line break.
    const std::string erwartet =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheetPr><outlinePr summaryBelow="0"/></sheetPr>)"
        R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="1" ySplit="3" topLeftCell="B4" )"
        R"(activePane="bottomRight" state="frozen"/></sheetView></sheetViews>)"
        R"(<sheetFormatPr defaultRowHeight="15" outlineLevelRow="2"/>)"
        R"(<cols><col min="1" max="1" width="40.0" customWidth="1"/>)"
        R"(<col min="2" max="2" width="12.5" customWidth="1" hidden="1"/></cols>)"
        R"(<sheetData>)"
        R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t xml:space="preserve">Titel</t></is></c></row>)"
        R"(<row r="2"></row>)"
        R"(<row r="3"><c r="A3" s="2" t="inlineStr"><is><t xml:space="preserve"></t></is></c>)"
        R"(<c r="B3" s="2" t="inlineStr"><is><t xml:space="preserve">2026</t></is></c></row>)"
        R"(<row r="4"><c r="A4" s="0" t="inlineStr"><is><t xml:space="preserve">Umsatz</t></is></c>)"
        R"(<c r="B4" s="3"><v>1234.5</v></c><c r="C4" s="4"><f>B4*2</f></c><c r="D4" s="12"/>)"
        R"(<c r="E4" s="3"/></row>)"
        R"(<row r="5" outlineLevel="1"><c r="A5" s="10" t="inlineStr"><is><t xml:space="preserve">)"
        "a&lt;b &amp; &quot;c&quot; 'd'\n"
        R"(</t></is></c><c r="B5" s="11"><f>IF(B4&lt;&gt;0,&quot;x&quot;,&quot;&quot;)</f><v>0</v></c></row>)"
        R"(<row r="6" outlineLevel="2" hidden="1"><c r="A6" s="0"><v>0</v></c></row>)"
        R"(</sheetData>)"
        R"(<sheetProtection sheet="1" objects="1" scenarios="1" formatColumns="0" formatRows="0"/>)"
        R"(<conditionalFormatting sqref="K9 N9"><cfRule type="expression" dxfId="0" priority="1">)"
        R"(<formula>AND(J9&gt;0,I9&lt;1)</formula></cfRule></conditionalFormatting>)"
        R"(<conditionalFormatting sqref="F9"><cfRule type="expression" dxfId="1" priority="2">)"
        R"(<formula>F9&gt;=$B$4</formula></cfRule></conditionalFormatting>)"
        R"(<dataValidations count="1"><dataValidation sqref="C8:C11" type="list" allowBlank="1">)"
        R"(<formula1>Listen!$A$1:$A$2</formula1></dataValidation></dataValidations>)"
        R"(<pageSetup orientation="landscape" fitToWidth="1" fitToHeight="0"/></worksheet>)";
    EXPECT_EQ(blattXml(b), erwartet);
}

// Returns what stands between the opening and closing sheetView tags, which is empty for a sheet
// without fixed areas. The 30 is the length of the opening tag searched for above, and both tags
// have to be present.
std::string paneVon(const std::string& xml)
{
    const auto a = xml.find("<sheetView workbookViewId=\"0\">");
    const auto e = xml.find("</sheetView>");
    return xml.substr(a + 30, e - a - 30);
}

TEST(Arbeitsmappe, FixierteBereiche)
{
    // Makes a row of the given number of header cells, so the cases below differ only in that
    // number.
    auto kopfZeile = [](int zellen) {
        BlattZeile z;
        for (int i = 0; i < zellen; ++i)
            z.zellen.push_back({std::string("k"), Stil::kopf});
        return z;
    };
    const std::string rahmen = R"( activePane="bottomRight" state="frozen"/>)";

    Blatt ohne("A", {10});
    fuegeZeileHinzu(ohne, std::string("x"), Stil::kopf); // one cell only: no header row
    EXPECT_EQ(paneVon(blattXml(ohne)), "");

    Blatt kopf("B", {10});
    leerzeile(kopf);
    // A single header cell does not count as a header row, so this row 2 is passed over. Row 3 is
    // the first with more than one, and row 4 no longer changes the result.
    kopf.zeilen.push_back(kopfZeile(1));
    kopf.zeilen.push_back(kopfZeile(3));
    kopf.zeilen.push_back(kopfZeile(3));
    EXPECT_EQ(paneVon(blattXml(kopf)), R"(<pane xSplit="1" ySplit="3" topLeftCell="B4")" + rahmen);

    Blatt nichtKopfZuerst("C", {10});
    // The first cell has no header style, so the row does not count although its second cell has
    // one.
    nichtKopfZuerst.zeilen.push_back({{{std::string("a")}, {std::string("b"), Stil::kopf}}, 0, false});
    EXPECT_EQ(paneVon(blattXml(nichtKopfZuerst)), "");

    // An explicit setting wins over the header row that was found before. {4, 4} leaves E5 as the
    // first movable cell, and {0, 0} still writes a pane element, starting at A1.
    kopf.fixierung = std::pair{4, 4};
    EXPECT_EQ(paneVon(blattXml(kopf)), R"(<pane xSplit="4" ySplit="4" topLeftCell="E5")" + rahmen);
    kopf.fixierung = std::pair{0, 0};
    EXPECT_EQ(paneVon(blattXml(kopf)), R"(<pane xSplit="0" ySplit="0" topLeftCell="A1")" + rahmen);
}

TEST(Arbeitsmappe, OhneGliederungOhneStufenAttributUndLeereSpalten)
{
    Blatt b("A", {});
    // Hides a column in a sheet that has no widths: the cols element is still written, but empty.
    b.verborgeneSpalten = {0};
    fuegeZeileHinzu(b, 3.0);
    const auto xml = blattXml(b);
    EXPECT_NE(xml.find(R"(<sheetFormatPr defaultRowHeight="15"/><cols></cols>)"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("dataValidations"), std::string::npos);
    EXPECT_EQ(xml.find("conditionalFormatting"), std::string::npos);
}

TEST(Arbeitsmappe, PaketTeileInReihenfolgeUndWortgetreu)
{
    Blatt sichtbar("Kosten", {10});
    fuegeZeileHinzu(sichtbar, 1.0);
    // Differs from the first sheet only in case, which spreadsheet programs treat as the same
    // name. The workbook part below must therefore list it as "kosten (2)".
    Blatt verborgen("kosten", {10});
    verborgen.verborgen = true;
    Blatt drittes("Listen & <Mehr>", {10});
    const auto bytes = schreibeArbeitsmappe({sichtbar, verborgen, drittes}, "Café & \"Bar\"", Waehrung::eur);

    const auto teile = test::lesePaket(bytes);
    const std::vector<std::string> namen = {
        "[Content_Types].xml",        "_rels/.rels",   "docProps/core.xml",        "xl/workbook.xml",
        "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
        "xl/worksheets/sheet3.xml"};
    // Stops here if the count is wrong, since the loop and the checks below index the parts
    // directly. Six fixed parts and three sheets make nine.
    ASSERT_EQ(teile.size(), namen.size());
    for (std::size_t i = 0; i < namen.size(); ++i) {
        EXPECT_EQ(teile[i].name, namen[i]);
        EXPECT_EQ(teile[i].kompression, ZIP_CM_DEFLATE) << namen[i];
        // The upper 16 bits hold the Unix file mode: 0100644 is a regular file that its owner may
        // write and others may read.
        EXPECT_EQ(teile[i].attribute >> 16, 0100644u) << namen[i];
    }
    const std::string dekl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    const std::string ct = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    EXPECT_EQ(
        teile[0].inhalt,
        dekl +
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType=")" +
            ct + R"(sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType=")" + ct +
            R"(styles+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType=")" + ct +
            R"(worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType=")" + ct +
            R"(worksheet+xml"/><Override PartName="/xl/worksheets/sheet3.xml" ContentType=")" + ct +
            R"(worksheet+xml"/><Override PartName="/docProps/core.xml" )"
            R"(ContentType="application/vnd.openxmlformats-package.core-properties+xml"/></Types>)");
    EXPECT_EQ(
        teile[1].inhalt,
        dekl +
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
            R"(</Relationships>)");
    EXPECT_EQ(
        teile[2].inhalt,
        dekl +
            R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
            R"(xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Café &amp; &quot;Bar&quot;</dc:title>)"
            R"(<dc:creator>KWX Zentavo</dc:creator></cp:coreProperties>)");
    // The second sheet needs a raw string with its own delimiter x, because the name ends in a
    // bracket followed by a quote, which would close an ordinary one. The ids rId1 to rId3 must
    // match those in the relationships part that follows.
    EXPECT_EQ(teile[3].inhalt,
              dekl +
                  R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                  R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
                  R"(<sheet name="Kosten" sheetId="1" r:id="rId1"/>)"
                  R"x(<sheet name="kosten (2)" sheetId="2" state="hidden" r:id="rId2"/>)x"
                  R"(<sheet name="Listen &amp; &lt;Mehr&gt;" sheetId="3" r:id="rId3"/>)"
                  R"(</sheets><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>)");
    const std::string ws = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The sheets take the first ids in order, and the styles get the next free one, so with three
    // sheets it is rId4.
    EXPECT_EQ(
        teile[4].inhalt,
        dekl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
            R"(<Relationship Id="rId1" Type=")" + ws + R"(worksheet" Target="worksheets/sheet1.xml"/>)" +
            R"(<Relationship Id="rId2" Type=")" + ws + R"(worksheet" Target="worksheets/sheet2.xml"/>)" +
            R"(<Relationship Id="rId3" Type=")" + ws + R"(worksheet" Target="worksheets/sheet3.xml"/>)" +
            R"(<Relationship Id="rId4" Type=")" + ws + R"(styles" Target="styles.xml"/></Relationships>)");
    EXPECT_EQ(teile[5].inhalt, stylesXml(Waehrung::eur, true));
    EXPECT_EQ(teile[6].inhalt, blattXml(sichtbar));
    EXPECT_EQ(teile[7].inhalt, blattXml(verborgen));

    // Equal input, equal bytes, whether the sheets are handed over (and freed while written) or only read.
    EXPECT_EQ(schreibeArbeitsmappe({sichtbar, verborgen, drittes}, "Café & \"Bar\"", Waehrung::eur), bytes);
    const std::vector<Blatt> gelesen{sichtbar, verborgen, drittes};
    EXPECT_EQ(schreibeArbeitsmappe(gelesen, "Café & \"Bar\"", Waehrung::eur), bytes);
    // A vector passed as const must keep its rows, unlike sheets that are handed over and may be
    // emptied while writing.
    EXPECT_EQ(gelesen[0].zeilen.size(), sichtbar.zeilen.size());
}

// Sheets are made as the archive writes them, each once and in order, with plain (not ZIP64) headers.
TEST(Arbeitsmappe, PaketMachtJedesBlattEinmalBeimSchreiben)
{
    std::vector<std::size_t> aufrufe;
    auto blatt = [&aufrufe](std::size_t i) {
        aufrufe.push_back(i);
        // Each sheet has its own length and letter, so swapped, repeated or shortened content
        // shows up in the comparison.
        return std::string(200000 + i, static_cast<char>('a' + i));
    };
    const std::string bytes = packeMappe("T", "<workbook/>", "<styleSheet/>", 3, blatt);
    // Has to be checked before the loop below, which calls blatt itself and so adds further
    // entries to the list.
    EXPECT_EQ(aufrufe, (std::vector<std::size_t>{0, 1, 2}));
    const auto teile = test::lesePaket(bytes);
    ASSERT_EQ(teile.size(), 9u);
    EXPECT_EQ(teile[3].inhalt, "<workbook/>");
    EXPECT_EQ(teile[5].inhalt, "<styleSheet/>");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(teile[6 + i].inhalt, blatt(i)) << i;
    // Version needed to extract: 2.0; a part of unknown size would get ZIP64 headers (4.5).
    ASSERT_GE(bytes.size(), 6u);
    // A local file header starts with four signature bytes, and the needed version follows at
    // offset 4 as ten times its number, so 2.0 is stored as 20.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 20);

    // What a sheet throws reaches the caller as it is.
    EXPECT_THROW(
        {
            try {
                packeMappe("T", "<workbook/>", "<styleSheet/>", 2, [](std::size_t i) -> std::string {
                    // Fails only at the second sheet, when the archive has already been started
                    // and the first sheet was made.
                    if (i == 1) throw std::invalid_argument("Blatt 2");
                    return "<worksheet/>";
                });
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Blatt 2");
                // Thrown on so that EXPECT_THROW also sees the type, after the inner handler has
                // compared the text.
                throw;
            }
        },
        std::invalid_argument);
}

} // namespace
} // namespace kwx
