#include "checkbook/pruef_blatt.h"

#include "checkbook/pruef_paket.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kwx::pruef {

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

PruefZelle& setzeZelle(PruefBlatt& blatt, int zeile, int spalte, PruefZelle zelle)
{
    PruefZelle& z = blatt.zeilen[zeile][spalte];
    z = std::move(zelle);
    return z;
}

PruefZelle& setzeFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil)
{
    PruefZelle z;
    z.formel = std::move(formel);
    z.stil = stil;
    return setzeZelle(blatt, zeile, spalte, std::move(z));
}

PruefZelle& setzeWert(PruefBlatt& blatt, int zeile, int spalte, PruefWert wert, PruefStil stil)
{
    PruefZelle z;
    z.wert = std::move(wert);
    z.stil = stil;
    return setzeZelle(blatt, zeile, spalte, std::move(z));
}

PruefZelle& setzeTextFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil)
{
    PruefZelle z;
    z.formel = std::move(formel);
    z.formelIstText = true;
    z.stil = stil;
    return setzeZelle(blatt, zeile, spalte, std::move(z));
}

std::string spaltenBuchstabe(int index)
{
    std::string s;
    for (int n = index + 1; n >= 1; n = (n - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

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

void schreibeZelle(std::string& xml, const std::string& ref, const PruefZelle& z)
{
    const std::string s = std::to_string(static_cast<int>(z.stil));
    if (z.formel) {
        xml += "<c r=\"" + ref + "\" s=\"" + s + "\"" + (z.formelIstText ? " t=\"str\"" : "") + "><f>" +
               maskiereXmlWert(*z.formel) + "</f></c>";
    } else if (std::holds_alternative<double>(z.wert)) {
        xml += "<c r=\"" + ref + "\" s=\"" + s + "\"><v>" + zahlAlsXmlWert(std::get<double>(z.wert)) +
               "</v></c>";
    } else if (std::holds_alternative<std::string>(z.wert)) {
        xml += "<c r=\"" + ref + "\" s=\"" + s + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
               maskiereXmlWert(std::get<std::string>(z.wert)) + "</t></is></c>";
    } else {
        xml += "<c r=\"" + ref + "\" s=\"" + s + "\"/>";
    }
}

} // namespace

std::string pruefBlattXml(const PruefBlatt& blatt)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<sheetViews><sheetView workbookViewId=\"0\">";
    if (blatt.fixierteZeilen) {
        const int s = blatt.fixierteSpalten;
        const int z = *blatt.fixierteZeilen;
        xml += "<pane";
        if (s >= 1) xml += " xSplit=\"" + std::to_string(s) + "\"";
        xml += " ySplit=\"" + std::to_string(z) + "\" topLeftCell=\"" + spaltenBuchstabe(s) +
               std::to_string(z + 1) + "\" activePane=\"bottomRight\" state=\"frozen\"/>";
    }
    xml += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
    int letzte = 0;
    for (const auto& [r, zellen] : blatt.zeilen)
        if (!zellen.empty()) letzte = std::max(letzte, zellen.rbegin()->first);
    for (int j = 0; j <= letzte; ++j) {
        const auto it = blatt.spaltenBreiten.find(j);
        const double breite = it == blatt.spaltenBreiten.end() ? 12.5 : it->second;
        xml += "<col min=\"" + std::to_string(j + 1) + "\" max=\"" + std::to_string(j + 1) + "\" width=\"" +
               breiteText(breite) + "\" customWidth=\"1\"/>";
    }
    xml += "</cols><sheetData>";
    for (const auto& [r, zellen] : blatt.zeilen) {
        if (zellen.empty()) continue;
        const std::string zeile = std::to_string(r);
        xml += "<row r=\"" + zeile + "\">";
        for (const auto& [spalte, zelle] : zellen)
            schreibeZelle(xml, spaltenBuchstabe(spalte) + zeile, zelle);
        xml += "</row>";
    }
    xml += "</sheetData>";
    for (const std::string& zusatz : blatt.zusatzXml)
        xml += zusatz;
    xml += "</worksheet>";
    return xml;
}

} // namespace kwx::pruef
