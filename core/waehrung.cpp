/*
 * Looks up the member name, ISO code and symbol of a currency in one constant table, and finds a
 * currency from a code, a JSON document or a plan. An absent or unknown code ends as euro instead
 * of an error. The display currency is a separate variable that reading a plan does not change.
 */
#include "core/waehrung.h"

#include "core/plan.h"

namespace kwx {

namespace {
struct WaehrungsDaten
{
    std::string_view member;
    std::string_view iso;
    std::string_view symbol;
};

constexpr WaehrungsDaten waehrungsDaten[] = {
    {"ars", "ARS", "ARS"}, {"brl", "BRL", "R$"}, {"cad", "CAD", "CAD"}, {"chf", "CHF", "CHF"},
    {"clp", "CLP", "CLP"}, {"eur", "EUR", "€"},  {"gbp", "GBP", "£"},   {"idr", "IDR", "Rp"},
    {"mxn", "MXN", "MXN"}, {"pln", "PLN", "zł"}, {"try", "TRY", "TRY"}, {"usd", "USD", "$"},
    {"uyu", "UYU", "UYU"},
};
// Compares the counts only. The rows must also follow the order of the enum, because `daten` uses
// its value as index: `eur` is 5 and reads row 5.
static_assert(std::size(waehrungsDaten) == alleWaehrungen.size());

const WaehrungsDaten& daten(Waehrung w)
{
    return waehrungsDaten[static_cast<int>(w)];
}

Waehrung aktuelle = Waehrung::eur;
} // namespace

std::string_view isoCode(Waehrung w)
{
    return daten(w).iso;
}
std::string_view waehrungsSymbol(Waehrung w)
{
    return daten(w).symbol;
}
std::string waehrungAlsText(Waehrung w)
{
    return "Waehrung." + std::string(daten(w).member);
}

Waehrung waehrungAusCode(const std::optional<std::string>& code)
{
    if (!code) return Waehrung::eur;
    for (Waehrung w : alleWaehrungen)
        if (isoCode(w) == *code) return w;
    return *code == "BRA" ? Waehrung::brl : Waehrung::eur;
}

Waehrung waehrungDesDokuments(const Json& dokument)
{
    if (dokument.is_object()) {
        const auto it = dokument.find("waehrung");
        // A value that is no string is treated like a missing one.
        if (it != dokument.end() && it->is_string()) return waehrungAusCode(it->get<std::string>());
    }
    return waehrungAusCode(std::nullopt);
}

Waehrung waehrungDesPlans(const Plan& plan)
{
    return waehrungDesDokuments(plan.dokument());
}

Waehrung aktuelleWaehrung()
{
    return aktuelle;
}
void setzeAktuelleWaehrung(Waehrung w)
{
    aktuelle = w;
}

} // namespace kwx
