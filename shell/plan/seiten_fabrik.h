#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/plan/plan_seite.h"
#include "shell/plan/seiten_zustand.h"

#include <functional>

class QWidget;

namespace kwx {

// Builds one page of the plan view: the context of the view, the plan the page is given (the
// what-if variant for the pages that compute with it, else the stored plan), the page switch and
// the page's state, which survives the rebuilds after plan edits and is new each time the page is
// opened (never null). Pages of later layers (input, results, reports) come in through this
// table, which the application's composition root fills.
using SeitenBauer = std::function<QWidget*(const Kontext& kontext, const PlanPtr& plan,
                                           const OeffneSeite& oeffneSeite, const SeitenZustandPtr& zustand)>;

// Sets the builder of a page; an empty function puts the stand-in back ("Noch nicht verfügbar"
// for the pages of later layers, the shell's own page for `ueberblick` and `eingaben`).
void setzeSeitenBauer(PlanSeite seite, SeitenBauer bauer);

// A new element of the page, built by its builder. A null `zustand` gives the page a fresh one.
QWidget* baueSeite(PlanSeite seite, const Kontext& kontext, const PlanPtr& plan,
                   const OeffneSeite& oeffneSeite, SeitenZustandPtr zustand = nullptr);

// The stand-in of a page not built yet: its label above "Noch nicht verfügbar" (key
// "seite_nicht_verfuegbar").
QWidget* platzhalterSeite(PlanSeite seite);

} // namespace kwx
