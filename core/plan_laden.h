#pragma once

#include "core/json.h"
#include "core/utf8.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace kwx {

class DateiAblage;
class PlanSpeicher;

// Gives a packaged asset ("assets/vorlage.json") as a JSON object; throws when it is missing, broken
// or no object.
using AssetJsonLeser = std::function<Json(std::string_view asset)>;

// The template documents the store is filled with at start, in this order.
inline constexpr std::string_view vorlagenAssets[] = {"assets/vorlage.json", "assets/musterdaten.json"};

// What the start-up load found.
struct PlanLadeBericht
{
    std::size_t plaene = 0;
    long long kilobyte = 0;
    long long millisekunden = 0;
};

// The start-up load of the store: every plan file of the storage (in the storage's order) replaces the
// store's plans; when the store has no template documents yet, the template and then the sample plan
// are added (the first asset that fails ends the list silently). Logs "Pläne geladen <ms> ms" with
// "<n> Pläne, <k> KB" (k: compact JSON characters of the loaded plans / 1024, rounded), then marks the
// store loaded and notifies.
PlanLadeBericht ladeAllePlaene(PlanSpeicher& speicher, DateiAblage& ablage, const AssetJsonLeser& leseAsset);

} // namespace kwx
