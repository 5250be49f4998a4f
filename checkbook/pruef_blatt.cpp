/*
 * Holds the cells of a sheet in compact form and writes them out as worksheet XML. Each setter
 * ends in setzeZelle, which stores numbers directly in the cell record and puts texts and formulas
 * into large shared blocks, leaving just position and length in the record. Reading goes the
 * opposite way and hands out full cells as copies. The XML writer works on the compact records
 * directly and passes control to the output after each row, so a sheet can be collected whole or
 * handed on in pieces.
 */
#include "checkbook/pruef_blatt.h"

#include "checkbook/pruef_paket.h"

#include "workbooks/arbeitsmappe.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kwx::pruef {

// Returns the free row and moves on by one, so a call whose result is ignored leaves a blank row
// on the sheet.
int naechsteZeile(PruefBlatt& blatt)
{
    return blatt.naechsteFreieZeile++;
}

void setzeNaechsteZeile(PruefBlatt& blatt, int zeile)
{
    blatt.naechsteFreieZeile = zeile;
}

void fixiereZeilen(PruefBlatt& blatt, int anzahl)
{
    blatt.fixierteZeilen = anzahl;
}

void fixiereSpalten(PruefBlatt& blatt, int anzahl)
{
    blatt.fixierteSpalten = anzahl;
}

namespace {

// keine marks a gap that was never set; leer is a cell that was set without a value. Gaps are
// skipped on reading and writing, while an empty cell keeps its style and appears in the XML.
enum Art : std::uint8_t { keine = 0, leer, zahl, text, formel };

// Texts go into blocks of this size, so a growing sheet never copies its texts to a larger buffer.
constexpr std::size_t textBlock = 1 << 20;

// Creates the row and any missing cells up to the column. The reference holds until the row grows
// again. spalte must not be negative, since the cast would turn it into a huge index.
GespeicherteZelle& platz(PruefBlatt& blatt, int zeile, int spalte)
{
    auto& zellen = blatt.zeilen[zeile];
    const auto s = static_cast<std::size_t>(spalte);
    if (s >= zellen.size()) {
        // Rows are mostly as long as the ones before; growing each cell by cell would leave freed
        // buffers behind.
        if (zellen.capacity() == 0) zellen.reserve(std::max(s + 1, blatt.zeilenBreite));
        zellen.resize(s + 1);
        blatt.zeilenBreite = std::max(blatt.zeilenBreite, zellen.size());
    }
    return zellen[s];
}

// Appends the text to the last block and packs its place into 64 bits: block index above, offset
// below. Block 2 at offset 100 becomes (2 << 32) | 100. The place of an earlier text is not
// reused.
void legeTextAb(PruefBlatt& blatt, GespeicherteZelle& z, std::string_view t)
{
    if (t.size() > UINT32_MAX) throw std::length_error("Zelltext zu lang");
    // A new block starts as soon as the text would exceed the reserved capacity, so the append
    // below does not reallocate. A text longer than textBlock gets a block of its own size.
    if (blatt.texte.empty() || blatt.texte.back().size() + t.size() > blatt.texte.back().capacity()) {
        blatt.texte.emplace_back();
        blatt.texte.back().reserve(std::max(textBlock, t.size()));
    }
    std::string& block = blatt.texte.back();
    z.daten = (static_cast<std::uint64_t>(blatt.texte.size() - 1) << 32) | block.size();
    z.laenge = static_cast<std::uint32_t>(t.size());
    block.append(t);
}

// The view points into the block and shows changed characters if the text there is overwritten.
std::string_view textVon(const PruefBlatt& blatt, const GespeicherteZelle& z)
{
    return std::string_view(blatt.texte[z.daten >> 32]).substr(z.daten & 0xFFFFFFFFu, z.laenge);
}

PruefZelle alsZelle(const PruefBlatt& blatt, const GespeicherteZelle& g)
{
    PruefZelle z;
    z.stil = g.stil;
    z.formelIstText = g.formelIstText;
    // The number shares the 64-bit field with the text position; bit_cast brings it back bit for
    // bit.
    if (g.art == zahl)
        z.wert = std::bit_cast<double>(g.daten);
    else if (g.art == text)
        z.wert = std::string(textVon(blatt, g));
    else if (g.art == formel)
        z.formel = std::string(textVon(blatt, g));
    return z;
}

} // namespace

