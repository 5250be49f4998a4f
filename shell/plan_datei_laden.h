#pragma once

#include "core/import_grenze.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

class PlanSpeicher;

// The stored plan that an export file corresponds to: the plan with the file's `_id`, else the
// first stored plan whose name equals the file's `name` ("Plan" for a stored plan without one).
// Null when there is none or the text is no JSON object.
PlanPtr findeVorhandenenPlan(PlanSpeicher& speicher, std::string_view text);

// The three ways a checked export file enters the store. Each throws PlanFormatFehler for a text
// that is no plan, and PlanDateiFehler when the plan file cannot be written (nothing changes then).
// A new plan under a new id; the file's `_id` is not kept.
PlanPtr importierePlan(PlanSpeicher& speicher, std::string_view text);
// A new plan named "<file's name> (Kopie)" under a new id.
PlanPtr importiereAlsKopie(PlanSpeicher& speicher, std::string_view text);
// The stored plan `planId` gets the file's document and keeps its id. Its old document and history
// stay until the new document has been written; then the history is dropped.
PlanPtr ersetzePlan(PlanSpeicher& speicher, std::string_view text, const std::string& planId);

// The modal dialog "Plan schon vorhanden": true "Ersetzen", false "Als Kopie anlegen", none when
// cancelled or dismissed.
std::optional<bool> fragePlanErsetzen(const Kontext& kontext, const std::string& name);

// The platform side of the import, replaceable in tests.
struct DateiLadenDienste
{
    // The open-file dialog: the chosen path, none when cancelled; throws when it cannot be shown.
    std::function<std::optional<std::string>(const std::string& titel,
                                             const std::optional<std::string>& startOrdner)>
        waehleDatei;
    std::function<std::optional<std::string>()> standardSicherungsOrdner;
    std::function<std::optional<bool>(const std::string& name)> frageErsetzen;
};
DateiLadenDienste standardDateiLadenDienste(const Kontext& kontext);

// "Plan aus Datei laden": picks a file, checks it, asks on a conflict, and adds, copies or replaces
// the plan. Reports every outcome itself as a short message while the context's element exists,
// and returns the resulting plan or null; never throws.
PlanPtr ladePlanAusDatei(const Kontext& kontext);
PlanPtr ladePlanAusDatei(const Kontext& kontext, const DateiLadenDienste& dienste);

} // namespace kwx
