#pragma once

#include "core/datum.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kwx::pruef {

// The cell styles of the check workbook; the value is the style number in every cell and the
// position of its cell format in the styles part.
enum class PruefStil {
    normal = 0,
    titel,
    kopf,
    betrag,
    summe,
    eingabe,
    eingabeZahl,
    grau,
    gruppe,
    ok,
    fehler,
    zahl,
    ergebnis,
    kopfLinks
};

using PruefWert = std::variant<std::monostate, double, std::string>;

struct PruefZelle
{
    PruefWert wert;
    std::optional<std::string> formel; // without "="; makes the cell a formula cell
    bool formelIstText = false;
    PruefStil stil = PruefStil::normal;
};

// One sheet, sparse: builders set cells in any order and may overwrite them.
struct PruefBlatt
{
    explicit PruefBlatt(std::string n) : name(std::move(n)) {}

    std::string name;
    std::map<int, std::map<int, PruefZelle>> zeilen; // row (from 1) -> column (from 0) -> cell
    std::map<int, double> spaltenBreiten;
    int naechsteFreieZeile = 1;
    std::optional<int> fixierteZeilen;
    int fixierteSpalten = 0;
    std::vector<std::string> zusatzXml; // complete elements written after the sheet data
};

int naechsteZeile(PruefBlatt& blatt);
void setzeNaechsteZeile(PruefBlatt& blatt, int zeile);
void fixiereZeilen(PruefBlatt& blatt, int anzahl);
void fixiereSpalten(PruefBlatt& blatt, int anzahl);
PruefZelle& setzeZelle(PruefBlatt& blatt, int zeile, int spalte, PruefZelle zelle);
PruefZelle& setzeFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel,
                        PruefStil stil = PruefStil::betrag);
PruefZelle& setzeWert(PruefBlatt& blatt, int zeile, int spalte, PruefWert wert,
                      PruefStil stil = PruefStil::normal);
// A cell whose formula yields text.
PruefZelle& setzeTextFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil);

// The worksheet part of the sheet.
std::string pruefBlattXml(const PruefBlatt& blatt);

// A number as a cell value: all its digits, "0" for NaN and infinity.
std::string zahlAlsXmlWert(double wert);

// Column letters of a 0-based index: 0 "A", 25 "Z", 26 "AA"; empty for a negative index.
std::string spaltenBuchstabe(int index);

// Absolute month number (monat 1..12).
inline int monatsIndex(int jahr, int monat)
{
    return Datum{jahr, monat, 1}.absoluterMonat();
}

} // namespace kwx::pruef
