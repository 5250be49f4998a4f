#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

// Plan documents keep their key order and tell 1 from 1.0, so every document uses ordered_json.
using Json = nlohmann::ordered_json;

// Alike in every detail a reader can see: kinds (an integer is no float), keys in the same order,
// floats of the same bits, equal texts. Never throws.
bool gleichAufsBit(const Json& a, const Json& b);

// A deep copy of a decoded JSON value, key order kept.
Json kopieJson(const Json& wert);
// Makes `ziel` such a copy of `quelle`, keeping the lists, objects and texts of `ziel` where they fit:
// into a document of the same shape this allocates next to nothing. `quelle` must not lie in `ziel`.
void kopiereInPlatz(Json& ziel, const Json& quelle);

// Exactly `a.dump() == b.dump()` (key order counts, 1 differs from 1.0, NaN reads as null), without
// encoding either value. Throws like dump when `a` holds text that is no valid UTF-8.
bool gleicherJsonText(const Json& a, const Json& b);

// Where a document differs from the one it was edited from, found in one pass over both: the
// top-level members, and within a list or object member of the same length (and keys) its entries,
// that are not alike to the bit (`gleichAufsBit`). Documents whose members differ in name or order
// are told apart as a whole: every member then counts as changed.
class JsonAenderung
{
  public:
    struct Glied
    {
        std::string schluessel;
        bool ganz = true;                   // the whole member differs, or it has no entries
        std::vector<std::size_t> eintraege; // else the positions of its entries that differ
    };

    // Throws like gleicherJsonText for text that is no valid UTF-8 in what `neu` changed.
    JsonAenderung(const Json& neu, const Json& alt);

    // `neu.dump() == alt.dump()`, as gleicherJsonText.
    bool gleicherText() const { return gleicherText_; }
    // False when the members differ in name or order: nothing is then known to be alike.
    bool vergleichbar() const { return vergleichbar_; }
    // The members that differ (only when vergleichbar), in the document's order.
    const std::vector<Glied>& geaenderteGlieder() const { return glieder_; }
    // The member is alike to the bit in both documents.
    bool gliedGleich(std::string_view schluessel) const;
    // Entry i (list element, or object member by position) of the member is alike to the bit.
    bool eintragGleich(std::string_view schluessel, std::size_t i) const;
    // Counts the member as changed as a whole (a step after the edit changed it too).
    void markiereGlied(std::string_view schluessel);
    // Counts every member as changed.
    void markiereAlles();

  private:
    const Glied* glied(std::string_view schluessel) const;

    bool vergleichbar_ = false;
    bool gleicherText_ = false;
    std::vector<Glied> glieder_;
};

// The compact text of one document after another (the saves of one plan): the entries of the
// top-level members that encode as in the document before keep their text, only the others are
// encoded again. Which entries are alike is told by a 128-bit fingerprint of what the encoder
// writes, so the store keeps no document of its own and documents changed in place do no harm.
class JsonTextVorrat
{
  public:
    // Exactly `dokument.dump()`; throws like dump. `vorspann`, encoded members without a comma at
    // either end (`"_id":"x"`), goes in front of the document's own members; it needs an object.
    std::string text(const Json& dokument, std::string_view vorspann = {});
    // The same into `ziel`, whose memory is used again.
    void text(const Json& dokument, std::string_view vorspann, std::string& ziel);

  private:
    using Fingerabdruck = std::array<std::uint64_t, 2>;
    struct Eintrag
    {
        Fingerabdruck abdruck;
        std::string text;
    };
    struct Glied
    {
        std::string schluessel;
        char klammer = 0; // '[' or '{': one entry per element of the list or object, else the whole value
        std::vector<Eintrag> eintraege;
    };
    std::vector<Glied> glieder_;
};

// Deepest nesting of lists and objects that a file we read may hold. Plan documents nest a few
// levels; encoding, comparing and copying values recurse, so a deeper file is refused before it is
// parsed instead of exhausting the stack later (see `jsonAufbauFehler`).
inline constexpr int hoechsteJsonTiefe = 64;

// Most members one object of a file we read may hold. A plan's objects hold a few hundred at most;
// inserting into an ordered object searches its keys, so a far wider object would parse in
// quadratic time.
inline constexpr std::size_t hoechsteJsonSchluessel = 5000;

inline constexpr std::string_view jsonZuTiefGrund = "zu tief verschachtelt";
inline constexpr std::string_view jsonZuBreitGrund = "zu viele Einträge in einem Objekt";

// What one pass over a JSON text tells before it is parsed.
struct JsonAufbau
{
    // Why the text is refused: an object with more than `hoechsteJsonSchluessel` members
    // (`jsonZuBreitGrund`, told first) or nesting deeper than `hoechsteJsonTiefe` (`jsonZuTiefGrund`);
    // none when neither. Brackets inside texts do not count.
    std::optional<std::string_view> fehler;
    // Heap bytes the parsed value will take: every list and object at the capacity its growth leaves,
    // every text beyond the short-text buffer, each block with the allocator's overhead: never below
    // what the parser allocates, some 1.5 times it for a plan, exact for a text of empty lists, which
    // takes nineteen times its size.
    std::size_t speicher = 0;
    // The most the parser holds at once on the way there, at least `speicher`.
    std::size_t spitze = 0;
};
// One pass over the bytes, nothing allocated.
JsonAufbau pruefeJsonAufbau(std::string_view text);

// Why a JSON text is refused before it is parsed (`JsonAufbau::fehler`).
inline std::optional<std::string_view> jsonAufbauFehler(std::string_view text)
{
    return pruefeJsonAufbau(text).fehler;
}

// `zeichenAnzahl(wert.dump())`, the size figure of a document, counted as the encoder writes
// instead of from a text built for it. Throws like dump on text that is no valid UTF-8.
std::size_t jsonTextZeichen(const Json& wert);

} // namespace kwx
