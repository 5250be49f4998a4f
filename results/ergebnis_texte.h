#pragma once

#include "calc/kapitalbedarf.h"
#include "calc/kennzahlen.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Texts of the result cards, without Qt: the PDF report prints the same rows and verdicts.
namespace kwx {

// Label, value text, explanation.
struct KennzahlZeile
{
    std::string bezeichnung;
    std::string wert;
    std::string erlaeuterung;
};

// "–" for none, else the percent with one decimal and " %" (plain hyphen for negatives, no grouping).
std::string prozentOderStrich(std::optional<double> anteil);

// The eight key-figure rows: EBIT, its margin, EBITDA, its margin, return on sales, contribution
// margin ratio, break-even revenue per month, debt-service coverage ("1,35x").
std::vector<KennzahlZeile> kennzahlenZeilen(const Kennzahlen& kennzahlen);

// The DSCR is shown as a shortfall when present and below 1.
bool dscrUnterdeckt(const Kennzahlen& kennzahlen);

// Full month name and calendar year of a month index counted from January of the first plan year.
std::string monatsnameUndJahr(int planStartJahr, int monatsIndex);

// Without the grant the balance stays at or above -0.5 but falls more than 0.5 below a positive reserve.
bool unterschreitetReserve(const ZuschussGegenrechnung& gegenrechnung);

// The verdict of the counter-check without the start-up grant; `monatsText` names the lowest month.
std::string gegenrechnungText(const ZuschussGegenrechnung& gegenrechnung,
                              const std::function<std::string(int)>& monatsText);

} // namespace kwx
