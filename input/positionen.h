#pragma once

#include "core/json.h"
#include "core/plan_modell.h"

#include <optional>
#include <string>
#include <vector>

namespace kwx {

// Read-only rules of the positions tables: which rows are in use, what a row amounts to in a
// month and how it is named and summarised. Positions are the JSON maps of a list of the plan
// document; their monthly series hold one number per plan month.

// One editable value of a position (its key in the map, label, unit, flags, help).
struct Wertfeld
{
    std::string schluessel;
    std::string bezeichnung;
    std::optional<std::string> einheit;
    bool prozent = false;
    bool monatsreihe = false;
    bool mitSteigerung = false;
    std::vector<std::string> hilfeSchluessel;
};

// One list of positions: its key path (`erloese`, or `kosten` and a category), the kind of its
// rows and the plan year shown (0 = first plan year).
struct PositionsListe
{
    std::vector<std::string> pfad;
    PositionsArt art = PositionsArt::mengePreis;
    int jahr = 0;
};

// The list at the end of the path; null when a key is missing or the end is no list.
const Json* positionenAm(const Json& dokument, const std::vector<std::string>& pfad);
Json* positionenAm(Json& dokument, const std::vector<std::string>& pfad);
// The `unterpositionen` list of a position, an empty list when there is none.
const Json& unterpositionenVon(const Json& position);
bool hatUnterpositionen(const Json& position);
// Row r, or its sub-position u; null when out of range.
const Json* positionAn(const Json& dokument, const std::vector<std::string>& pfad, int zeile,
                       std::optional<int> unterIndex = std::nullopt);
Json* positionAn(Json& dokument, const std::vector<std::string>& pfad, int zeile,
                 std::optional<int> unterIndex = std::nullopt);

// `menge`, `betrag` or `anzahl`: the series that decides whether a row is in use.
const char* artReihe(PositionsArt art);
// Entry m of the list under `schluessel`; 0 when absent, out of range or no number.
double reihenWert(const Json& position, const std::string& schluessel, int monat);
// The numbers of the list under `schluessel` (non-numbers as 0); empty when there is none.
std::vector<double> werteReihe(const Json& position, const std::string& schluessel);
// Whether the kind series holds a value other than 0.
bool hatWerte(const Json& position, PositionsArt art);
// Whether any monthly value series of the kind (menge, preis, provision; betrag; anzahl, gehalt)
// holds a value other than 0.
bool hatEingaben(const Json& position, PositionsArt art);
// In use: a sub-position, or a value in the kind series or another of its monthly series.
bool istBelegt(const Json& position, PositionsArt art);
// A row's amount in month m: the sum of its sub-positions when it has any; staff
// anzahl × gehalt × (1 + sozialSatz); betrag; menge × preis (commission not included). Named apart
// from the engine's `monatsbetrag`, which works on its own position type.
double positionsMonatsbetrag(const Json& position, PositionsArt art, int monat);
double positionsJahressumme(const Json& position, PositionsArt art, int jahr);

// True for a name that is no name of its own: empty after trimming, "-", or "NN" and digits.
bool istPlatzhalterName(const std::string& name);
// "Freie Zeile {0}" (empty or "-"), "Eigene Position ({0})" ("NN" and digits), else the trimmed name.
std::string positionsAnzeigename(const std::string& name, int zeilenNummer);
std::string positionsAnzeigename(const Json& position, int zeilenNummer);
// The trimmed name, "Unterposition {0}" (index + 1) when empty or "-".
std::string unterpositionsName(const Json& unterposition, int index);

std::vector<Wertfeld> werteFelder(const PositionsListe& liste);
// Help keys of the editor's name field.
std::vector<std::string> editorHilfe(const PositionsListe& liste);
// The path joined with ".".
std::string pfadText(const std::vector<std::string>& pfad);
// Help text of the row key "pos.<pfad>.<r>", else of the table key "pos.<pfad>", else none.
std::optional<std::string> positionsHilfeText(const std::vector<std::string>& pfad, int zeile);
bool istErloesTabelle(const std::vector<std::string>& pfad);
bool unterpositionenErlaubt(const std::vector<std::string>& pfad);
// First month of the shown year with a value in the kind series, else the first month of the
// whole series, else its last index (0 for an empty series).
int ersterMonatMitWert(const Json& position, const PositionsListe& liste);
// A new sub-position of `zeile`: empty name, the row's `ustSatz` when it has one, and zero lists
// as long as the row's for every monthly value field.
Json neueUnterposition(const Json& zeile, const std::vector<Wertfeld>& felder);

// The row's summary: "noch keine Menge" / "noch keine Anzahl" when only other values were
// entered, "noch keine Werte", or the head line ("3 × 8,90 € ab Apr 2027") followed by
// up to three lines of the months of the shown year in which a monthly value changes, "…" beyond.
std::string positionsZusammenfassung(const Json& position, const PositionsListe& liste, int planStartJahr);
// The summary, for revenue rows followed by " · Provision 10 %" (or "wechselnd") when the
// shown year has commission rates.
std::string positionsUntertitel(const Json& position, const PositionsListe& liste, int planStartJahr);

} // namespace kwx
