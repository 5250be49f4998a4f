/*
 * Keeps one table in memory from German source text to its list of translations and answers
 * lookups for the current language, with the German text itself as fallback. The `uebersetze`
 * overloads share one lookup and then replace the placeholders one after another in its result.
 * Loading fills a fresh table from the JSON assets and moves it over the old one at the end, so
 * entries of an earlier load do not survive. A pointer from `uebersetzungenVon` points into this
 * table and must not be kept across a load.
 */
#include "core/uebersetzung.h"

#include "core/atomare_datei.h"
#include "core/json.h"
#include "core/sprache.h"

#include <fstream>
#include <map>
#include <sstream>

namespace kwx {

namespace {
using Tabelle = std::map<std::string, std::vector<std::string>, std::less<>>;

// Filled once at start; UI thread only.
Tabelle uebersetzungen;

std::string fuelle(std::string text, const std::string& platzhalter, const std::string& wert)
{
    // The search resumes behind the inserted value, so a value that contains its own placeholder
    // ends the loop too: "{0}" filled with "a{0}" stays "a{0}".
    for (std::size_t pos = 0; (pos = text.find(platzhalter, pos)) != std::string::npos; pos += wert.size())
        text.replace(pos, platzhalter.size(), wert);
    return text;
}

std::string uebersetzt(std::string_view deutsch)
{
    const Sprache sprache = aktuelleSprache();
    if (sprache != Sprache::de) {
        if (const auto* liste = uebersetzungenVon(deutsch)) {
            // German has no entry in the list, so the language with index 3 reads entry 2.
            const auto position = static_cast<std::size_t>(sprachIndex(sprache) - 1);
            if (position < liste->size() && !(*liste)[position].empty()) return (*liste)[position];
        }
    }
    return std::string(deutsch);
}

void uebernimmEintraege(const std::string& inhalt, Tabelle& ziel)
{
    Json wurzel;
    try {
        // The parser rejects ill-formed UTF-8 inside strings.
        wurzel = Json::parse(inhalt);
    } catch (const Json::exception&) {
        return;
    }
    if (!wurzel.is_object()) return;
    for (const auto& [schluessel, wert] : wurzel.items()) {
        // Stops here but keeps the entries already put into `ziel`. The texts gather in `texte`
        // first, so a list with a bad element never gets in half.
        if (!wert.is_array()) return;
        std::vector<std::string> texte;
        texte.reserve(wert.size());
        for (const auto& t : wert) {
            if (!t.is_string()) return;
            texte.push_back(t.get<std::string>());
        }
        ziel.insert_or_assign(schluessel, std::move(texte));
    }
}
} // namespace

std::string uebersetze(std::string_view deutsch)
{
    return uebersetzt(deutsch);
}

std::string uebersetze(std::string_view deutsch, const std::vector<std::string>& werte)
{
    std::string t = uebersetzt(deutsch);
    // A placeholder without a value stays visible: with two values, "{2}" is left in the text.
    for (std::size_t i = 0; i < werte.size(); ++i)
        t = fuelle(t, "{" + std::to_string(i) + "}", werte[i]);
    return t;
}

std::string uebersetze(std::string_view deutsch,
                       const std::vector<std::pair<std::string, std::string>>& werte)
{
    std::string t = uebersetzt(deutsch);
    for (const auto& [name, wert] : werte)
        t = fuelle(t, "{" + name + "}", wert);
    return t;
}

std::string uebersetze(std::string_view deutsch, std::initializer_list<PlatzhalterWert> werte)
{
    std::vector<std::string> texte;
    texte.reserve(werte.size());
    for (const auto& w : werte)
        texte.push_back(w.text);
    return uebersetze(deutsch, texte);
}

std::string uebersetze(std::string_view deutsch,
                       std::initializer_list<std::pair<std::string, std::string>> werte)
{
    // The explicit vector type selects the vector overload; passing `werte` on as it is would call
    // this function again.
    return uebersetze(deutsch, std::vector<std::pair<std::string, std::string>>(werte));
}

bool istUebersetzbar(std::string_view deutsch)
{
    return uebersetzungen.find(deutsch) != uebersetzungen.end();
}

const std::vector<std::string>* uebersetzungenVon(std::string_view deutsch)
{
    const auto it = uebersetzungen.find(deutsch);
    return it == uebersetzungen.end() ? nullptr : &it->second;
}

void ladeUebersetzungen(const AssetLeser& leseAsset)
{
    Tabelle neu;
    for (std::string_view asset : uebersetzungsAssets) {
        std::optional<std::string> inhalt;
        // A reader that throws counts as a missing asset, so the other asset still loads.
        try {
            inhalt = leseAsset(asset);
        } catch (const std::exception&) {
            inhalt.reset();
        }
        if (inhalt) uebernimmEintraege(*inhalt, neu);
    }
    uebersetzungen = std::move(neu);
}

void ladeUebersetzungenAusOrdner(const std::filesystem::path& assetsOrdner)
{
    ladeUebersetzungen([&](std::string_view asset) -> std::optional<std::string> {
        constexpr std::string_view praefix = "assets/";
        // The folder already stands for "assets/", so "assets/uebersetzungen_app.json" is looked
        // up in it as "uebersetzungen_app.json".
        if (asset.starts_with(praefix)) asset.remove_prefix(praefix.size());
        std::ifstream datei(assetsOrdner / pfadAusUtf8(asset), std::ios::binary);
        if (!datei) return std::nullopt;
        std::ostringstream puffer;
        puffer << datei.rdbuf();
        return std::move(puffer).str();
    });
}

} // namespace kwx
