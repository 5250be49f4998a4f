#include "core/plan_laden.h"

#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/json.h"
#include "core/parallel.h"
#include "core/plan_speicher.h"

#include <chrono>
#include <string>
#include <vector>

namespace kwx {

PlanLadeBericht ladeAllePlaene(PlanSpeicher& speicher, DateiAblage& ablage, const AssetJsonLeser& leseAsset)
{
    const auto beginn = std::chrono::steady_clock::now();
    // The plan folder is read while no save of the store is under way.
    speicher.warteAufSpeichern();
    PlanDokumente dokumente = ablage.ladePlanDateien();

    if (speicher.vorlagen().empty() && leseAsset) {
        for (const std::string_view asset : vorlagenAssets) {
            try {
                speicher.vorlagen().push_back(leseAsset(asset));
            } catch (const std::exception&) {
                break;
            }
        }
    }

    for (const auto& [planId, fehler] : speicher.ersetzePlaene(std::move(dokumente)))
        protokolliere("Plan nicht lesbar", planId + ": " + fehler);

    PlanLadeBericht bericht;
    const std::vector<PlanPtr> plaene = speicher.sichtbarePlaene();
    bericht.plaene = plaene.size();
    // Encoding every document to count it costs as much as reading the files, so it is shared out too.
    std::vector<std::size_t> zeichenJePlan(plaene.size());
    fuerJedenParallel(plaene.size(),
                      [&](std::size_t i) { zeichenJePlan[i] = jsonTextZeichen(plaene[i]->dokument()); });
    std::size_t zeichen = 0;
    for (const std::size_t z : zeichenJePlan)
        zeichen += z;
    // Rounded to the nearest kilobyte, halves up (sizes are never negative).
    bericht.kilobyte = static_cast<long long>((zeichen + 512) / 1024);
    bericht.millisekunden =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - beginn)
            .count();

    protokolliere("Pläne geladen " + std::to_string(bericht.millisekunden) + " ms",
                  std::to_string(bericht.plaene) + " Pläne, " + std::to_string(bericht.kilobyte) + " KB");
    speicher.meldeGeladen();
    return bericht;
}

} // namespace kwx
