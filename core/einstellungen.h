#pragma once

#include "core/atomare_datei.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace kwx {

class DateiAblage;

// Keys of the settings file "einstellungen.json". Every value is a text.
namespace einstellung {
// Code of the chosen UI language ("de", "en", …, "pt_BR").
inline constexpr std::string_view sprache = "sprache";
// Version of the terms of use the user agreed to.
inline constexpr std::string_view bedingungen = "bedingungen";
// Time of that consent as ISO-8601 text.
inline constexpr std::string_view bedingungenDatum = "bedingungen_datum";
// Plan id, "|", name of the page shown; present only while a plan is open.
inline constexpr std::string_view zuletztGeoeffnet = "zuletzt_geoeffnet";
// "1" while the check mode is on; absent when off.
inline constexpr std::string_view pruefmodus = "pruefmodus";
// The diagnosis log: a JSON list of texts, stored as one text.
inline constexpr std::string_view diagnoseLog = "diagnose_log";
// Last known state of the running session: state, " (", HH:MM:SS, ")".
inline constexpr std::string_view diagnoseLaeuft = "diagnose_laeuft";
// Every key above, each holding a text.
inline constexpr std::string_view alle[] = {sprache,    bedingungen, bedingungenDatum, zuletztGeoeffnet,
                                            pruefmodus, diagnoseLog, diagnoseLaeuft};
} // namespace einstellung

// The whole settings object; an empty object when the file is missing, no regular file, larger than
// `hoechsteDateiGroesse`, unreadable, no valid JSON, no object or an object too wide to parse. Never
// fails. The file is read once per storage; later calls and writes keep the object in memory.
Json ladeEinstellungen(DateiAblage& ablage);
// The text under the key; none when absent or not a text.
std::optional<std::string> leseEinstellung(DateiAblage& ablage, std::string_view schluessel);
// Sets the key and writes the settings atomically; keys the program does not know are kept. Refused
// when the file would exceed `hoechsteDateiGroesse`; on any failure the settings stay as they were.
DateiErgebnis setzeEinstellung(DateiAblage& ablage, std::string_view schluessel, const std::string& wert);
// Removes the key the same way; writes nothing when the key was not there.
DateiErgebnis entferneEinstellung(DateiAblage& ablage, std::string_view schluessel);

} // namespace kwx