// A formula takes precedence over a value in the same cell. An existing cell is replaced
// completely, including its style.
void setzeZelle(PruefBlatt& blatt, int zeile, int spalte, const PruefZelle& zelle)
{
    GespeicherteZelle g;
    g.stil = zelle.stil;
    g.formelIstText = zelle.formelIstText;
    if (zelle.formel) {
        g.art = formel;
        legeTextAb(blatt, g, *zelle.formel);
    } else if (const auto* x = std::get_if<double>(&zelle.wert)) {
        g.art = zahl;
        g.daten = std::bit_cast<std::uint64_t>(*x);
    } else if (const auto* t = std::get_if<std::string>(&zelle.wert)) {
        g.art = text;
        legeTextAb(blatt, g, *t);
    } else {
        g.art = leer;
    }
    platz(blatt, zeile, spalte) = g;
}

void setzeFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil)
{
    PruefZelle z;
    z.formel = std::move(formel);
    z.stil = stil;
    setzeZelle(blatt, zeile, spalte, z);
}

void setzeWert(PruefBlatt& blatt, int zeile, int spalte, PruefWert wert, PruefStil stil)
{
    PruefZelle z;
    z.wert = std::move(wert);
    z.stil = stil;
    setzeZelle(blatt, zeile, spalte, z);
}

void setzeTextFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil)
{
    PruefZelle z;
    z.formel = std::move(formel);
    z.formelIstText = true;
    z.stil = stil;
    setzeZelle(blatt, zeile, spalte, z);
}

// Returns nothing for missing rows, columns out of range and gaps. A cell set without a value does
// come back, with its style.
std::optional<PruefZelle> liesZelle(const PruefBlatt& blatt, int zeile, int spalte)
{
    const auto it = blatt.zeilen.find(zeile);
    if (it == blatt.zeilen.end() || spalte < 0 || static_cast<std::size_t>(spalte) >= it->second.size())
        return std::nullopt;
    const GespeicherteZelle& g = it->second[static_cast<std::size_t>(spalte)];
    if (g.art == keine) return std::nullopt;
    return alsZelle(blatt, g);
}

// Gives -1 for a missing row and for one that consists of gaps.
int letzteSpalte(const PruefBlatt& blatt, int zeile)
{
    const auto it = blatt.zeilen.find(zeile);
    if (it == blatt.zeilen.end()) return -1;
    for (std::size_t s = it->second.size(); s > 0; --s)
        if (it->second[s - 1].art != keine) return static_cast<int>(s - 1);
    return -1;
}

void fuerJedeZelle(const PruefBlatt& blatt, const std::function<void(int, int, const PruefZelle&)>& f)
{
    for (const auto& [r, zellen] : blatt.zeilen)
        for (std::size_t s = 0; s < zellen.size(); ++s)
            if (zellen[s].art != keine) f(r, static_cast<int>(s), alsZelle(blatt, zellen[s]));
}

// f receives a copy of each formula, and just a changed text is stored. f must not add cells to
// this sheet, because the loop holds references into its rows.
void aendereFormeln(PruefBlatt& blatt, const std::function<void(int spalte, std::string& formel)>& f)
{
    for (auto& [r, zellen] : blatt.zeilen)
        for (std::size_t s = 0; s < zellen.size(); ++s) {
            GespeicherteZelle& g = zellen[s];
            if (g.art != formel) continue;
            const std::string_view alt = textVon(blatt, g);
            std::string neu(alt);
            f(static_cast<int>(s), neu);
            if (neu == alt) continue;
            // Compared with the current length, not the original one: a formula shortened in place
            // and later lengthened again moves to a new place.
            if (neu.size() <= g.laenge) {
                // Fits where the old one was.
                neu.copy(blatt.texte[g.daten >> 32].data() + (g.daten & 0xFFFFFFFFu), neu.size());
                g.laenge = static_cast<std::uint32_t>(neu.size());
            } else {
                legeTextAb(blatt, g, neu);
            }
        }
}

