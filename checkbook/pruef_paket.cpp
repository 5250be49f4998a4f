#include "checkbook/pruef_paket.h"

#include <zip.h>

#include <stdexcept>
#include <string>

namespace kwx::pruef {

namespace {

const char* const kopfzeile = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
const char* const haupt = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const beziehungen = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Length of a UTF-8 sequence that starts with `b`; 1 for a stray byte (kept as it is).
bool verboten(const std::string& t, std::size_t i, std::size_t& laenge)
{
    const auto b = static_cast<unsigned char>(t[i]);
    laenge = 1;
    if (b < 0x20) return b != '\t' && b != '\n' && b != '\r';
    // U+FFFE and U+FFFF are no XML characters either.
    if (b == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(t[i + 2]) == 0xBE || static_cast<unsigned char>(t[i + 2]) == 0xBF)) {
        laenge = 3;
        return true;
    }
    return false;
}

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
    return "#,##0.00\\ " + q + ";[Red]-#,##0.00\\ " + q + ";&quot;-&quot;";
}

struct Eintrag
{
    std::string name;
    std::string inhalt;
};

std::string packe(const std::vector<Eintrag>& eintraege)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    if (!quelle) throw std::runtime_error("ZIP-Puffer konnte nicht angelegt werden");
    zip_t* archiv = zip_open_from_source(quelle, ZIP_TRUNCATE, &fehler);
    if (!archiv) {
        zip_source_free(quelle);
        throw std::runtime_error("ZIP-Archiv konnte nicht angelegt werden");
    }
    zip_source_keep(quelle);
    auto scheitere = [&](const char* was) {
        zip_discard(archiv);
        zip_source_free(quelle);
        throw std::runtime_error(was);
    };
    for (const Eintrag& e : eintraege) {
        zip_source_t* teil = zip_source_buffer(archiv, e.inhalt.data(), e.inhalt.size(), 0);
        if (!teil) scheitere("ZIP-Eintrag konnte nicht angelegt werden");
        const zip_int64_t index = zip_file_add(archiv, e.name.c_str(), teil, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(teil);
            scheitere("ZIP-Eintrag konnte nicht angelegt werden");
        }
        const auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archiv, i, ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(archiv, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
        // A fixed time (1 January 2020) keeps the bytes the same from build to build.
        zip_file_set_dostime(archiv, i, 0, (40u << 9) | (1u << 5) | 1u, 0);
    }
    if (zip_close(archiv) != 0) scheitere("ZIP-Archiv konnte nicht geschrieben werden");
    std::string bytes;
    if (zip_source_open(quelle) == 0) {
        zip_source_seek(quelle, 0, SEEK_END);
        const zip_int64_t groesse = zip_source_tell(quelle);
        zip_source_seek(quelle, 0, SEEK_SET);
        if (groesse > 0) {
            bytes.resize(static_cast<std::size_t>(groesse));
            zip_source_read(quelle, bytes.data(), static_cast<zip_uint64_t>(groesse));
        }
        zip_source_close(quelle);
    }
    zip_source_free(quelle);
    if (bytes.empty()) throw std::runtime_error("ZIP-Archiv ist leer");
    return bytes;
}

} // namespace

std::string maskiereXmlWert(const std::string& text)
{
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t laenge = 1;
        if (verboten(text, i, laenge)) {
            i += laenge;
            continue;
        }
        const char ch = text[i++];
        switch (ch) {
        case '&':
            aus += "&amp;";
            break;
        case '<':
            aus += "&lt;";
            break;
        case '>':
            aus += "&gt;";
            break;
        case '"':
            aus += "&quot;";
            break;
        default:
            aus += ch;
        }
    }
    return aus;
}

std::string definierterNameXml(const std::string& name, const std::string& bezug)
{
    return "<definedName name=\"" + name + "\">" + maskiereXmlWert(bezug) + "</definedName>";
}

std::string pruefmappenStile(const std::string& waehrungsSymbol)
{
    std::string x = kopfzeile;
    x += std::string("<styleSheet xmlns=\"") + haupt + "\">";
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
    struct Xf
    {
        int numFmt, font, fill, border;
        bool zahl, schrift, fuellung, rahmen, ausrichtung;
    };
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
        if (f.ausrichtung)
            x += " applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>";
        else
            x += "/>";
    }
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
         "builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"2\"><dxf><font><b/><color rgb=\"FFC0392B\"/></font><fill><patternFill>"
         "<bgColor rgb=\"FFFDE2E0\"/></patternFill></fill></dxf><dxf><font><b/><color "
         "rgb=\"FF1E7B5A\"/></font>"
         "<fill><patternFill><bgColor rgb=\"FFE6F7F3\"/></patternFill></fill></dxf></dxfs></styleSheet>";
    return x;
}

std::string schreibePruefmappenPaket(const std::vector<std::unique_ptr<PruefBlatt>>& blaetter,
                                     const DefinierteNamen& definierteNamen, const std::string& titel,
                                     const std::string& waehrungsSymbol)
{
    const std::size_t n = blaetter.size();
    std::vector<Eintrag> teile;
    std::string typen = kopfzeile;
    typen += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (std::size_t i = 1; i <= n; ++i)
        typen +=
            "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
            ".xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    typen += "<Override PartName=\"/docProps/core.xml\" "
             "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
    teile.push_back({"[Content_Types].xml", typen});

    teile.push_back(
        {"_rels/.rels",
         std::string(kopfzeile) +
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
             "Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
             "Target=\"docProps/core.xml\"/></Relationships>"});

    teile.push_back(
        {"docProps/core.xml",
         std::string(kopfzeile) +
             "<cp:coreProperties "
             "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
             "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
             maskiereXmlWert(titel) + "</dc:title><dc:creator>KWX Zentavo</dc:creator></cp:coreProperties>"});

    std::string mappe = kopfzeile;
    mappe += std::string("<workbook xmlns=\"") + haupt + "\" xmlns:r=\"" + beziehungen + "\"><sheets>";
    for (std::size_t i = 0; i < n; ++i)
        mappe += "<sheet name=\"" + maskiereXmlWert(blaetter[i]->name) + "\" sheetId=\"" +
                 std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    mappe += "</sheets><definedNames>";
    for (const auto& [name, bezug] : definierteNamen)
        mappe += definierterNameXml(name, bezug);
    mappe += "</definedNames><calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/></workbook>";
    teile.push_back({"xl/workbook.xml", mappe});

    std::string rels = kopfzeile;
    rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 1; i <= n; ++i)
        rels += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"" + beziehungen +
                "/worksheet\" Target=\"worksheets/sheet" + std::to_string(i) + ".xml\"/>";
    rels += "<Relationship Id=\"rId" + std::to_string(n + 1) + "\" Type=\"" + beziehungen +
            "/styles\" Target=\"styles.xml\"/></Relationships>";
    teile.push_back({"xl/_rels/workbook.xml.rels", rels});

    teile.push_back({"xl/styles.xml", pruefmappenStile(waehrungsSymbol)});
    for (std::size_t i = 0; i < n; ++i)
        teile.push_back(
            {"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", pruefBlattXml(*blaetter[i])});
    return packe(teile);
}

} // namespace kwx::pruef
