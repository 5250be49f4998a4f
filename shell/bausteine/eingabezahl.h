#pragma once

#include "core/json.h"

#include <string>
#include <string_view>

namespace kwx {

// Numbers are typed and prefilled in German notation whatever the UI language: the full stop
// separates thousands, the comma is the decimal mark.

// Drops every "." that separates thousands, turns "," into the decimal point, drops "%", reads
// the minus sign U+2212 as "-", trims; 0 when the rest is no number ("1.234,5" gives 1234.5,
// "1.500" gives 1500, "1 000" gives 0). Without a comma, full stops that cannot all separate
// thousands (not followed by exactly three digits) are read as the decimal point: "20.5" gives
// 20.5, "0.5" gives 0.5, "1.2.3" gives 0.
double leseEingabezahl(std::string_view text);

// The text a number field shows once it loses focus, so a misreading shows at once: the number
// as leseEingabezahl reads it, in German notation without grouping and without rounding
// ("20.5" gives "20,5", "1.500" gives "1500"); an empty, zero or unreadable text stays as typed.
std::string gelesenerZahlText(std::string_view text);

// The text that prefills a number field: empty for 0, plain digits for a whole number, else at
// most two decimals with a decimal comma ("12,5"); the inverse of leseEingabezahl for values with
// at most two decimals.
std::string zahlAlsEingabetext(double x);

// Like zahlAlsEingabetext, but 0 gives "0" and the decimal separator is the UI language's.
std::string formatiereZahlKurz(double x);

// Percent number of a fraction without the percent sign (0.055 gives "5,5" in German).
std::string prozentText(double bruchteil);

// "monatlich" for 12 payments a year, "jährlich" for 1, else "vierteljährlich"; translated.
std::string rhythmusText(int zahlungenProJahr);

// Money text that shows cents only when the amount has cents ("1.234,50 €", "1.234 €").
std::string formatiereBetragExakt(double betrag);

// Whether a loan entry of the plan document is a loan: a payout date and an amount above 0.
bool hatAuszahlung(const Json& kredit);

} // namespace kwx
