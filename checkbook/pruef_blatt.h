#pragma once

#include "core/datum.h"
#include "workbooks/teil_kompression.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kwx::pruef {

// The cell styles of the check workbook; the value is the style number in every cell and the
// position of its cell format in the styles part.
enum class PruefStil : std::uint8_t {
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

// A cell as a sheet keeps it, in 16 bytes: a large plan's sheets hold millions of cells.
struct GespeicherteZelle
{
    std::uint64_t daten = 0; // the number's bits, or block and position of the text in `PruefBlatt::texte`
    std::uint32_t laenge = 0;
    std::uint8_t art = 0; // 0: no cell
    PruefStil stil = PruefStil::normal;
    bool formelIstText = false;
};

// One sheet, sparse: builders set cells in any order and may overwrite them.
struct PruefBlatt
{
    explicit PruefBlatt(std::string n) : name(std::move(n)) {}

    std::string name;
    std::map<int, std::vector<GespeicherteZelle>> zeilen; // row (from 1) -> cells by column (from 0)
    std::vector<std::string> texte; // blocks holding the texts and formulas of the cells
    std::size_t zeilenBreite = 0;   // cells of the longest row, reserved for each new row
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
// A cell with a formula keeps only the formula.
void setzeZelle(PruefBlatt& blatt, int zeile, int spalte, const PruefZelle& zelle);
void setzeFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel,
                 PruefStil stil = PruefStil::betrag);
void setzeWert(PruefBlatt& blatt, int zeile, int spalte, PruefWert wert, PruefStil stil = PruefStil::normal);
// A cell whose formula yields text.
void setzeTextFormel(PruefBlatt& blatt, int zeile, int spalte, std::string formel, PruefStil stil);

// The cell at the row and column, if one was set.
std::optional<PruefZelle> liesZelle(const PruefBlatt& blatt, int zeile, int spalte);
// The column of the row's last cell; -1 for a row without cells.
int letzteSpalte(const PruefBlatt& blatt, int zeile);
// `f(zeile, spalte, zelle)` for every cell, by row and then column.
void fuerJedeZelle(const PruefBlatt& blatt, const std::function<void(int, int, const PruefZelle&)>& f);
// `f(spalte, formel)` for every formula of the sheet, which it may change.
void aendereFormeln(PruefBlatt& blatt, const std::function<void(int spalte, std::string& formel)>& f);

// The worksheet part of the sheet, written row by row.
void schreibePruefBlattXml(const PruefBlatt& blatt, TeilAusgabe& aus);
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