// Counts without a zero digit, hence the n - 1 in each step: 0 gives A, 25 gives Z. For 27, n
// starts at 28 and yields B, then 1 yields A, so the result is AB.
std::string spaltenBuchstabe(int index)
{
    std::string s;
    for (int n = index + 1; n >= 1; n = (n - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

// Whole numbers below 10^15 come out without a decimal point, others in the shortest form that
// reads back to the same value: 12 and 2.5. Infinity and NaN become 0, because a cell value in the
// XML cannot hold them.
std::string zahlAlsXmlWert(double wert)
{
    if (!std::isfinite(wert)) return "0";
    char puffer[400];
    if (std::fabs(wert) < 1e15 && wert == std::trunc(wert)) {
        // Known finite and below 10^15: exact in a long long.
        const auto [ende, fehler] =
            std::to_chars(puffer, puffer + sizeof puffer, static_cast<long long>(wert));
        (void)fehler;
        return std::string(puffer, ende);
    }
    const auto format = std::fabs(wert) >= 1e21 ? std::chars_format::scientific : std::chars_format::fixed;
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert, format);
    (void)fehler;
    std::string text(puffer, ende);
    // Affects whole numbers from 10^15 up to 10^21, which skip the integer branch above.
    if (format == std::chars_format::fixed && text.find('.') == std::string::npos) text += ".0";
    return text;
}

namespace {

std::string breiteText(double breite)
{
    std::string t = zahlAlsXmlWert(breite);
    if (t.find('.') == std::string::npos && t.find('e') == std::string::npos) t += ".0";
    return t;
}

// The number of the PruefStil value is written as the style index, so the order of that enum must
// match the cell formats in the workbook's style part.
void schreibeZelle(std::string& xml, const std::string& spalte, const std::string& zeile,
                   const PruefBlatt& blatt, const GespeicherteZelle& z)
{
    xml += "<c r=\"";
    xml += spalte;
    xml += zeile;
    xml += "\" s=\"";
    xml += std::to_string(static_cast<int>(z.stil));
    xml += '"';
    switch (z.art) {
    case formel:
        // Marks the formula result as text. No result is stored with any formula, so the values
        // appear once the spreadsheet program calculates.
        if (z.formelIstText) xml += " t=\"str\"";
        xml += "><f>";
        haengeMaskiertAn(xml, textVon(blatt, z));
        xml += "</f></c>";
        break;
    case zahl:
        xml += "><v>";
        xml += zahlAlsXmlWert(std::bit_cast<double>(z.daten));
        xml += "</v></c>";
        break;
    case text:
        // The text stands in the cell itself, without a shared string table. The preserve
        // attribute keeps leading spaces, which indented labels need.
        xml += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        haengeMaskiertAn(xml, textVon(blatt, z));
        xml += "</t></is></c>";
        break;
    default:
        xml += "/>";
    }
}

// Collects the part whole.
class TextAusgabe final : public TeilAusgabe
{
  public:
    void weiter() override {}
};

} // namespace

// The order of the elements is prescribed by the format: views, columns, data, then the additions.
// The entries in zusatzXml must therefore already be in a valid order among themselves.
void schreibePruefBlattXml(const PruefBlatt& blatt, TeilAusgabe& aus)
{
    std::string& xml = aus.text;
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheetViews><sheetView workbookViewId=\"0\">";
    // Fixed columns take effect just together with fixed rows. Four rows and three columns give D5
    // as the first cell that scrolls.
    if (blatt.fixierteZeilen) {
        const int s = blatt.fixierteSpalten;
        const int z = *blatt.fixierteZeilen;
        xml += "<pane";
        if (s >= 1) xml += " xSplit=\"" + std::to_string(s) + "\"";
        xml += " ySplit=\"" + std::to_string(z) + "\" topLeftCell=\"" + spaltenBuchstabe(s) +
               std::to_string(z + 1) + "\" activePane=\"bottomRight\" state=\"frozen\"/>";
    }
    xml += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
    // Starting at 0 yields one column entry even for a sheet without cells, so the cols element
    // does not end up empty.
    int letzte = 0;
    for (const auto& [r, zellen] : blatt.zeilen)
        letzte = std::max(letzte, letzteSpalte(blatt, r));
    for (int j = 0; j <= letzte; ++j) {
        const auto it = blatt.spaltenBreiten.find(j);
        const double breite = it == blatt.spaltenBreiten.end() ? 12.5 : it->second;
        xml += "<col min=\"" + std::to_string(j + 1) + "\" max=\"" + std::to_string(j + 1) + "\" width=\"" +
               breiteText(breite) + "\" customWidth=\"1\"/>";
    }
    xml += "</cols><sheetData>";
    std::vector<std::string> spalten;
    for (const auto& [r, zellen] : blatt.zeilen) {
        if (letzteSpalte(blatt, r) < 0) continue;
        const std::string zeile = std::to_string(r);
        xml += "<row r=\"" + zeile + "\">";
        while (spalten.size() < zellen.size())
            spalten.push_back(spaltenBuchstabe(static_cast<int>(spalten.size())));
        for (std::size_t s = 0; s < zellen.size(); ++s)
            if (zellen[s].art != keine) schreibeZelle(xml, spalten[s], zeile, blatt, zellen[s]);
        xml += "</row>";
        // An output may take the text so far at this point. xml stays bound to aus.text, so it has
        // to remain the same string object.
        aus.weiter();
    }
    xml += "</sheetData>";
    for (const std::string& zusatz : blatt.zusatzXml)
        xml += zusatz;
    xml += "</worksheet>";
}

std::string pruefBlattXml(const PruefBlatt& blatt)
{
    TextAusgabe aus;
    schreibePruefBlattXml(blatt, aus);
    return std::move(aus.text);
}

} // namespace kwx::pruef
