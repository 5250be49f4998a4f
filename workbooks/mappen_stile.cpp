/*
 * Builds the styles part of a workbook as one XML text. A Stil index picks an entry of
 * zellFormate, whose own numbers pick a font, fill and border by position and a number format by
 * id. stylesXml writes these lists in the order the file format prescribes and inserts the amount
 * format that betragsFormat derives from currency, cents and language. Reordering a list, or
 * changing its length without adjusting the numbers and count attributes, gives cells a wrong look
 * or an invalid file.
 */
#include "workbooks/mappen_stile.h"

#include "core/sprache.h"
#include "workbooks/arbeitsmappe.h"

#include <array>
#include <string_view>

namespace kwx {

namespace {

// The search resumes at the erased position, so a code that moves up into the gap is found too.
// For example, #,##0;[Red]-#,##0 becomes #,##0;-#,##0.
std::string ohneRot(std::string code)
{
    constexpr std::string_view rot = "[Red]";
    for (auto pos = code.find(rot); pos != std::string::npos; pos = code.find(rot, pos))
        code.erase(pos, rot.size());
    return code;
}

// One cell style, expressed as references into the lists of stylesXml. A new Stil needs an entry
// at its index in zellFormate and a higher stilAnzahl.
struct Xf
{
    // numFmt is an id: 164 to 167 are defined in stylesXml, the lower ones are built into the file
    // format. The other three are positions counted from 0.
    int numFmt, font, fill, border;
    // These become the apply attributes, which tell the reading program to use the number or child
    // element given in the same entry.
    bool zahlFormat, schrift, fuellung, rahmen, ausrichtung, schutz;
    std::string_view kind;
};

// Cells count as locked once a sheet is protected, so input cells need this element to stay
// editable.
constexpr std::string_view entsperrt = "<protection locked=\"0\"/>";

// One entry per Stil member, in index order.
constexpr std::array<Xf, stilAnzahl> zellFormate = {{
    {0, 0, 0, 0, false, false, false, false, false, false, ""},
    {0, 1, 0, 0, false, true, false, false, false, false, ""},
    {0, 2, 2, 0, false, true, true, false, true, false, "<alignment horizontal=\"right\"/>"},
    {164, 0, 0, 0, true, false, false, false, false, false, ""},
    {164, 4, 0, 1, true, true, false, true, false, false, ""},
    {164, 4, 3, 1, true, true, true, true, false, false, ""},
    {0, 2, 0, 0, false, true, false, false, false, false, ""},
    {165, 0, 0, 0, true, false, false, false, false, false, ""},
    {0, 3, 0, 0, false, true, false, false, false, false, ""},
    {166, 0, 0, 0, true, false, false, false, false, false, ""},
    {0, 3, 0, 0, false, true, false, false, true, false, "<alignment indent=\"1\"/>"},
    {164, 3, 0, 0, true, true, false, false, false, false, ""},
    {164, 0, 4, 0, true, false, true, false, false, true, entsperrt},
    {1, 0, 4, 0, true, false, true, false, false, true, entsperrt},
    {165, 0, 4, 0, true, false, true, false, false, true, entsperrt},
    {0, 2, 2, 0, false, true, true, false, false, false, ""},
    {167, 0, 0, 0, true, false, false, false, false, false, ""},
    {167, 4, 0, 1, true, true, false, true, false, false, ""},
    {49, 0, 4, 0, true, false, true, false, false, true, entsperrt},
    {166, 0, 4, 0, true, false, true, false, false, true, entsperrt},
    {0, 3, 5, 0, false, true, true, false, false, false, ""},
    {9, 0, 0, 0, true, false, false, false, false, false, ""},
}};

} // namespace

std::string betragsFormat(Waehrung waehrung, bool mitCent)
{
    const std::string q = "&quot;" + xmlMaskiert(waehrungsSymbol(waehrung)) + "&quot;";
    const std::string z = mitCent ? "#,##0.00" : "#,##0";
    const std::string p = aktuelleSprache() == Sprache::en ? q + z : z + "\\ " + q;
    return p + ";[Red]-" + p + ";&quot;-&quot;";
}

std::string stylesXml(Waehrung waehrung, bool mitCent)
{
    const std::string betrag = betragsFormat(waehrung, mitCent);
    std::string x;
    x.reserve(6000);
    x += xmlDeklaration;
    x += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

    x += "<numFmts count=\"4\">";
    // Format 167 is the amount format without red, used for deviations, where a negative number
    // can be good news, as with costs below plan.
    const std::pair<int, std::string> formate[] = {{164, betrag},
                                                   {167, ohneRot(betrag)},
                                                   {165, "0.0%;-0.0%;&quot;-&quot;"},
                                                   {166, "#,##0.00;-#,##0.00;&quot;-&quot;"}};
    for (const auto& [id, code] : formate)
        x += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
    x += "</numFmts>";

    // Positions follow this order from 0, so font 3 is the small grey one of notes and detail
    // rows. A new font goes at the end and raises the count.
    x += "<fonts count=\"5\">";
    for (std::string_view f : {"<sz val=\"11\"/>", "<b/><sz val=\"14\"/><color rgb=\"FF17406D\"/>",
                               "<b/><sz val=\"11\"/><color rgb=\"FF17406D\"/>",
                               "<sz val=\"10\"/><color rgb=\"FF5A6B78\"/>", "<b/><sz val=\"11\"/>"}) {
        x += "<font>";
        x += f;
        x += "<name val=\"Calibri\"/><family val=\"2\"/></font>";
    }
    x += "</fonts>";

    // The first two fills are reserved by the file format, so the colours below start at position
    // 2.
    x += "<fills count=\"6\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill>";
    for (std::string_view farbe : {"FFDBEFF9", "FFE6F7F3", "FFFFF2CC", "FFE4E7EB"}) {
        x += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
        x += farbe;
        x += "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
    }
    x += "</fills>";

    x += "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border><left/><right/><top style=\"thin\"><color rgb=\"FFD5E3EE\"/></top><bottom/><diagonal/>"
         "</border></borders>";
    // The single base format that xfId 0 in the entries below points to.
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs>";

    x += "<cellXfs count=\"" + std::to_string(stilAnzahl) + "\">";
    for (const auto& f : zellFormate) {
        x += "<xf numFmtId=\"" + std::to_string(f.numFmt) + "\" fontId=\"" + std::to_string(f.font) +
             "\" fillId=\"" + std::to_string(f.fill) + "\" borderId=\"" + std::to_string(f.border) +
             "\" xfId=\"0\"";
        if (f.zahlFormat) x += " applyNumberFormat=\"1\"";
        if (f.schrift) x += " applyFont=\"1\"";
        if (f.fuellung) x += " applyFill=\"1\"";
        if (f.rahmen) x += " applyBorder=\"1\"";
        if (f.ausrichtung) x += " applyAlignment=\"1\"";
        if (f.schutz) x += " applyProtection=\"1\"";
        if (f.kind.empty()) {
            x += "/>";
        } else {
            x += ">";
            x += f.kind;
            x += "</xf>";
        }
    }
    x += "</cellXfs>";

    x += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    // The order must match dxfRot, dxfGruen and dxfGrau. Solid fills take their colour from
    // bgColor here, unlike the cell fills above, which use fgColor.
    x += "<dxfs count=\"3\">"
         "<dxf><font><b/><color rgb=\"FF9C0006\"/></font><fill><patternFill><bgColor rgb=\"FFFFC7CE\"/>"
         "</patternFill></fill></dxf>"
         "<dxf><font><color rgb=\"FF006100\"/></font><fill><patternFill><bgColor rgb=\"FFC6EFCE\"/>"
         "</patternFill></fill></dxf>"
         "<dxf><font><color rgb=\"FF9AA3AD\"/></font><fill><patternFill><bgColor rgb=\"FFE4E7EB\"/>"
         "</patternFill></fill></dxf>"
         "</dxfs>";
    x += "</styleSheet>";
    return x;
}

} // namespace kwx
