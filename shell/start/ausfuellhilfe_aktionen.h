#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"

#include <functional>

namespace kwx {

// The two actions of the home page's fill-in workbook card. The workbooks live in a later layer,
// so the application's composition root supplies them; an empty member is replaced by a stand-in
// that shows "Noch nicht verfügbar" (and creates no plan).
struct AusfuellhilfeAktionen
{
    // "Leere Ausfüll-Hilfe speichern": writes the empty fill-in workbook and offers it for saving;
    // reports its own outcome.
    std::function<void(const Kontext& kontext)> speichereLeereAusfuellhilfe;
    // "Ausgefüllte Datei als neuen Plan einlesen": the plan it added, or null; reports its own
    // outcome.
    std::function<PlanPtr(const Kontext& kontext)> planAusAusfuellhilfe;
};

void setzeAusfuellhilfeAktionen(AusfuellhilfeAktionen aktionen);

void speichereLeereAusfuellhilfe(const Kontext& kontext);
PlanPtr planAusAusfuellhilfe(const Kontext& kontext);

} // namespace kwx
