/*
 * Builds the plan's check workbook completely in memory and only then offers the bytes for sharing
 * or saving, so a failed build never reaches that step.
 */
#include "checkbook/pruefmappe_speichern.h"

#include "calc/rechenergebnis.h"
#include "checkbook/pruefmappe.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/waehrung.h"

#include <exception>

namespace kwx::pruef {

std::string pruefmappenDateiName(const Plan& plan)
{
    return DateiAblage::dateiNameFuerPlan(plan.planId(), plan.planName()) + " - Pruefmappe.xlsx";
}

void speicherePruefmappe(const TeilenUmgebung& umgebung, const Plan& plan)
{
    std::string bytes;
    // Only the build is covered; an exception from teileOderSpeichere passes on to the caller.
    try {
        bytes = erstellePruefmappe(plan.modell(), plan.ergebnis(), plan.planName(),
                                   std::string(waehrungsSymbol(waehrungDesPlans(plan))));
    } catch (const std::exception& fehler) {
        protokolliere("Prüfmappe konnte nicht erstellt werden", fehler.what());
        // The message callback may be unset; the failure is in the log either way.
        if (umgebung.zeigeMeldung) umgebung.zeigeMeldung(pruefmappeFehlerText);
        return;
    }
    teileOderSpeichere(umgebung, bytes, pruefmappenDateiName(plan), "Prüfmappe gespeichert.",
                       "Prüfmappe speichern");
}

} // namespace kwx::pruef
