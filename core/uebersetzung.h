#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Translates a German source text into the current UI language and fills its placeholders.
// Every visible text passes through here with the German text as a literal first argument, so the
// translation test can find it in the sources. A text without a (non-empty) translation into the
// current language stays German.
std::string uebersetze(std::string_view deutsch);
// Numbered placeholders "{0}", "{1}", …
std::string uebersetze(std::string_view deutsch, const std::vector<std::string>& werte);
// Named placeholders "{name}".
std::string uebersetze(std::string_view deutsch,
                       const std::vector<std::pair<std::string, std::string>>& werte);
// Brace lists without naming the vector type: uebersetze("{0} bis {1}", {a, b}) and
// uebersetze("{name}", {{"name", wert}}). The value type takes one text only, so a pair in braces
// never reads as a numbered value.
struct PlatzhalterWert
{
    PlatzhalterWert(std::string t) : text(std::move(t)) {} // NOLINT: implicit on purpose
    PlatzhalterWert(const char* t) : text(t) {}            // NOLINT: implicit on purpose
    PlatzhalterWert(int n) : text(std::to_string(n)) {}    // NOLINT: a count gives its digits
    std::string text;
};
std::string uebersetze(std::string_view deutsch, std::initializer_list<PlatzhalterWert> werte);
std::string uebersetze(std::string_view deutsch,
                       std::initializer_list<std::pair<std::string, std::string>> werte);

// True when the text is a German source text of the loaded translation tables (app or Excel).
bool istUebersetzbar(std::string_view deutsch);
// The ten translations of a source text in the order of `Sprache` without German; null when the
// text has no entry. Entries may be empty (no translation) and the list may be shorter than ten.
const std::vector<std::string>* uebersetzungenVon(std::string_view deutsch);

// The two translation assets, read in this order; the second wins for a text in both.
inline constexpr std::string_view uebersetzungsAssets[] = {"assets/uebersetzungen_excel.json",
                                                           "assets/uebersetzungen_app.json"};

// Gives the bytes of an asset ("assets/…"), none when it is missing.
using AssetLeser = std::function<std::optional<std::string>(std::string_view asset)>;

// Replaces the translation tables by the contents of both assets. A broken asset is read up to
// its first fault (not JSON or UTF-8, not an object, a value that is no list of texts) and the
// rest is ignored silently: missing translations only leave texts German.
void ladeUebersetzungen(const AssetLeser& leseAsset);
// Same, reading the assets from a folder that holds the files of "assets/".
void ladeUebersetzungenAusOrdner(const std::filesystem::path& assetsOrdner);

} // namespace kwx
