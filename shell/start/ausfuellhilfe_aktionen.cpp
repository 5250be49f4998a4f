/*
 * Keeps one replaceable set of actions for the program and forwards both calls to it, showing a
 * message where an action is empty.
 */
#include "shell/start/ausfuellhilfe_aktionen.h"

#include "core/qt/meldung.h"
#include "core/uebersetzung.h"

#include <utility>

namespace kwx {

namespace {

AusfuellhilfeAktionen& aktionen()
{
    static AusfuellhilfeAktionen a;
    return a;
}

void nochNichtVerfuegbar(const Kontext& kontext)
{
    zeigeMeldung(kontext, uebersetze("Noch nicht verfügbar"));
}

} // namespace

void setzeAusfuellhilfeAktionen(AusfuellhilfeAktionen neu)
{
    aktionen() = std::move(neu);
}

void speichereLeereAusfuellhilfe(const Kontext& kontext)
{
    // Works on a copy, so replacing the set while the action runs does not destroy the running
    // function.
    const auto aktion = aktionen().speichereLeereAusfuellhilfe;
    if (aktion)
        aktion(kontext);
    else
        nochNichtVerfuegbar(kontext);
}

PlanPtr planAusAusfuellhilfe(const Kontext& kontext)
{
    const auto aktion = aktionen().planAusAusfuellhilfe;
    if (aktion) return aktion(kontext);
    nochNichtVerfuegbar(kontext);
    return nullptr;
}

} // namespace kwx
