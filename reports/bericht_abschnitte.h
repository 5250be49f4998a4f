#pragma once

#include "calc/zeitraum.h"
#include "reports/bericht.h"

#include <optional>
#include <string>
#include <vector>

namespace kwx {

// Appends the sections after the year tables to the context's flow, in their fixed order:
// capital need, personal costs, viability, key figures, scenarios, inputs in detail.
void fuegeAbschnitteHinzu(BerichtKontext& kontext);

// Full month name and calendar year of a month index of the plan ("März 2026").
std::string monatJahrText(const Plan& plan, int monat);

// Start-up phase, capital need and financing, the shortfall warning and the counter-check without
// the start-up grant.
std::vector<pdf::ElementPtr> abschnittKapitalbedarf(const Plan& plan);
// The warning of an additional financing need above 0.5, none otherwise.
std::optional<std::string> fehlbetragsWarnung(double zusaetzlicherBedarf);
// Key figures of every plan year and the derivation of the debt-service coverage.
std::vector<pdf::ElementPtr> abschnittKennzahlen(const Plan& plan);
// True for a text that starts with "−" or with "-" and a digit.
bool istNegativerBetragText(const std::string& text);
// One cell of the derivation table: red when right-aligned and negative.
pdf::ElementPtr kennzahlZelle(const std::string& text, bool fett, double schriftGroesse,
                              bool linksbuendig = false);
// The DSCR with two decimals and "x", "–" when there is none.
std::string dscrText(const std::optional<double>& dscr);

// Viability per shown year and the month from which the living costs stay covered.
std::vector<pdf::ElementPtr> abschnittTragfaehigkeit(const Plan& plan, const std::vector<Zeitraum>& spalten);
// The founder's personal items by group, monthly and yearly.
std::vector<pdf::ElementPtr> abschnittPersoenlicheKosten(const Plan& plan);
// Worst, best and what-if assumptions and the comparison of the variants; starts a new page when
// other sections precede it.
std::vector<pdf::ElementPtr> abschnittPlanungsszenarien(const Plan& plan, bool folgtAufAnderes);
// Yearly sums of every input line, the investments, one-off payments and loans.
std::vector<pdf::ElementPtr> abschnittEingabenImDetail(const Plan& plan);

// Group of a personal item by its form row: 0..5 for the six groups, -1 for none.
int privatGruppe(double zeile);

} // namespace kwx
