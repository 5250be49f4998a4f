#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Translates a German source text into the current UI language and fills its placeholders.
// Every visible text passes through here with the German text as a literal first argument, so the
// translation test can find it in the sources.
std::string uebersetze(std::string_view deutsch);
// Numbered placeholders "{0}", "{1}", …
std::string uebersetze(std::string_view deutsch, const std::vector<std::string>& werte);
// Named placeholders "{name}".
std::string uebersetze(std::string_view deutsch, const std::vector<std::pair<std::string, std::string>>& werte);

// True when the text is a German source text of the loaded translation tables (app or Excel).
bool istUebersetzbar(std::string_view deutsch);
// The ten translations of a source text in the order of `Sprache` without German; null when the
// text has no entry. Entries may be empty (no translation).
const std::vector<std::string>* uebersetzungenVon(std::string_view deutsch);

} // namespace kwx
