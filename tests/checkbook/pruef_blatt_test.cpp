// Worksheet XML, package and styles of the check workbook.

#include "checkbook/pruef_blatt.h"
#include "checkbook/pruef_paket.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kwx::pruef {
namespace {

// The text of one part of a package.
std::string teil(const std::string& paket, const std::string& name)
{
    zip_error_t fehler;
    // The 0 leaves the buffer with the caller: libzip reads `paket` in place and doesn't free it,
    // so the string must outlive the archive.
    zip_source_t* quelle = zip_source_buffer_create(paket.data(), paket.size(), 0, &fehler);
    zip_t* archiv = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
    if (!archiv) return {};
    std::string inhalt;
    zip_stat_t info;
    // A name that isn't in the package leaves `inhalt` empty, so a search in it finds nothing and
    // the caller's check fails.
    if (zip_stat(archiv, name.c_str(), 0, &info) == 0) {
        zip_file_t* datei = zip_fopen(archiv, name.c_str(), 0);
        inhalt.resize(info.size);
        zip_fread(datei, inhalt.data(), info.size);
        zip_fclose(datei);
    }
    // Closing also releases `quelle`, which the archive took over when it was opened.
    zip_close(archiv);
    return inhalt;
}

TEST(PruefBlatt, Zahlen)
{
    // 0.1 + 0.2 keeps 17 digits so that reading the text gives the same double. 42 has no
    // fraction, yet 1e15 carries ".0"; 1e-7 is written out, while 1e21 uses an exponent. NaN and
    // infinity have no numeric form in a cell and become 0.
    const struct
    {
        double wert;
        const char* text;
    } faelle[] = {{0.1 + 0.2, "0.30000000000000004"},
                  {1e15, "1000000000000000.0"},
                  {42.0, "42"},
                  {-5, "-5"},
                  {1234.56, "1234.56"},
                  {0.19, "0.19"},
                  {1e-7, "0.0000001"},
                  {1e21, "1e+21"},
                  {std::nan(""), "0"},
                  {std::numeric_limits<double>::infinity(), "0"}};
    for (const auto& f : faelle)
        EXPECT_EQ(zahlAlsXmlWert(f.wert), f.text) << f.text;
}

TEST(PruefBlatt, ZeilenUndSpaltenSortiertSpaltenbreitenBisZurLetztenSpalte)
{
    // Rows count from 1 and columns from 0, so (5, 3) is D5. The cells are set out of order, row 5
    // before row 2 and D before B, to show that the XML is sorted regardless.
    PruefBlatt b("T");
    setzeWert(b, 5, 3, 1.0);
    setzeWert(b, 2, 0, 2.0);
    setzeWert(b, 5, 1, 3.0);
    setzeWert(b, 5, 1, 4.0); // replaces
    // D is the last used column, so the width 30 for index 4 (E) must not appear. C and D have no
    // entry and get 12.5. In the XML, min and max count from 1.
    b.spaltenBreiten = {{0, 44}, {1, 14}, {4, 30}};
    const std::string xml = pruefBlattXml(b);
    EXPECT_LT(xml.find("<row r=\"2\">"), xml.find("<row r=\"5\">"));
    EXPECT_NE(xml.find("<row r=\"5\"><c r=\"B5\" s=\"0\"><v>4</v></c><c r=\"D5\""), std::string::npos);
    EXPECT_NE(
        xml.find(
            "<cols><col min=\"1\" max=\"1\" width=\"44.0\" customWidth=\"1\"/><col min=\"2\" max=\"2\" "
            "width=\"14.0\" customWidth=\"1\"/><col min=\"3\" max=\"3\" width=\"12.5\" customWidth=\"1\"/>"
            "<col min=\"4\" max=\"4\" width=\"12.5\" customWidth=\"1\"/></cols>"),
        std::string::npos);
    EXPECT_EQ(xml.find("sheetPr"), std::string::npos);
    EXPECT_EQ(xml.find("<pane"), std::string::npos); // never frozen

    // Only C1 is filled: the column elements still start at A and end at the last used column, the
    // third.
    PruefBlatt drei("T");
    setzeWert(drei, 1, 2, 1.0);
    EXPECT_NE(pruefBlattXml(drei).find("<cols><col min=\"1\""), std::string::npos);
    EXPECT_NE(pruefBlattXml(drei).find("min=\"3\""), std::string::npos);
    EXPECT_EQ(pruefBlattXml(drei).find("min=\"4\""), std::string::npos);
}

TEST(PruefBlatt, Fixierung)
{
    // topLeftCell is the first cell that still scrolls: 3 rows and 3 columns give D4, 4 rows and 1
    // column give B5. Zero columns leave xSplit out, but zero rows still write ySplit="0".
    const struct
    {
        int zeilen, spalten;
        const char* pane;
    } faelle[] = {
        {3, 3, "<pane xSplit=\"3\" ySplit=\"3\" topLeftCell=\"D4\""},
        {4, 1, "<pane xSplit=\"1\" ySplit=\"4\" topLeftCell=\"B5\""},
        {3, 0, "<pane ySplit=\"3\" topLeftCell=\"A4\""},
        {0, 0, "<pane ySplit=\"0\" topLeftCell=\"A1\" activePane=\"bottomRight\" state=\"frozen\"/>"}};
    for (const auto& f : faelle) {
        PruefBlatt b("T");
        // A call with 0 still counts as freezing: the last case gets a pane, whereas a sheet
        // without these calls has none.
        fixiereZeilen(b, f.zeilen);
        fixiereSpalten(b, f.spalten);
        EXPECT_NE(pruefBlattXml(b).find(f.pane), std::string::npos) << f.pane;
    }
}

TEST(PruefBlatt, Zellarten)
{
    PruefBlatt b("T");
    // With no style named, a formula gets index 3 and a value index 0. The formula cell holds no
    // result, only its text.
    setzeFormel(b, 1, 0, "A2+1");
    // A formula that yields text needs t="str"; its quotes and ampersand are escaped inside the f
    // element.
    setzeTextFormel(b, 1, 1, "\"Ergebnis des Abgleichs: \"&Abgleich!B4", PruefStil::gruppe);
    setzeWert(b, 1, 2, std::string("a<b"));
    // An empty value still writes the cell, without content, because the style has to show.
    setzeWert(b, 1, 3, PruefWert(), PruefStil::eingabe);
    // The hex escape ends before y only because y is no hex digit; a letter from a to f there
    // would be read as part of the character code.
    setzeWert(b, 1, 4, std::string("x\x01y\tz"));
    const std::string xml = pruefBlattXml(b);
    EXPECT_NE(xml.find("<c r=\"A1\" s=\"3\"><f>A2+1</f></c>"), std::string::npos);
    EXPECT_NE(
        xml.find(
            "<c r=\"B1\" s=\"8\" t=\"str\"><f>&quot;Ergebnis des Abgleichs: &quot;&amp;Abgleich!B4</f></c>"),
        std::string::npos);
    EXPECT_NE(
        xml.find("<c r=\"C1\" s=\"0\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a&lt;b</t></is></c>"),
        std::string::npos);
    EXPECT_NE(xml.find("<c r=\"D1\" s=\"5\"/>"), std::string::npos);
    // XML 1.0 forbids the control character; tab stays.
    EXPECT_NE(xml.find(">xy\tz<"), std::string::npos);
}

TEST(PruefBlatt, ZellenUeberschreibenLesenUndFormelnAendern)
{
    PruefBlatt b("T");
    // A cell overwritten with each kind keeps only the last.
    setzeWert(b, 2, 5, std::string("Text"));
    // The default style is replaced along with the text, so both value and style are read back.
    setzeWert(b, 2, 5, 1.5, PruefStil::zahl);
    EXPECT_EQ(std::get<double>(liesZelle(b, 2, 5)->wert), 1.5);
    EXPECT_EQ(liesZelle(b, 2, 5)->stil, PruefStil::zahl);
    setzeFormel(b, 2, 5, "X§1+X§22");
    EXPECT_EQ(liesZelle(b, 2, 5)->formel, "X§1+X§22");
    // Setting a formula clears the old 1.5; a cell doesn't hold a value and a formula together.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(liesZelle(b, 2, 5)->wert));
    setzeWert(b, 2, 1, -0.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the number was stored unchanged.
    EXPECT_TRUE(std::signbit(std::get<double>(liesZelle(b, 2, 1)->wert)));
    // Gaps, other rows and negative columns hold no cell.
    EXPECT_FALSE(liesZelle(b, 2, 3));
    EXPECT_FALSE(liesZelle(b, 2, 6));
    EXPECT_FALSE(liesZelle(b, 3, 0));
    EXPECT_FALSE(liesZelle(b, 2, -1));
    // The result is the highest column index in use, not the number of cells: row 2 holds only B
    // and F and gives 5. A row without cells gives -1.
    EXPECT_EQ(letzteSpalte(b, 2), 5);
    EXPECT_EQ(letzteSpalte(b, 3), -1);

    // A text longer than a block of the sheet's texts, and texts after it.
    const std::string lang(3 << 20, 'x');
    setzeWert(b, 4, 0, lang);
    setzeWert(b, 4, 1, std::string("danach"));
    setzeFormel(b, 4, 2, "X§7");
    EXPECT_TRUE(std::get<std::string>(liesZelle(b, 4, 0)->wert) == lang); // no 3 MB in a failure
    EXPECT_EQ(std::get<std::string>(liesZelle(b, 4, 1)->wert), "danach");

    // Formulas get longer and shorter in place of the old ones; other cells stay.
    aendereFormeln(b, [](int spalte, std::string& f) {
        // The callback gets the column and the formula text, which it changes in place. Two cells
        // hold formulas here: F2 takes the long text, C4 shrinks to "1". The text in B4 is checked
        // afterwards because it lies next to a changed formula.
        if (spalte == 5)
            f = "INDEX(Jahreswerte!$D$1:$Q$1,1)+INDEX(Jahreswerte!$D$22:$Q$22,1)";
        else
            f = "1";
    });
    EXPECT_EQ(liesZelle(b, 2, 5)->formel, "INDEX(Jahreswerte!$D$1:$Q$1,1)+INDEX(Jahreswerte!$D$22:$Q$22,1)");
    EXPECT_EQ(liesZelle(b, 4, 2)->formel, "1");
    EXPECT_EQ(std::get<std::string>(liesZelle(b, 4, 1)->wert), "danach");

    // Cells are visited row by row and from left to right, whatever the order of setting: B2 was
    // set after F2 but comes first. Gaps are skipped, and F2 appears once although it was written
    // three times.
    std::vector<std::string> zellen;
    fuerJedeZelle(b, [&](int r, int s, const PruefZelle&) {
        zellen.push_back(spaltenBuchstabe(s) + std::to_string(r));
    });
    EXPECT_EQ(zellen, (std::vector<std::string>{"B2", "F2", "A4", "B4", "C4"}));
}

TEST(PruefBlatt, SpaltenBuchstaben)
{
    // The letters count in base 26 without a zero digit, so AA follows Z. For 170: 170 = 6 × 26 +
    // 14, index 14 is O, and 6 − 1 = 5 is F, giving FO. A negative index gives an empty text.
    EXPECT_EQ(spaltenBuchstabe(0), "A");
    EXPECT_EQ(spaltenBuchstabe(3), "D");
    EXPECT_EQ(spaltenBuchstabe(25), "Z");
    EXPECT_EQ(spaltenBuchstabe(26), "AA");
    EXPECT_EQ(spaltenBuchstabe(170), "FO");
    EXPECT_EQ(spaltenBuchstabe(-1), "");
}

TEST(PruefPaket, MaskierungUndNamen)
{
    EXPECT_EQ(maskiereXmlWert("A&B<\"x\">"), "A&amp;B&lt;&quot;x&quot;&gt;");
    // The length 10 is passed because the text contains a zero byte, at which a plain literal
    // would end. The last three bytes encode U+FFFE, which XML 1.0 forbids like the control
    // characters; carriage return and line feed stay.
    EXPECT_EQ(maskiereXmlWert(std::string("a\x00\x0b\x1f\r\nb\xef\xbf\xbe", 10)), "a\r\nb");
    EXPECT_EQ(maskiereXmlWert("Müller"), "Müller");
    EXPECT_EQ(definierterNameXml("Startjahr", "Eingaben!$B$4"),
              "<definedName name=\"Startjahr\">Eingaben!$B$4</definedName>");
}

TEST(PruefPaket, Teile)
{
    std::vector<std::unique_ptr<PruefBlatt>> blaetter;
    // Equal names don't merge the sheets: each gets its own part, sheetId and relationship id by
    // position.
    blaetter.push_back(std::make_unique<PruefBlatt>("A&B"));
    blaetter.push_back(std::make_unique<PruefBlatt>("A&B"));
    setzeWert(*blaetter[0], 1, 0, 0.0, PruefStil::betrag);
    const std::string ohneNamen = schreibePruefmappenPaket(blaetter, {}, "Prüfmappe Müller & Söhne", "€");
    const std::string mappe = teil(ohneNamen, "xl/workbook.xml");
    // The element is written even without names. fullCalcOnLoad makes the spreadsheet program
    // calculate on opening, which matters because formula cells are written without results.
    EXPECT_NE(mappe.find("<definedNames></definedNames><calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"),
              std::string::npos);
    EXPECT_NE(
        mappe.find(
            "<sheet name=\"A&amp;B\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"A&amp;B\" sheetId=\"2\""),
        std::string::npos);
    EXPECT_NE(teil(ohneNamen, "docProps/core.xml").find("<dc:title>Prüfmappe Müller &amp; Söhne</dc:title>"),
              std::string::npos);
    // The sheets take rId1 and rId2, so the styles get the next number; it moves with the number
    // of sheets.
    EXPECT_NE(teil(ohneNamen, "xl/_rels/workbook.xml.rels")
                  .find("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/relationships/styles\""),
              std::string::npos);
    EXPECT_NE(teil(ohneNamen, "[Content_Types].xml").find("/xl/worksheets/sheet2.xml"), std::string::npos);
    // A zero is written as a value, not left out as an empty cell.
    EXPECT_NE(teil(ohneNamen, "xl/worksheets/sheet1.xml").find("<c r=\"A1\" s=\"3\"><v>0</v></c>"),
              std::string::npos);

    // The names keep the order given, Startjahr before Monate12; they are not sorted.
    const std::string mitNamen = schreibePruefmappenPaket(
        blaetter, {{"Startjahr", "Eingaben!$B$4"}, {"Monate12", "Eingaben!$B$29:$M$29"}}, "T", "€");
    EXPECT_NE(
        teil(mitNamen, "xl/workbook.xml")
            .find("<definedNames><definedName name=\"Startjahr\">Eingaben!$B$4</definedName><definedName "
                  "name=\"Monate12\">Eingaben!$B$29:$M$29</definedName></definedNames>"),
        std::string::npos);
    // rfind with position 0 matches only at the very start, as an XML declaration allows nothing
    // before it. The trailing "<" also demands that the root element follows without a line break.
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "xl/workbook.xml",
                             "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml"})
        EXPECT_EQ(
            teil(mitNamen, name).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><", 0),
            0u)
            << name;
}

