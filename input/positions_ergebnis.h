#pragma once

#include "core/json.h"
#include "input/positionen.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kwx {

// What the position editor returns; its caller decides what to do with it.
struct PositionsErgebnis
{
    std::string name;                         // trimmed input; the stored name (or "-") when that is empty
    std::optional<double> ustSatz;            // none when the editor offered no VAT choice
    int abMonat = 0;                          // "gilt ab Monat"
    std::map<std::string, double> werte;      // per value field; rates as fractions
    std::map<std::string, double> steigerung; // per increase field whose number is not 0, as fraction
    bool entfernen = false;
    bool monatswerteBearbeiten = false;
    std::optional<int> zahlungsziel; // -1: as the customer payment distribution; none: not offered
    bool aufteilen = false;
    std::optional<int> saison; // 0 no seasonal course, else the template plan year; none: not offered
    // Value fields whose number and increase the user left as the editor filled them: their
    // stored values stay, so confirming an unchanged editor rewrites no month.
    std::set<std::string> unveraendert;
};

// Sets the monthly list under `schluessel` from month m to its end to w; with a rate r, every
// later plan year holds w × (1 + r)^(years after m's year), rounded to cents. Earlier months stay.
void setzeWertAbMonat(Json& position, const std::string& schluessel, int monat, double wert, double rate);

// Writes the value fields the result changed into the position (monthly lists from `abMonat` on,
// with their increase); a field in `unveraendert` keeps what the position holds under its key.
void schreibeGeaenderteWerte(Json& position, const PositionsErgebnis& ergebnis,
                             const std::vector<Wertfeld>& felder);

// Writes an ordinary result into the position: name, rate, payment term (0 kept for revenue
// lines), every changed value field (monthly lists from `abMonat` on), `steigerung` and `saison`.
// A field in `unveraendert` keeps what the position holds under its key.
void schreibePositionsErgebnis(Json& position, const PositionsErgebnis& ergebnis,
                               const std::vector<Wertfeld>& felder, bool istErloes);

// Prefills of the editor.
// The stored name trimmed; empty for a placeholder name ("-", "NN" and digits).
std::string vorbelegterName(const Json& position);
// The field's value at month m (times 100 for rates) as zahlAlsEingabetext writes it.
std::string wertTextImMonat(const Json& position, const Wertfeld& feld, int monat);
// The plan years 2, 3 and 4 that are below `jahre`: the possible seasonal template years.
std::vector<int> vorlageJahre(int jahre);
// The term the editor starts on: -1 for a revenue line without a term, else the stored term
// clamped to 0..24 (0 when absent).
int startZahlungsziel(const Json& position, bool istErloes);
// Terms that the choice lists; any other term of 0 or more shows as "individuell (Monate)".
bool istListenZiel(int monate);

} // namespace kwx
