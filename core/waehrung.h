#pragma once

#include "core/json.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

class Plan;

// Currencies a plan can name. Amounts carry the symbol but are never converted.
// `try_` is the Turkish lira (`try` is a keyword).
enum class Waehrung { ars, brl, cad, chf, clp, eur, gbp, idr, mxn, pln, try_, usd, uyu };

inline constexpr std::array<Waehrung, 13> alleWaehrungen = {
    Waehrung::ars, Waehrung::brl, Waehrung::cad, Waehrung::chf,  Waehrung::clp, Waehrung::eur, Waehrung::gbp,
    Waehrung::idr, Waehrung::mxn, Waehrung::pln, Waehrung::try_, Waehrung::usd, Waehrung::uyu};

// The currencies offered for choice when a plan is set up.
inline constexpr std::array<Waehrung, 1> freigegebeneWaehrungen = {Waehrung::eur};

std::string_view isoCode(Waehrung w);
std::string_view waehrungsSymbol(Waehrung w);
// "Waehrung." followed by the member name ("Waehrung.try" for the lira).
std::string waehrungAlsText(Waehrung w);

// The member with exactly this ISO code; the old code "BRA" reads as `brl`, anything else
// (lower case, none) as `eur`.
Waehrung waehrungAusCode(const std::optional<std::string>& code);
// The currency under `waehrung` of a plan document.
Waehrung waehrungDesDokuments(const Json& dokument);
Waehrung waehrungDesPlans(const Plan& plan);

// The display currency for the whole run; `eur` until the plan view or a report sets it.
Waehrung aktuelleWaehrung();
void setzeAktuelleWaehrung(Waehrung w);

} // namespace kwx
