#pragma once

#include "core/datum.h"
#include "core/plan.h"
#include "core/plan_export.h"
#include "core/qt/kontext.h"
#include "workbooks/ausfuell_lesen.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kwx {

class PlanSpeicher;

// The platform side of the fill-in workbook actions, replaceable in tests.
struct AusfuellDienste
{
    // The open-file dialog: the chosen path, none when cancelled; throws when it cannot be shown.
    std::function<std::optional<std::string>(const std::string& titel,
                                             const std::optional<std::string>& startOrdner)>
        waehleDatei;
    std::function<std::optional<std::string>()> standardSicherungsOrdner;
    // The confirmation before the values replace the plan's: true "Übernehmen".
    std::function<bool(const std::string& planName, bool ausAnderemPlan)> bestaetige;
    std::function<TeilenUmgebung()> teilen;
    std::function<Datum()> heute; // local date
};
AusfuellDienste standardAusfuellDienste(const Kontext& kontext);

// The export page's card "Excel-Ausfüll-Hilfe" with its two buttons.
QWidget* ausfuellhilfeKarte(const Kontext& kontext, const PlanPtr& plan);
void ausfuellHilfeErstellenAktion(const Kontext& kontext, const PlanPtr& plan);
void ausgefuellteDateiUebernehmenAktion(const Kontext& kontext, const PlanPtr& plan);

// Saves the fill-in workbook of the plan.
void speichereAusfuellhilfe(const Kontext& kontext, const PlanPtr& plan, const AusfuellDienste& dienste);
// Saves a workbook for a plan still to be created (the home page's "Leere Ausfüll-Hilfe speichern").
void speichereLeereAusfuellhilfeMappe(const Kontext& kontext);
void speichereLeereAusfuellhilfeMappe(const Kontext& kontext, const AusfuellDienste& dienste);
// Reads a filled-in workbook back into the plan after a trial, a confirmation and a backup copy;
// reports every outcome itself.
void uebernimmAusfuellhilfe(const Kontext& kontext, const PlanPtr& plan, const AusfuellDienste& dienste);
// A new plan from a filled-in workbook, added to the store; null when none was made.
PlanPtr neuerPlanAusAusfuellhilfe(const Kontext& kontext);
PlanPtr neuerPlanAusAusfuellhilfe(const Kontext& kontext, const AusfuellDienste& dienste);

// Picks and reads a workbook; none when cancelled or a message was shown.
std::optional<AusfuellMappe> waehleAusfuellhilfe(const Kontext& kontext, const AusfuellDienste& dienste);

struct UebernahmeErgebnis
{
    bool gespeichert = false;
    std::vector<std::string> hinweise;
};
// Backup copy "<name> (<suffix>)", then the values as one undo step. Throws when the copy or the
// change fails (the plan is then unchanged).
UebernahmeErgebnis wendeAusfuellhilfeAn(PlanSpeicher& speicher, const std::string& planId,
                                        const AusfuellMappe& mappe, const std::string& suffix);

bool bestaetigeUebernahmeDialog(const Kontext& kontext, const std::string& planName, bool ausAnderemPlan);
void zeigeMeldungMitHinweisen(const Kontext& kontext, const std::string& text,
                              const std::vector<std::string>& hinweise);

} // namespace kwx
