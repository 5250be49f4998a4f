#pragma once

#include "core/json.h"

#include <optional>
#include <string>

namespace kwx {

// Longest payment term in months.
inline constexpr int hoechstesZahlungsziel = 24;

// The text of a payment term in months: negative "wie unter „Zahlungseingang der Kunden“",
// 0 "sofort (im selben Monat)", 1 to 4 and 6 in days ("180 Tage"), 5 and from 7 in months.
std::string zahlungszielText(int monate);

// Writes `zahlungsziel` of a position map: none leaves it; a negative term, or 0 without
// `nullBehalten`, removes the key; anything else is stored clamped to 0..24. Revenue lines pass
// `nullBehalten`, because for them a stored 0 (same month) differs from no term of their own.
void setzeZahlungsziel(Json& position, std::optional<int> monate, bool nullBehalten = false);

} // namespace kwx