// Handed over whole, the sheets are freed as their parts are written; the bytes stay the same.
TEST(PruefPaket, UebergebeneBlaetterWerdenBeimSchreibenFreigegeben)
{
    std::vector<std::unique_ptr<PruefBlatt>> blaetter;
    for (const char* name : {"Eingaben", "Umsatz"}) {
        blaetter.push_back(std::make_unique<PruefBlatt>(name));
        setzeFormel(*blaetter.back(), 2, 1, "SUM(A1:A3)");
    }
    const DefinierteNamen namen = {{"Startjahr", "Eingaben!$B$4"}};
    // Passed as an lvalue, the sheets survive the call, so the same vector can be written a second
    // time.
    const std::string behalten = schreibePruefmappenPaket(blaetter, namen, "T", "€");
    ASSERT_NE(blaetter[1], nullptr);
    EXPECT_EQ(schreibePruefmappenPaket(std::move(blaetter), namen, "T", "€"), behalten);
    // The vector is read after the move on purpose: the call empties the pointers one by one but
    // keeps their number. The size is asserted first because the next lines index into it.
    ASSERT_EQ(blaetter.size(), 2u);
    EXPECT_EQ(blaetter[0], nullptr);
    EXPECT_EQ(blaetter[1], nullptr);
}

TEST(PruefPaket, Stile)
{
    // The amount format has three sections: positive, negative in red with a minus sign, and zero
    // shown as a dash. The number format below shows up to six decimals and the same dash.
    const std::string euro = pruefmappenStile("€");
    EXPECT_NE(euro.find("<numFmt numFmtId=\"164\" formatCode=\"#,##0.00\\ &quot;€&quot;;[Red]-#,##0.00\\ "
                        "&quot;€&quot;;&quot;-&quot;\"/>"),
              std::string::npos);
    EXPECT_NE(euro.find("<numFmt numFmtId=\"165\" formatCode=\"0.######;-0.######;&quot;-&quot;\"/>"),
              std::string::npos);
    // A double quote inside the symbol is dropped, "&" and "<" escaped, ">" kept.
    EXPECT_NE(pruefmappenStile("a\"&<>").find("&quot;a&amp;&lt;>&quot;"), std::string::npos);

    // A cell's s attribute is a position in this list, so a style inserted in the middle shifts
    // the index of those after it.
    EXPECT_NE(euro.find("<cellXfs count=\"14\">"), std::string::npos);
    // ergebnis (index 12): amount, bold, light green, thin top line; kopf right-aligned; eingabe yellow.
    EXPECT_NE(
        euro.find("<xf numFmtId=\"164\" fontId=\"4\" fillId=\"3\" borderId=\"1\" xfId=\"0\" "
                  "applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"/>"
                  "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
                  "applyFill=\"1\"/></cellXfs>"),
        std::string::npos);
    EXPECT_NE(
        euro.find("<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
                  "applyFill=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"),
        std::string::npos);
    // These differential formats are also addressed by position, so their order matters as well as
    // their number.
    EXPECT_NE(euro.find("<dxfs count=\"2\">"), std::string::npos);
    EXPECT_NE(euro.find("<fgColor rgb=\"FFFFF4C2\"/>"), std::string::npos);
}

} // namespace
} // namespace kwx::pruef
