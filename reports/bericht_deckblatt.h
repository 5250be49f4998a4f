#pragma once

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "reports/bericht.h"

#include <QColor>

#include <string>
#include <utility>
#include <vector>

namespace kwx {

// The cover: title, period, company data, key data (or the compact P&L and the balance bridge),
// the verdict on the bank balance and the notes at the foot.
pdf::ElementPtr deckblattSeite(const BerichtKontext& kontext);

// "Der Kontostand bleibt …" or "Achtung: …" with the lowest month-end balance and its month.
std::string kontostandUrteil(const Plan& plan);
// The same for a lowest balance `betrag` in month index `monat` of a plan starting in `startJahr`.
std::string kontostandUrteilText(double betrag, int monat, int startJahr);
// Title size: 34 pt for the default title on the full cover, else 26 pt.
double deckblattTitelGroesse(bool kompakt, bool eigenerTitel);

// Label and value of the four company data lines.
std::vector<std::pair<std::string, std::string>> unternehmensDaten(const PlanModell& modell);

pdf::ElementPtr unternehmensDatenKasten(const PlanModell& modell);
pdf::ElementPtr beschriftungWertZeile(const std::string& beschriftung, const std::string& wert);
pdf::Rahmen kastenRahmen(QColor farbe);

// Key data of the full cover: revenue, profit after taxes, year-end balance.
std::vector<TabellenZeile> eckdatenZeilen(const Plan& plan, const std::vector<Zeitraum>& spalten);
// The P&L rows; without the corporation-tax rows unless the plan is a corporation.
std::vector<TabellenZeile> kompaktGuvZeilen(const Plan& plan, const std::vector<Zeitraum>& spalten);
// Opening balance, the movements and the closing balance; the rows add up in every column.
std::vector<TabellenZeile> kontostandUeberleitung(const Plan& plan, const std::vector<Zeitraum>& spalten);

} // namespace kwx
