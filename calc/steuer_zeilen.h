#pragma once

#include "calc/plan_ergebnis.h"
#include "calc/rechenergebnis.h"
#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "core/plan_modell.h"

#include <functional>
#include <vector>

namespace kwx {

// Rows of one block over a column list, bound to one plan (for the report and workbook writers).
using ZeilenBauer = std::function<std::vector<TabellenZeile>(const std::vector<Zeitraum>&)>;

// Tax reconciliation: "Steueraufwand", "Steuerzahlungen", "Offener Saldo kumuliert" (from the first
// plan month); empty when both plan totals are below 0.005. Missing tax series count as 0.
std::vector<TabellenZeile> steuerAbstimmungsZeilen(const PlanModell& modell, const Rechenergebnis& ergebnis,
                                                   const std::vector<Zeitraum>& zeitraeume);

// Loan block: payouts, interest, repayment, debt service, remaining debt at the period end; empty
// when no loan series holds a value other than 0 in a plan month.
std::vector<TabellenZeile> darlehensZeilen(const PlanModell& modell, const Rechenergebnis& ergebnis,
                                           const std::vector<Zeitraum>& zeitraeume);

// The same on a plan object, through its model and result.
std::vector<TabellenZeile> steuerAbstimmungsZeilen(const Plan& plan, const std::vector<Zeitraum>& zeitraeume);
std::vector<TabellenZeile> darlehensZeilen(const Plan& plan, const std::vector<Zeitraum>& zeitraeume);

// The builders bound to a plan; the function keeps the plan alive.
ZeilenBauer steuerAbstimmungsBauer(PlanPtr plan);
ZeilenBauer darlehensBauer(PlanPtr plan);

} // namespace kwx
