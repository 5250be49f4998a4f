/*
 * Keeps one replaceable report callback in a function-local static; the setter swaps it, and the
 * action calls it or, while empty, shows a message.
 */
#include "results/szenarien_pdf.h"

#include "core/qt/meldung.h"
#include "core/uebersetzung.h"

namespace kwx {

namespace {
SzenarienAlsPdf& aktion()
{
    static SzenarienAlsPdf a;
    return a;
}
} // namespace

void setzeSzenarienAlsPdf(SzenarienAlsPdf neu)
{
    aktion() = std::move(neu);
}

void szenarienAlsPdf(const Kontext& kontext, const PlanPtr& plan)
{
    if (aktion())
        aktion()(kontext, plan);
    else
        zeigeMeldung(kontext, uebersetze("Noch nicht verfügbar"));
}

} // namespace kwx
