#pragma once

#include "core/datei_ablage.h"
#include "core/json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

// The parts of the info asset that have a page.
enum class InfoTeil { anleitung, bedingungen };

// The version of the terms of use this program asks consent to.
inline constexpr std::string_view bedingungenVersion = "2026-11";

struct InfoBlock
{
    std::string text;
    bool istUeberschrift = false;
};

// App-wide values of the run, filled at start.
std::optional<Json>& infoTexte();
bool& bedingungenAkzeptiert();
std::optional<LokaleZeit>& zustimmungsDatum();

// The info asset as a JSON object; none when missing, not strict UTF-8, no valid JSON or no object.
std::optional<Json> ladeInfo(const std::filesystem::path& datei);

// Entry at the position of the current UI language; the German one (position 0) when that is empty
// or missing. Non-text entries count as empty.
std::string textInSprache(const Json& liste);
// The blocks of "anleitung" or "bedingungen" in asset order; empty without the asset or key.
std::vector<InfoBlock> infoBloecke(std::string_view schluessel);

std::string_view infoSchluessel(InfoTeil teil);
// Translated label of the page.
std::string infoTeilLabel(InfoTeil teil);
// The line of the terms page that says when the user agreed.
std::string zustimmungsZeile();

// Startup: consent state from the settings `bedingungen` and `bedingungen_datum`.
void leseZustimmung(DateiAblage& ablage);
// Records the consent given at `jetzt`: for this run, and as `bedingungen` and `bedingungen_datum`
// when a storage is given. Storing failures are not shown; the consent holds for this run anyway.
void speichereZustimmung(DateiAblage* ablage, const LokaleZeit& jetzt);

// Text of a local time as ISO 8601 without zone: "2027-03-05T09:07:00".
std::string isoZeitText(const LokaleZeit& zeit);
// Reads such a text (a date alone gives midnight); none when it is no date.
std::optional<LokaleZeit> leseIsoZeit(const std::string& text);

} // namespace kwx
