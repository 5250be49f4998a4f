#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// UI languages. A member's position is its column in every translation list and in the help
// texts, so the order is part of the asset format.
enum class Sprache { de, en, fr, it, es, pt, tr, pl, id, uk, ptBR };

inline constexpr std::array<Sprache, 11> alleSprachen = {Sprache::de, Sprache::en, Sprache::fr,  Sprache::it,
                                                         Sprache::es, Sprache::pt, Sprache::tr,  Sprache::pl,
                                                         Sprache::id, Sprache::uk, Sprache::ptBR};

inline constexpr int sprachIndex(Sprache s)
{
    return static_cast<int>(s);
}
// "de", "en", …, "pt_BR".
std::string_view sprachCode(Sprache s);
// The language's own name: "Deutsch", "Français", …
std::string_view sprachName(Sprache s);
// "Sprache." followed by the member name.
std::string spracheAlsText(Sprache s);

// The current UI language for the whole run; `de` until the language state sets it.
Sprache aktuelleSprache();
// Only the language state (and tests) set it.
void setzeAktuelleSprache(Sprache s);

// The member whose code equals `code` exactly (case-sensitive); `id` reads as `en` and `pt_BR` as
// `pt`, so a stored code never selects them. None for no code or an unknown one.
std::optional<Sprache> spracheAusCode(const std::optional<std::string>& code);
// The language of the system locale's language code (from the platform layer; a region suffix
// such as "de_DE" is ignored). English where no member fits.
Sprache spracheDesSystems(std::string_view systemSprachCode);
// The UI language at start: the stored setting `sprache` when it names a language, else the
// system's.
Sprache startSprache(const std::optional<std::string>& gespeicherterCode, std::string_view systemSprachCode);

} // namespace kwx
