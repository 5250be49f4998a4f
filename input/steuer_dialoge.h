#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace kwx {

// One tax kind of a plan: its code in the assessment keys ("kst", "gewst", "est"), its label
// (translated) and the result series that hold its tax expense.
struct SteuerArt
{
    std::string code;
    std::string bezeichnung;
    std::vector<std::string> reihen;
};

// One instalment date of a plan year: its key "KIND:YYYY-MM" and its month index.
struct SteuerTermin
{
    std::string schluessel;
    int monat = 0;
};

// Corporation tax for a corporation, trade tax while liable, income tax for anyone else with a
// rate above 0, in that order.
std::vector<SteuerArt> steuerArten(const PlanModell& modell);
// The instalment dates of plan year `jahr` inside the plan: trade tax in `gewstMonate`,
// corporation tax in `kstMonate`, income tax quarterly; month by month, in the kinds' order.
std::vector<SteuerTermin> steuerTermineImJahr(const PlanModell& modell, int jahr);
// The first stored back-payment key "KIND-nach:YYYY:…" of that kind and calendar year.
std::optional<std::string> nachzahlungsMonatSchluessel(const PlanModell& modell, const std::string& art,
                                                       int kalenderjahr);
// Entered values of plan year `jahr`: instalments, yearly taxes and back payments of the kinds shown.
int zaehleSteuerbescheide(const PlanModell& modell, int jahr);

// A field of the assessments dialog: none when empty (automatic), else its number; the minus
// sign U+2212 counts as a hyphen.
std::optional<double> leseBescheidFeld(const std::string& text);
// Entry keys with their new values; none removes the entry.
using SteuerbescheidWerte = std::vector<std::pair<std::string, std::optional<double>>>;
// Writes the values into `steuerbescheide`, removing the object when it ends up empty.
void schreibeSteuerbescheide(Json& dokument, const SteuerbescheidWerte& werte);

// The rates of the "Steuersätze" dialog from its field texts: percent fields as fractions, the
// allowance as typed; `kstAbsenkung` only for a corporation, `estSatz` only for anyone else.
struct SteuersatzFelder
{
    std::string kstSatz, soliSatz, gewstMesszahl, gewstHebesatz, gewstFreibetrag, estSatz;
    bool kstAbsenkung = false;
};
Json sammleSteuersaetze(const SteuersatzFelder& felder, bool kapitalgesellschaft);

// The two dialogs of the company page; each writes one plan update when it closes with a result
// while `seite` still exists. They return the open sheet.
QDialog* oeffneSteuersaetze(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);
QDialog* oeffneSteuerbescheide(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int jahr);

} // namespace kwx
