#pragma once

#include "calc/plan_ergebnis.h"

#include "calc/rechenergebnis.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Sum of entries 12k .. 12k + 11 of a series. A year outside 0..years-1 (or a series too short for
// it) is a defect of the caller and throws std::out_of_range.
double summeImPlanjahr(const Rechenergebnis& ergebnis, std::string_view schluessel, int k);
double summeImPlanjahr(const Plan& plan, std::string_view schluessel, int k);

// Balance at the end of grid month m: banksaldo[m] + ueberdeckung[m]; throws std::out_of_range
// outside 0..M-1.
double kontostandMonatsende(const Rechenergebnis& ergebnis, int m);
double kontostandMonatsende(const Plan& plan, int m);
// The month-end balance of every plan month, January of the first plan year first.
std::vector<double> kontostaendeMonatsende(const Plan& plan);

// First month from `startMonat` on with the lowest end-of-month balance, and that balance.
std::pair<int, double> tiefsterKontostand(const Rechenergebnis& ergebnis, int startMonat);
std::pair<int, double> tiefsterKontostand(const Plan& plan);

// Desired reserve minus the lowest balance, at least 0.
double zusaetzlicherFinanzierungsbedarf(double reserve, double tiefsterSaldo);
double zusaetzlicherFinanzierungsbedarf(const Plan& plan);

} // namespace kwx
