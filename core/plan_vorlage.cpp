/*
 * Builds plan documents from JSON assets and templates. A new plan comes from a template whose
 * monthly arrays are resized to the chosen term before the user's entries are written over it. The
 * sample plan is read from its asset, gets its names translated, and goes into the store through
 * fuegePlanHinzu. Loading errors surface as std::runtime_error with the file's path, before the
 * store is touched.
 */
#include "core/plan_vorlage.h"

#include "core/asset_ordner.h"
#include "core/atomare_datei.h"
#include "core/plan_migration.h"
#include "core/plan_speicher.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kwx {

namespace {

bool istMonatsreihe(std::string_view schluessel)
{
    static constexpr std::array<std::string_view, 5> reihen{"menge", "preis", "betrag", "anzahl", "gehalt"};
    for (const auto r : reihen)
        if (schluessel == r) return true;
    return false;
}

} // namespace

Json ladeJsonObjektDatei(const std::filesystem::path& datei)
{
    std::ifstream ein(datei, std::ios::binary);
    if (!ein) throw std::runtime_error("Asset fehlt: " + utf8AusPfad(datei));
    const std::string bytes{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    if (ein.bad()) throw std::runtime_error("Asset nicht lesbar: " + utf8AusPfad(datei));
    Json wert;
    try {
        // The parser refuses malformed UTF-8 in texts, and bytes outside texts are no JSON anyway.
        wert = Json::parse(bytes);
    } catch (const Json::exception& e) {
        throw std::runtime_error("Asset ist kein JSON: " + utf8AusPfad(datei) + ": " + e.what());
    }
    if (!wert.is_object()) throw std::runtime_error("Asset ist kein JSON-Objekt: " + utf8AusPfad(datei));
    return wert;
}

Json ladeAssetJson(std::string_view assetPfad)
{
    return ladeJsonObjektDatei(assetDatei(assetPfad));
}

// Walks the whole tree in place and translates string values under the key "name" at any depth; a
// "name" that holds an object or array is descended into instead.
void lokalisiereVorlagenNamen(Json& wert)
{
    if (aktuelleSprache() == Sprache::de) return;
    if (wert.is_object()) {
        for (auto& [schluessel, eintrag] : wert.items()) {
            if (schluessel == "name" && eintrag.is_string())
                eintrag = uebersetzeName(eintrag.get<std::string>());
            else
                lokalisiereVorlagenNamen(eintrag);
        }
    } else if (wert.is_array()) {
        for (auto& eintrag : wert)
            lokalisiereVorlagenNamen(eintrag);
    }
}

// Returns a resized copy and leaves the template unchanged. The key reaches only an object's
// direct values: array elements get none, so an array nested directly in another is copied element
// by element.
Json passeVorlageAn(const Json& wert, std::optional<std::string_view> schluessel, int monate)
{
    if (wert.is_object()) {
        Json neu = Json::object();
        for (const auto& [k, v] : wert.items())
            neu[k] = passeVorlageAn(v, std::string_view(k), monate);
        return neu;
    }
    if (wert.is_array()) {
        const std::size_t n = monate > 0 ? static_cast<std::size_t>(monate) : 0;
        // The old values and length are discarded: with monate 24, a "preis" array of any size
        // becomes 24 zeros. A plain number under such a key stays as it is.
        if (schluessel && istMonatsreihe(*schluessel)) return Json(std::vector<double>(n, 0.0));
        if (schluessel && *schluessel == "satz") return Json(std::vector<double>(n, 0.15));
        Json neu = Json::array();
        for (const auto& eintrag : wert)
            neu.push_back(passeVorlageAn(eintrag, std::nullopt, monate));
        return neu;
    }
    return wert;
}

Json neuerPlanAusVorlage(const Json& vorlage, const NeuerPlanAngaben& a)
{
    if (!vorlage.is_object() || !vorlage.contains("privat") || !vorlage["privat"].is_object())
        throw std::invalid_argument("Die Vorlage hat kein Objekt unter privat");
    // Keeps the month count between 12 and 1200.
    if (a.jahre < 1 || a.jahre > 100) throw std::invalid_argument("Ungültige Laufzeit");

    Json dokument = passeVorlageAn(vorlage, std::nullopt, a.jahre * 12);
    dokument["name"] = a.name;
    char start[16];
    std::snprintf(start, sizeof start, "%04d-%02d-01", a.start.jahr, a.start.monat);
    dokument["startDate"] = std::string(start);
    dokument["years"] = a.jahre;
    dokument["kapitalgesellschaft"] = a.kapitalgesellschaft;
    dokument["ustPflicht"] = a.ustPflicht;
    // Stays false without ustPflicht, whatever the caller passed.
    dokument["istVersteuerung"] = a.ustPflicht && a.istVersteuerung;
    dokument["privatUebernehmen"] = false;
    dokument["kstAbsenkung"] = true;
    // The year after the start: a plan starting in 2025 gets 2026. The check on "privat" above
    // guarantees an object to write into.
    dokument["privat"]["inflationAbJahr"] = a.start.jahr + 1;
    return dokument;
}

Json musterplanDokument()
{
    Json dokument = ladeAssetJson("assets/musterdaten.json");
    lokalisiereVorlagenNamen(dokument);
    // Set after localising, so the composed name is not itself run through the name translation.
    dokument["name"] = std::string(musterFirmenName) + " (" + uebersetze("Muster") + ")";
    return dokument;
}

// Throws PlanDateiFehler and adds no plan when the file cannot be written.
PlanPtr legeMusterplanAn(PlanSpeicher& speicher)
{
    return speicher.fuegePlanHinzu(musterplanDokument());
}

} // namespace kwx
