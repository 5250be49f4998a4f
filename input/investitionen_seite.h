#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QDialog;

namespace kwx {

// What the investment sheet returns.
struct InvestitionsEingabe
{
    std::string name;
    int monat = 0;
    double nettopreis = 0;
    double afaJahre = 0;
    double ustSatz = 0.19;
    bool entfernen = false;
    bool gwg = false;
    int zahlungsziel = 0;
};

// Usual useful lives offered by the sheet: label (source text) and years.
const std::vector<std::pair<const char*, int>>& ueblicheNutzungsdauern();

// A row is in use when it has a purchase date and a net price other than 0.
bool istInvestitionBelegt(const Json& zeile);
// The rows of `investitionen` (none when the key is missing or no list).
std::vector<Json> investitionsZeilen(const Plan& plan);

// The useful life that follows the price of a new investment: "3" above 800, "0" above 0, else "".
std::string nutzungsdauerVorschlag(const std::string& preisText);
// Whether the sheet warns about an immediate write-off: life 0 or GWG, and a price above 800.
bool zeigtGwgHinweis(const std::string& preisText, const std::string& nutzungsdauerText, bool gwg);

// Writes the result into row `index` of `investitionen` (the purchase month as a date of `plan`);
// with `entfernen` the row is cleared and stays free.
void schreibeInvestition(Json& dokument, const Plan& plan, int index, const InvestitionsEingabe& eingabe);

// The page `investitionen`: the investments in use, the add row and the first year's depreciation.
class InvestitionenSeite : public QWidget
{
  public:
    InvestitionenSeite(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);
};

// The investment sheet for row `index`; one plan update when it closes with a result while
// `seite` lives. Returns the open sheet.
QDialog* bearbeiteInvestition(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int index);

} // namespace kwx
