#pragma once

#include "calc/plan_ergebnis.h"
#include "core/json.h"
#include "core/szenario_abweichungen.h"

#include <string>

namespace kwx {

// The what-if settings of a plan (document key `szenarioRechner`); changes in percent.
struct SzenarioRechnerEinstellung
{
    bool aktiv = false;
    double umsatz = 0;   // revenue
    double material = 0; // goods and purchased services
    double personal = 0; // staff costs
    double kosten = 0;   // every operating-cost category
    int verzug = 0;      // months by which customers pay later

    bool operator==(const SzenarioRechnerEinstellung&) const = default;
};

// Reads `szenarioRechner` of a plan document; missing, null or mistyped values read as off / 0,
// `verzug` drops its fraction and is otherwise kept as stored (see zahlungsverzugFuerRechnung).
SzenarioRechnerEinstellung szenarioRechnerAusPlan(const Json& dokument);
// {"aktiv", "umsatz", "material", "personal", "kosten", "verzug"} in this order.
Json szenarioRechnerAlsJson(const SzenarioRechnerEinstellung& e);
// The deviation set of the what-if variant: percentages as fractions; other income never varies
// and only the seven standard cost categories get an entry.
SzenarioAbweichungen abweichungenAusSzenarioRechner(const SzenarioRechnerEinstellung& e);
// The payment delay the calculation uses for a stored `verzug`: 0 for none or less, at most the
// months of the longest plan (a longer delay moves every receipt past the plan's end anyway, and a
// hand-edited document must not ask the overlay for billions of leading zeros).
inline int zahlungsverzugFuerRechnung(int verzug)
{
    return verzug < 0 ? 0 : (verzug > 14 * 12 ? 14 * 12 : verzug);
}
// One translated line naming every changed setting, empty when nothing is changed. Ignores `aktiv`.
std::string szenarioRechnerText(const SzenarioRechnerEinstellung& e);

} // namespace kwx
