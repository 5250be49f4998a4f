#pragma once

#include "core/plan_modell.h"
#include "core/szenario_abweichungen.h"

#include <string_view>

namespace kwx {

// The model of a scenario variant: prices, cost amounts and salaries moved by the deviations, and
// receipts of revenue and other income `verzugMonate` later. Lists that do not change are shared
// with `modell`, which stays as it is. A negative delay counts as 0.
PlanModell mitSzenario(const PlanModell& modell, const SzenarioAbweichungen& abweichungen, int verzugMonate);

// The fraction of one cost category; 0 when the set has none for it.
double kostenAbweichung(const SzenarioAbweichungen& abweichungen, std::string_view kategorie);

// A new series with every value multiplied by `faktor`.
Reihe skaliereReihe(const Reihe& reihe, double faktor);

// The line with its prices moved by `abweichung` and its commission rates by `provisionsFaktor`;
// a line with its own payment term pays `verzugMonate` later (not limited to 24).
ErloesPosition erloesPositionMitSzenario(const ErloesPosition& position, double abweichung,
                                         int verzugMonate = 0, double provisionsFaktor = 1);

} // namespace kwx
