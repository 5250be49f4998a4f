/*
 * Turns finished check sheets into the bytes of an .xlsx package. The workbook part and the styles
 * part are built here as XML strings; packeMappe receives them along with a callback that writes
 * the sheet part for a given index. Both public overloads take this path and differ only in the
 * callback: the one for an rvalue vector also frees each sheet after writing it. A cell carries
 * only the number of its style, so the order of the cell formats here has to follow PruefStil.
 */
#include "checkbook/pruef_paket.h"

#include "workbooks/arbeitsmappe.h"

#include <functional>
#include <string>

namespace kwx::pruef {

namespace {

const char* const haupt = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const beziehungen = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The result is already escaped for an XML attribute. The symbol sits in the number format as
// quoted literal text, so a double quote inside it is dropped, because it would end that literal
// early.
std::string betragsFormat(const std::string& symbol)
{
    std::string s;
    for (char ch : symbol) {
        if (ch == '&')
            s += "&amp;";
        else if (ch == '<')
            s += "&lt;";
        else if (ch != '"')
            s += ch;
    }
    const std::string q = "&quot;" + s + "&quot;";
    // The three sections are for positive, negative and zero amounts: negatives turn red and zero
    // shows as a dash. The backslash makes the space before the symbol a literal character.
    return "#,##0.00\\ " + q + ";[Red]-#,##0.00\\ " + q + ";&quot;-&quot;";
}

} // namespace

std::string maskiereXmlWert(const std::string& text)
{
    return xmlMaskiert(text);
}

// Only the reference is escaped. The name goes in as it is, so it must be free of characters that
// are special in XML.
std::string definierterNameXml(const std::string& name, const std::string& bezug)
{
    return "<definedName name=\"" + name + "\">" + maskiereXmlWert(bezug) + "</definedName>";
}

// Fonts, fills, borders and cell formats are addressed by their position in their list. Inserting
// an entry in the middle shifts all later ids, and each count attribute is a literal that must be
// changed along with its list.
std::string pruefmappenStile(const std::string& waehrungsSymbol)
{
    std::string x(xmlDeklaration);
    x += std::string("<styleSheet xmlns=\"") + haupt + "\">";
    // Number format ids below 164 are reserved for built-in formats, so the two custom ones take
    // 164 and 165.
    x += "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"" + betragsFormat(waehrungsSymbol) +
         "\"/><numFmt numFmtId=\"165\" formatCode=\"0.######;-0.######;&quot;-&quot;\"/></numFmts>";
    const char* const fonts[] = {"<sz val=\"11\"/>",
                                 "<b/><sz val=\"14\"/><color rgb=\"FF17406D\"/>",
                                 "<b/><sz val=\"11\"/><color rgb=\"FF17406D\"/>",
                                 "<sz val=\"10\"/><color rgb=\"FF5A6B78\"/>",
                                 "<b/><sz val=\"11\"/>",
                                 "<b/><sz val=\"11\"/><color rgb=\"FFC0392B\"/>"};
    x += "<fonts count=\"6\">";
    for (const char* f : fonts)
        x += std::string("<font>") + f + "<name val=\"Calibri\"/><family val=\"2\"/></font>";
    // Spreadsheet programs treat fills 0 and 1 as fixed, none and gray125. The three colours of
    // the loop below therefore get the ids 2, 3 and 4.
    x += "</fonts><fills count=\"5\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill>";
    for (const char* farbe : {"FFDBEFF9", "FFE6F7F3", "FFFFF4C2"})
        x += std::string("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"") + farbe +
             "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    x += "</fills><borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border><left/><right/><top style=\"thin\"><color rgb=\"FFD5E3EE\"/></top><bottom/><diagonal/>"
         "</border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs>";
    // One cell format: four positions or ids, then flags that say which of them the format
    // applies, and whether it aligns to the right.
    struct Xf
    {
        int numFmt, font, fill, border;
        bool zahl, schrift, fuellung, rahmen, ausrichtung;
    };
    // Entry i belongs to the PruefStil with value i. For example betrag is 3 and finds {164, 0, 0,
    // 0}, the currency format with the default font. A new style goes to the end of both lists,
    // and the count of 14 below grows with it.
    const Xf xfs[] = {
        {0, 0, 0, 0, false, false, false, false, false}, {0, 1, 0, 0, false, true, false, false, false},
        {0, 2, 2, 0, false, true, true, false, true},    {164, 0, 0, 0, true, false, false, false, false},
        {164, 4, 0, 1, true, true, false, true, false},  {164, 0, 4, 0, true, false, true, false, false},
        {165, 0, 4, 0, true, false, true, false, false}, {0, 3, 0, 0, false, true, false, false, false},
        {0, 2, 0, 0, false, true, false, false, false},  {0, 4, 3, 0, false, true, true, false, false},
        {0, 5, 0, 0, false, true, false, false, false},  {165, 0, 0, 0, true, false, false, false, false},
        {164, 4, 3, 1, true, true, true, true, false},   {0, 2, 2, 0, false, true, true, false, false}};
    x += "<cellXfs count=\"14\">";
    for (const Xf& f : xfs) {
        x += "<xf numFmtId=\"" + std::to_string(f.numFmt) + "\" fontId=\"" + std::to_string(f.font) +
             "\" fillId=\"" + std::to_string(f.fill) + "\" borderId=\"" + std::to_string(f.border) +
             "\" xfId=\"0\"";
        if (f.zahl) x += " applyNumberFormat=\"1\"";
        if (f.schrift) x += " applyFont=\"1\"";
        if (f.fuellung) x += " applyFill=\"1\"";
        if (f.rahmen) x += " applyBorder=\"1\"";
        // Alignment is a child element, so this form needs a closing tag while the others close
        // themselves.
        if (f.ausrichtung)
            x += " applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>";
        else
            x += "/>";
    }
    // Conditional formats refer to the dxf entries by position: 0 is the red one, 1 the green one.
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
         "builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"2\"><dxf><font><b/><color rgb=\"FFC0392B\"/></font><fill><patternFill>"
         "<bgColor rgb=\"FFFDE2E0\"/></patternFill></fill></dxf><dxf><font><b/><color "
         "rgb=\"FF1E7B5A\"/></font>"
         "<fill><patternFill><bgColor rgb=\"FFE6F7F3\"/></patternFill></fill></dxf></dxfs></styleSheet>";
    return x;
}

namespace {

std::string pruefmappenPaket(const std::vector<std::unique_ptr<PruefBlatt>>& blaetter,
                             const DefinierteNamen& definierteNamen, const std::string& titel,
                             const std::string& waehrungsSymbol,
                             const std::function<void(std::size_t, TeilAusgabe&)>& schreibeBlatt)
{
    const std::size_t n = blaetter.size();
    std::string mappe(xmlDeklaration);
    mappe += std::string("<workbook xmlns=\"") + haupt + "\" xmlns:r=\"" + beziehungen + "\"><sheets>";
    // The tabs follow the order of the vector, with ids from 1. The names are read here, before
    // packeMappe starts, so the callback may free the sheets later.
    for (std::size_t i = 0; i < n; ++i)
        mappe += "<sheet name=\"" + maskiereXmlWert(blaetter[i]->name) + "\" sheetId=\"" +
                 std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    mappe += "</sheets><definedNames>";
    for (const auto& [name, bezug] : definierteNamen)
        mappe += definierterNameXml(name, bezug);
    // Formula cells are stored without a result, so the workbook asks for a full calculation when
    // it is opened.
    mappe += "</definedNames><calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/></workbook>";
    // One sheet after the other: a large plan's revenue sheet alone is most of the package, and making
    // the others beside it would only hold more at once.
    return packeMappe(maskiereXmlWert(titel), std::move(mappe), pruefmappenStile(waehrungsSymbol), n,
                      schreibeBlatt, false);
}

} // namespace

std::string schreibePruefmappenPaket(const std::vector<std::unique_ptr<PruefBlatt>>& blaetter,
                                     const DefinierteNamen& definierteNamen, const std::string& titel,
                                     const std::string& waehrungsSymbol)
{
    return pruefmappenPaket(
        blaetter, definierteNamen, titel, waehrungsSymbol,
        [&blaetter](std::size_t i, TeilAusgabe& aus) { schreibePruefBlattXml(*blaetter[i], aus); });
}

// The vector keeps its length but its entries end up null. Plain pointers to the sheets, such as
// those in PruefmappenBau, must not be used after the call.
std::string schreibePruefmappenPaket(std::vector<std::unique_ptr<PruefBlatt>>&& blaetter,
                                     const DefinierteNamen& definierteNamen, const std::string& titel,
                                     const std::string& waehrungsSymbol)
{
    // Each sheet is dropped once its part is made: nothing reads it after that.
    return pruefmappenPaket(blaetter, definierteNamen, titel, waehrungsSymbol,
                            [&blaetter](std::size_t i, TeilAusgabe& aus) {
                                schreibePruefBlattXml(*blaetter[i], aus);
                                // This relies on each index being written once; a second request
                                // would dereference null.
                                blaetter[i].reset();
                            });
}

} // namespace kwx::pruef
