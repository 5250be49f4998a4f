/*
 * Keeps binary values in a JSON file, found by key and value name and marked with a type. Nothing
 * is cached: each read parses the file again, so it sees what another object has written. A write
 * loads the whole content, sets one entry and writes everything back, which preserves the other
 * values.
 */
#include "host/linux/datei_registrierung.h"

#include "core/atomare_datei.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace kwx {

namespace {

using nlohmann::ordered_json;

// The file holds a handful of values; anything far larger is not ours.
constexpr std::size_t hoechsteDateiBytes = 1 << 20;
constexpr std::string_view typBinaer = "REG_BINARY";

// Gives an empty object when the file cannot be read within the limit, fails the structure check
// or holds something other than an object at the top, so callers can look up keys straight away.
ordered_json leseAlles(const std::filesystem::path& datei)
{
    const std::optional<std::string> text = leseDateiText(datei, hoechsteDateiBytes);
    // The bound every JSON we read has: the copy of a deeper value would recurse past the stack.
    if (!text || jsonAufbauFehler(*text)) return ordered_json::object();
    // Parses without exceptions: a syntax error gives a discarded value, which is not an object.
    ordered_json j = ordered_json::parse(*text, nullptr, false);
    return j.is_object() ? j : ordered_json::object();
}

// Goes from key to value name to "daten" and checks the kind at each level, so an entry of an
// unexpected shape reads as missing. The result points into `alles` and is valid only as long as
// that lives.
const ordered_json* wert(const ordered_json& alles, std::string_view schluessel, std::string_view name,
                         std::string_view typ)
{
    const auto k = alles.find(std::string(schluessel));
    if (k == alles.end() || !k->is_object()) return nullptr;
    const auto w = k->find(std::string(name));
    if (w == k->end() || !w->is_object()) return nullptr;
    const auto t = w->find("typ");
    const auto d = w->find("daten");
    if (t == w->end() || d == w->end() || !t->is_string() || t->get<std::string>() != typ) return nullptr;
    return &*d;
}

// Takes both cases, though schreibeBinaer writes lower case: 'c' gives 12.
std::optional<std::uint8_t> hexZiffer(char c)
{
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

} // namespace

DateiRegistrierung::DateiRegistrierung(std::filesystem::path datenOrdner)
    : datei_(std::move(datenOrdner) / "registrierung.json")
{
}

std::optional<std::vector<std::uint8_t>> DateiRegistrierung::leseBinaer(std::string_view schluessel,
                                                                        std::string_view name) const
{
    // Needs a name of its own, because `d` points into it.
    const ordered_json alles = leseAlles(datei_);
    const ordered_json* d = wert(alles, schluessel, name, typBinaer);
    if (!d || !d->is_string()) return std::nullopt;
    const std::string hex = d->get<std::string>();
    // Two digits make one byte, so an odd count cannot be a whole value. An empty string passes
    // and gives an empty vector, not none.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto hoch = hexZiffer(hex[i]);
        const auto tief = hexZiffer(hex[i + 1]);
        // One bad digit rejects the whole value; no partial bytes are returned.
        if (!hoch || !tief) return std::nullopt;
        // "3f" gives 3 * 16 + 15 = 63.
        bytes.push_back(static_cast<std::uint8_t>(*hoch << 4 | *tief));
    }
    return bytes;
}

namespace {

bool schreibe(const std::filesystem::path& datei, std::string_view schluessel, std::string_view name,
              std::string_view typ, ordered_json daten)
{
    ordered_json alles = leseAlles(datei);
    // A missing key is added here as null; the next line turns that, or an entry of another kind,
    // into an object.
    ordered_json& k = alles[std::string(schluessel)];
    if (!k.is_object()) k = ordered_json::object();
    k[std::string(name)] = ordered_json{{"typ", typ}, {"daten", std::move(daten)}};
    // Keeps a failure to create the folder from throwing; the result rests on the write alone.
    std::error_code ec;
    std::filesystem::create_directories(datei.parent_path(), ec);
    return schreibeAtomar(datei, alles.dump(1)).ok();
}

} // namespace

bool DateiRegistrierung::schreibeBinaer(std::string_view schluessel, std::string_view name,
                                        std::span<const std::uint8_t> daten)
{
    static constexpr char ziffern[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(daten.size() * 2);
    for (std::uint8_t b : daten) {
        // High digit first, as leseBinaer expects: 0x2C becomes "2c".
        hex += ziffern[b >> 4];
        hex += ziffern[b & 0xF];
    }
    return schreibe(datei_, schluessel, name, typBinaer, hex);
}

} // namespace kwx
