#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/plan/seiten_zustand.h"

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QDialog;

namespace kwx {

// A group of private positions: label (source text) and its rows, both included.
struct PrivatGruppe
{
    const char* bezeichnung;
    int ersteZeile;
    int letzteZeile;
};
const std::vector<PrivatGruppe>& privatGruppen();

// An insurance of the social security sheet: key, label (source text), row.
struct SozialeVersicherung
{
    const char* schluessel;
    const char* bezeichnung;
    int zeile;
};
const std::vector<SozialeVersicherung>& sozialeVersicherungen();

// Sum of `monatlich` of the positions whose row lies in the range, costs and income alike.
double summeDerZeilen(const Json& positionen, int ersteZeile, int letzteZeile);
// The position of the insurance: the first with its `sozial` key, else (except on row 31, which
// care and unemployment insurance share) the first on its row; -1 when none.
int findeSozialePosition(const Json& positionen, const SozialeVersicherung& versicherung);
// "+2,5 % p. a." or "−2 % p. a." for a yearly increase, empty for 0.
std::string steigerungsText(double inflation);

// Writers of the page's sheets on the document copy of a plan update.
void schreibePrivatPosition(Json& dokument, int index, const std::string& name, double monatlich,
                            double inflation);
void schreibeSozialeAbsicherung(Json& dokument, const std::map<std::string, double>& betraege);
void schreibeSonstigeEntnahmen(Json& dokument, double betrag);

// The page `privat`: the private positions in six groups, the take-over switch, social security,
// the summary of the private need, the growth year and other withdrawals.
class PrivatSeite : public QWidget
{
  public:
    // `zustand` keeps which groups are open across the rebuilds after edits.
    PrivatSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand = nullptr,
                QWidget* eltern = nullptr);
};

// The sheets of the page; each writes one plan update when it closes with a result while `seite`
// lives. They return the open sheet.
QDialog* bearbeitePrivatPosition(QWidget* seite, const Kontext& kontext, const PlanPtr& plan, int index);
QDialog* bearbeiteSozialeAbsicherung(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);
QDialog* bearbeiteSonstigeEntnahmen(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
