/*
 * Keeps the info texts and the consent to the terms for the whole run and turns both into text for
 * the pages. The state sits in function-local statics that are handed out by reference, so callers
 * read and assign through the same functions. ladeInfo only returns the parsed asset; infoBloecke
 * sees it once it has been assigned to infoTexte(). leseZustimmung restores the consent from the
 * settings, and speichereZustimmung sets it and writes it back in the form the former reads.
 */
#include "shell/hilfe/info_texte.h"

#include "core/einstellungen.h"
#include "core/formatierung.h"
#include "core/plan_lesen.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace kwx {

std::optional<Json>& infoTexte()
{
    static std::optional<Json> texte;
    return texte;
}

bool& bedingungenAkzeptiert()
{
    static bool akzeptiert = false;
    return akzeptiert;
}

std::optional<LokaleZeit>& zustimmungsDatum()
{
    static std::optional<LokaleZeit> datum;
    return datum;
}

std::optional<Json> ladeInfo(const std::filesystem::path& datei)
{
    std::ifstream ein(datei, std::ios::binary);
    if (!ein) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    try {
        // The parser rejects invalid UTF-8 inside strings, which makes the decoding strict.
        Json wert = Json::parse(bytes);
        if (!wert.is_object()) return std::nullopt;
        return wert;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string textInSprache(const Json& liste)
{
    if (!liste.is_array()) return {};
    // Yields empty text for a position past the end or a non-text entry, so short lists need no
    // special case. With ["Hallo", ""] and position 1 the entry is empty and "Hallo" is returned.
    auto eintrag = [&](std::size_t i) -> std::string {
        if (i < liste.size() && liste[i].is_string()) return liste[i].get<std::string>();
        return {};
    };
    std::string text = eintrag(static_cast<std::size_t>(sprachIndex(aktuelleSprache())));
    return text.empty() ? eintrag(0) : text;
}

std::vector<InfoBlock> infoBloecke(std::string_view schluessel)
{
    std::vector<InfoBlock> bloecke;
    const auto& texte = infoTexte();
    if (!texte) return bloecke;
    auto it = texte->find(std::string(schluessel));
    if (it == texte->end() || !it->is_array()) return bloecke;
    for (const Json& block : *it) {
        // Entries that are no objects are dropped, while an object without "t" stays as a block
        // with empty text.
        if (!block.is_object()) continue;
        InfoBlock b;
        auto art = block.find("art");
        // The type is tested before the text is taken, so a number under "art" just makes an
        // ordinary paragraph.
        b.istUeberschrift = art != block.end() && art->is_string() && art->get<std::string>() == "h";
        auto t = block.find("t");
        b.text = t != block.end() ? textInSprache(*t) : std::string();
        bloecke.push_back(std::move(b));
    }
    return bloecke;
}

std::string_view infoSchluessel(InfoTeil teil)
{
    return teil == InfoTeil::anleitung ? "anleitung" : "bedingungen";
}

std::string infoTeilLabel(InfoTeil teil)
{
    return teil == InfoTeil::anleitung ? uebersetze("Anleitung") : uebersetze("Nutzungsbedingungen");
}

std::string zustimmungsZeile()
{
    const auto& datum = zustimmungsDatum();
    // Consent can be on record without a readable date. Whether there is consent at all is for the
    // caller to check, as InfoSeite does.
    if (!datum)
        return uebersetze(
            "Du hast diesen Nutzungsbedingungen zugestimmt (Fassung {0}). Das Datum der Zustimmung "
            "wurde in älteren App-Versionen noch nicht gespeichert.",
            {std::string(bedingungenVersion)});
    // The remainders limit each number to three characters even when negative, so the longest
    // text, "-99:-99", fills the eight bytes with its terminator.
    char uhr[8];
    std::snprintf(uhr, sizeof uhr, "%02d:%02d", datum->stunde % 100, datum->minute % 100);
    return uebersetze("Du hast diesen Nutzungsbedingungen am {0} um {1} Uhr zugestimmt (Fassung {2}).",
                      {formatiereDatum(Datum{datum->jahr, datum->monat, datum->tag}), uhr,
                       std::string(bedingungenVersion)});
}

std::string isoZeitText(const LokaleZeit& z)
{
    char puffer[40];
    // The remainders bound the length: at most 6 characters for the year, 15 for the other numbers
    // and 5 separators, 26 in all. A year of 100000 would come out as "0000".
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02d", z.jahr % 100000, z.monat % 100,
                  z.tag % 100, z.stunde % 100, z.minute % 100, z.sekunde % 100);
    return puffer;
}

std::optional<LokaleZeit> leseIsoZeit(const std::string& text)
{
    const auto tag = leseDatum(text);
    if (!tag) return std::nullopt;
    LokaleZeit z{tag->jahr, tag->monat, tag->tag, 0, 0, 0};
    // leseDatum has checked the time part already; read its digits when present.
    if (text.size() >= 16 && (text[10] == 'T' || text[10] == 't' || text[10] == ' ')) {
        // In "2027-03-05T09:07:00" the hour is at 11 and 12, the minute at 14 and 15, the second
        // at 17 and 18. A text of 16 characters ends after the minute and leaves the second at 0.
        z.stunde = (text[11] - '0') * 10 + (text[12] - '0');
        z.minute = (text[14] - '0') * 10 + (text[15] - '0');
        if (text.size() >= 19 && text[16] == ':') z.sekunde = (text[17] - '0') * 10 + (text[18] - '0');
    }
    return z;
}

void leseZustimmung(DateiAblage& ablage)
{
    // Only consent to exactly the current version counts. After bedingungenVersion changes, a
    // stored older value or a missing one reads as not agreed.
    bedingungenAkzeptiert() =
        leseEinstellung(ablage, einstellung::bedingungen) == std::string(bedingungenVersion);
    zustimmungsDatum().reset();
    // An unreadable date leaves the consent valid; zustimmungsZeile then uses its sentence without
    // a date.
    if (bedingungenAkzeptiert())
        zustimmungsDatum() = leseIsoZeit(leseEinstellung(ablage, einstellung::bedingungenDatum).value_or(""));
}

void speichereZustimmung(DateiAblage* ablage, const LokaleZeit& jetzt)
{
    bedingungenAkzeptiert() = true;
    zustimmungsDatum() = jetzt;
    if (!ablage) return;
    // The date is stored only after the version was, so a failed first write does not leave a new
    // date beside an older version.
    if (setzeEinstellung(*ablage, einstellung::bedingungen, std::string(bedingungenVersion)))
        (void)setzeEinstellung(*ablage, einstellung::bedingungenDatum, isoZeitText(jetzt));
}

} // namespace kwx
