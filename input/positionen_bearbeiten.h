#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/positionen.h"
#include "input/positions_ergebnis.h"

#include <QPointer>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kwx {

// What the row actions of one positions table work on. `bildschirm` is the screen whose
// existence decides whether a result is still written (the plan view, which outlives the
// rebuilds of its pages); the actions read the plan anew from the store at every step.
struct TabellenBezug
{
    Kontext kontext;
    std::string planId;
    std::string titel;
    PositionsListe liste;
    QPointer<QWidget> bildschirm;
};

// The screen for the actions of a table built in `kontext`: its building element when it has one.
QPointer<QWidget> bildschirmVon(const Kontext& kontext, QWidget* sonst);

// Opens the position editor for row `zeile` (or its sub-position `unterIndex`; with `istNeu` and
// an `unterIndex` of -1 a new sub-position) and writes its result as plan updates: the values,
// a removal, a split (then the editor for the next sub-position opens), or the month-values
// editor. Nothing is written when the editor is dismissed or the screen is gone.
void bearbeitePosition(const TabellenBezug& bezug, int zeile, bool istNeu,
                       std::optional<std::string> anzeigename = std::nullopt,
                       std::optional<int> unterIndex = std::nullopt);
// Opens the month-values editor for the row (or sub-position) and writes its lists together with
// the editor result `e` as one plan update; the back arrow writes nothing.
void bearbeiteMonatswerte(const TabellenBezug& bezug, int zeile, const PositionsErgebnis& e,
                          std::optional<int> unterIndex);
// The dialog "Bezeichnung ändern" for a row with sub-positions; an empty or unchanged answer
// writes nothing.
QWidget* umbenennePosition(const TabellenBezug& bezug, int zeile, const std::string& name);
// The sheet that offers the free rows (equal display names once); the chosen row opens the editor.
QWidget* waehleFreiePosition(const TabellenBezug& bezug, const std::vector<int>& freieZeilen);

// The plan edits, run on the copy of the document inside one update.
// Appends a zero sub-position to the row and returns its index (-1 when the row is missing).
int haengeUnterpositionAn(Json& dokument, const PositionsListe& liste, int zeile);
// Applies an editor result: the values (a split moves the row's values into its first
// sub-position), or a removal of the row (values zeroed, name and rates kept) or sub-position.
void schreibePositionsAenderung(Json& dokument, const PositionsListe& liste, int zeile,
                                std::optional<int> unterIndex, const PositionsErgebnis& e);
// Writes the month-values editor's lists with the name, rate, term, season and increase of `e`.
void schreibeMonatswerte(Json& dokument, const PositionsListe& liste, int zeile,
                         std::optional<int> unterIndex, const PositionsErgebnis& e,
                         const std::map<std::string, std::vector<double>>& listen);

} // namespace kwx
