#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

class QWidget;

namespace kwx::pruef {

// The export page's check card (the page shows it only in check mode): heading, the button
// "Prüfmappe (Excel)" and a note; German in every UI language.
QWidget* pruefmappenKarte(const Kontext& kontext, PlanPtr plan, QWidget* eltern = nullptr);

// The button's press handler: builds the check workbook of the page's plan and offers it for saving;
// messages appear over the page's window.
void pruefmappeErstellenAktion(QWidget* seite, const Kontext& kontext, const Plan& plan);

} // namespace kwx::pruef
