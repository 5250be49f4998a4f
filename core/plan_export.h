#pragma once

#include "core/datei_ablage.h"
#include "core/json.h"
#include "core/plan.h"
#include "core/plan_speicher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kwx {

// A file that is no readable plan export file. `what()` is one of "keine JSON-Datei", "kein Plan",
// "neuere Version", "unvollständiger Plan"; the caller decides how to show it.
class PlanFormatFehler : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The export file: `_format`, `_version` 1, `_id`, then every key of the document in its order
// (a document key named like one of the three replaces its value in place), one blank of indent per
// level, UTF-8 without byte order mark.
std::string exportText(const std::string& planId, const Json& dokument);

// The two helpers over the store and the plan folder are inline, so the reader below does not link
// them (the fuzz target reads files without either).
// The export file of a stored plan's current document; throws std::out_of_range for an unknown id.
inline std::string exportiereAlsJson(PlanSpeicher& speicher, const std::string& planId)
{
    const PlanPtr plan = speicher.planMitId(planId);
    if (!plan) throw std::out_of_range("Unbekannter Plan: " + planId);
    return exportText(planId, plan->dokument());
}

// The trial of an imported document; it shares the document and changes nothing in it.
using PlanDateiProbe = std::function<void(const std::shared_ptr<Json>& dokument)>;

// Reads an export file (an optional UTF-8 byte order mark is dropped) and returns the plan document
// without `_format`, `_version` and `_id`; it is not migrated. `probe` is the trial the document must
// pass (calc/plan_datei.h: it must read as a model and calculate); whatever it throws refuses the file
// as "unvollständiger Plan". Throws PlanFormatFehler.
Json lesePlanDatei(std::string_view text, const PlanDateiProbe& probe);

// The suggested file name: the plan's file name in the plan folder (without a counter), ".json".
inline std::string exportDateiName(const Plan& plan)
{
    return DateiAblage::dateiNameFuerPlan(plan.planId(), plan.planName()) + ".json";
}

// Reads all bytes of a picked file; throws std::runtime_error when it cannot be read or is larger than
// `maxBytes`.
inline constexpr std::size_t maxDateiGroesse = 64u * 1024u * 1024u;
std::string leseGewaehlteDatei(const std::string& pfad, std::size_t maxBytes = maxDateiGroesse);

// Result of offering file bytes for sharing.
enum class TeilenErgebnis { geteilt, abgebrochen, nichtMoeglich };
// "TeilenErgebnis." and the member name.
std::string teilenErgebnisText(TeilenErgebnis ergebnis);

// What the platform's save dialog is asked to do: the dialog writes `bytes` to the confirmed path.
struct SpeicherDialogAnfrage
{
    std::string titel;
    std::string dateiName;
    std::optional<std::string> startOrdner; // none: the dialog's own choice
    const std::string* bytes = nullptr;
};
enum class SpeicherDialogErgebnis { gespeichert, abgebrochen, fehlgeschlagen };

// The platform and screen services `teileOderSpeichere` uses; the screen state that asks is reached
// only through `nochAufBildschirm` and `zeigeMeldung`. Empty functions count as: no sharing, no
// default folder, still on screen, nothing shown.
struct TeilenUmgebung
{
    std::function<TeilenErgebnis(const std::string& bytes, const std::string& dateiName)> teileDatei;
    std::function<std::optional<std::string>()> standardSicherungsOrdner;
    std::function<SpeicherDialogErgebnis(const SpeicherDialogAnfrage&)> speicherDialog;
    std::function<bool()> nochAufBildschirm;
    std::function<void(const std::string&)> zeigeMeldung;
};

// Offers the bytes for sharing and, where the platform cannot share, through the save dialog; shows
// the success message, nothing on cancel, "Die Datei konnte nicht gespeichert werden." on a failure.
void teileOderSpeichere(const TeilenUmgebung& umgebung, const std::string& bytes,
                        const std::string& dateiName, const std::string& erfolgsMeldung,
                        const std::string& dialogTitel);

// "Als Datei sichern": the export file of the plan's current document under `dateiName` (the caller
// passes `exportDateiName` of the plan).
void sicherePlanAlsDatei(const TeilenUmgebung& umgebung, const Plan& plan, const std::string& dateiName);

} // namespace kwx
