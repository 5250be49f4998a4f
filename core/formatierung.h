#pragma once

#include "core/datum.h"
#include "core/plan.h"
#include "core/sprache.h"
#include "core/waehrung.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// Numbers, amounts, percentages and months as shown and printed: by the current UI language and
// the current display currency. Minus signs are U+2212 unless said otherwise.

struct BetragOptionen
{
    std::optional<Waehrung> waehrung = std::nullopt; // none: `aktuelleWaehrung`
    bool mitSymbol = true;
    bool mitCent = false;
};

// Rounded half away from zero, digits grouped by threes; a value that rounds to 0 has no sign.
std::string formatiereGanzzahl(double x);
// Two decimals after cent rounding at 15 significant digits (1.005 gives "1,01").
std::string formatiereMitCent(double x);
// Digits with the currency symbol: after a no-break space, in English in front
// ("−€1,234", "CHF 1,234").
std::string formatiereBetrag(double betrag, const BetragOptionen& optionen = {});

std::string_view tausenderTrenner();
std::string_view dezimalTrenner();
// Exactly `stellen` decimals (0..20), no grouping, hyphen-minus for negative values.
std::string formatiereDezimal(int stellen, double x);
// "+5 %", "−13 %", "+0 %" for a change given as a fraction.
std::string prozentAenderungText(double x);

// The twelve names of the current language (or of the given one), January first.
const std::array<std::string_view, 12>& monatsnamen();
const std::array<std::string_view, 12>& monatsnamen(Sprache sprache);
const std::array<std::string_view, 12>& kurzeMonatsnamen();
const std::array<std::string_view, 12>& kurzeMonatsnamen(Sprache sprache);

// Full month name and year of an absolute month number (year * 12 + month - 1).
std::string monatsLabel(int absoluterMonat);
// Full month name of month 1..12, a blank, the year.
std::string monatMitJahr(int jahr, int monat);
// Short name of plan month `index` (0 = January of the first plan year) with its calendar year.
std::string monatKurzMitJahr(int planStartJahr, int index);
inline std::string monatKurzMitJahr(const Plan& plan, int index)
{
    return monatKurzMitJahr(plan.planStartJahr(), index);
}

// Day and month with two digits in the order and with the separator of the language.
std::string formatiereDatum(const Datum& datum);

} // namespace kwx
