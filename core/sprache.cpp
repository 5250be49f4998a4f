/*
 * Keeps code, name and member text of each language in one table indexed by the enum value, and
 * the current language in one variable for the whole process. At start a stored code is tried
 * first and the system's code second, with English as the last resort.
 */
#include "core/sprache.h"

namespace kwx {

namespace {
struct SprachDaten
{
    std::string_view member;
    std::string_view code;
    std::string_view name;
};

// Rows must stand in the order of the enum, because sprachIndex is used directly as the row
// number.
constexpr SprachDaten sprachDaten[] = {
    {"de", "de", "Deutsch"},
    {"en", "en", "English"},
    {"fr", "fr", "Français"},
    {"it", "it", "Italiano"},
    {"es", "es", "Español"},
    {"pt", "pt", "Português"},
    {"tr", "tr", "Türkçe"},
    {"pl", "pl", "Polski"},
    {"id", "id", "Bahasa Indonesia"},
    {"uk", "uk", "Українська"},
    {"ptBR", "pt_BR", "Português (Brasil)"},
};
// Checks the number of rows only; a swapped pair would still compile.
static_assert(std::size(sprachDaten) == alleSprachen.size());

Sprache aktuelle = Sprache::de;
} // namespace

std::string_view sprachCode(Sprache s)
{
    return sprachDaten[sprachIndex(s)].code;
}
std::string_view sprachName(Sprache s)
{
    return sprachDaten[sprachIndex(s)].name;
}
std::string spracheAlsText(Sprache s)
{
    return "Sprache." + std::string(sprachDaten[sprachIndex(s)].member);
}

Sprache aktuelleSprache()
{
    return aktuelle;
}
void setzeAktuelleSprache(Sprache s)
{
    aktuelle = s;
}

std::optional<Sprache> spracheAusCode(const std::optional<std::string>& code)
{
    if (!code) return std::nullopt;
    for (Sprache s : alleSprachen) {
        if (sprachCode(s) != *code) continue;
        if (s == Sprache::id) return Sprache::en;
        if (s == Sprache::ptBR) return Sprache::pt;
        return s;
    }
    return std::nullopt;
}

Sprache spracheDesSystems(std::string_view systemSprachCode)
{
    // Both "de_DE" and "de-DE" become "de". Without a separator, find_first_of gives npos and
    // substr keeps the whole code.
    const std::string sprache(systemSprachCode.substr(0, systemSprachCode.find_first_of("_-")));
    if (sprache == "pt") return Sprache::pt;
    return spracheAusCode(sprache).value_or(Sprache::en);
}

Sprache startSprache(const std::optional<std::string>& gespeicherterCode, std::string_view systemSprachCode)
{
    // A stored "id" counts as found and gives English, so the system's language is not asked.
    if (auto s = spracheAusCode(gespeicherterCode)) return *s;
    return spracheDesSystems(systemSprachCode);
}

} // namespace kwx
