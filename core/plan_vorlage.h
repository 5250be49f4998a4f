#pragma once

#include "core/datum.h"
#include "core/json.h"
#include "core/plan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

class PlanSpeicher;

// Loads a packaged asset such as "assets/vorlage.json" (found beside the program) as a JSON object.
// Throws std::runtime_error when it is missing, not strict UTF-8, no JSON or no object.
Json ladeAssetJson(std::string_view assetPfad);
// The same for a file given by its path.
Json ladeJsonObjektDatei(const std::filesystem::path& datei);

// Replaces, at any depth, every text under a key `name` by its translation into the current UI
// language (numbered names such as "Darlehen 2" through their key "Darlehen {0}"); in place.
void lokalisiereVorlagenNamen(Json& wert);

// A copy of `wert` (standing under `schluessel`, if any) with every monthly series resized to
// `monate` entries: zeros for `menge`, `preis`, `betrag`, `anzahl`, `gehalt`, 0.15 for `satz`;
// other lists keep their items, each adjusted.
Json passeVorlageAn(const Json& wert, std::optional<std::string_view> schluessel, int monate);

// The answers a new plan is made with.
struct NeuerPlanAngaben
{
    bool istVersteuerung = false;
    int jahre = 5;
    bool kapitalgesellschaft = true;
    std::string name;
    Datum start; // the month counts; the plan starts on its first day
    bool ustPflicht = true;
};

// A new plan document from the template, which stays unchanged. Throws std::invalid_argument when
// the template has no object under `privat` or `jahre` is no plan duration (1 to 100).
Json neuerPlanAusVorlage(const Json& vorlage, const NeuerPlanAngaben& angaben);

// The sample company; its name is not translated.
inline constexpr std::string_view musterFirmenName = "Café Lindenblüte";

// The sample plan as it is added to the store: the asset, localised, named after the sample
// company with " (Muster)" (translated). Throws as `ladeAssetJson`.
Json musterplanDokument();

// "Musterdaten zum Ausprobieren laden": adds the sample plan to the store and returns the new plan;
// every call adds one more plan under a new id. Throws as `musterplanDokument` or as the store's
// `fuegePlanHinzu`.
PlanPtr legeMusterplanAn(PlanSpeicher& speicher);

} // namespace kwx
