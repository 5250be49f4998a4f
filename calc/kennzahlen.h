#pragma once

#include "calc/plan_ergebnis.h"

#include <optional>
#include <string>
#include <vector>

namespace kwx {

// One row of a derivation: label, amount, and whether it is a sum row.
struct HerleitungsZeile
{
    std::string bezeichnung;
    double betrag = 0;
    bool istSumme = false;
};

// Key figures of one plan year; amounts are yearly sums.
struct Kennzahlen
{
    double umsatz = 0;
    double ebit = 0;
    double ebitda = 0;
    std::optional<double> ebitMarge;
    std::optional<double> ebitdaMarge;
    std::optional<double> umsatzrentabilitaet;
    std::optional<double> deckungsbeitragsquote;
    std::optional<double> breakEvenUmsatz; // per month
    double kapitaldienst = 0;
    std::optional<double> dscr; // present only when the debt service exceeds 0.005
    std::vector<HerleitungsZeile> zeilen;
};

struct Kostenanteil
{
    std::string bezeichnung;
    double betrag = 0;
};

struct JahresErgebnis
{
    int jahr = 0;
    double umsatz = 0;
    double kosten = 0;
    double ergebnisVorSteuern = 0;
};

struct BreakEvenDaten
{
    int startIndex = 0;           // start month within the first plan year, 0 = January
    std::vector<double> umsaetze; // from the start month to the plan end
    std::vector<double> kosten;
    std::optional<int> breakEvenMonat; // counted from January of the first plan year
};

Kennzahlen berechneKennzahlen(const Plan& plan, int planJahr);
// Derivation of the debt service coverage of plan year k, "Verfügbare Mittel" and "Kapitaldienst" as sums.
std::vector<HerleitungsZeile> kapitaldienstZeilen(const Plan& plan, int planJahr);
// Cost shares above 0.005, largest first; from 8 shares on the 6 largest and "Übrige Kosten".
std::vector<Kostenanteil> kostenStruktur(const Plan& plan, std::optional<int> planJahr = std::nullopt);
std::vector<JahresErgebnis> jahresVergleich(const Plan& plan);
BreakEvenDaten berechneBreakEven(const Plan& plan);

} // namespace kwx
