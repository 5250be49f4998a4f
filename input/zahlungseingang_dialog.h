#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace kwx {

// Number of shares the dialog shows and writes: the same month and 1 to 4 months later.
inline constexpr int anteileZahlungseingang = 5;

// "im selben Monat", "nach 1 Monat", "nach {0} Monaten" for offset k (translated).
std::string zahlungsVersatzText(int k);

// The hint of the dialog: "Die Anteile ergeben … statt 100 %." while the fields' sum differs from
// 100 by more than 0.001, else none.
std::optional<std::string> verteilungsHinweis(const std::array<std::string, anteileZahlungseingang>& felder);
// The five field values as fractions, in field order.
std::vector<double> verteilungAusFeldern(const std::array<std::string, anteileZahlungseingang>& felder);

// The sheet "Zahlungseingang der Kunden"; on a result (while `seite` lives) one plan update sets
// `forderungsverteilung` to exactly five shares. Returns the open sheet.
QDialog* oeffneZahlungseingang(QWidget* seite, const Kontext& kontext, const PlanPtr& plan);

} // namespace kwx
