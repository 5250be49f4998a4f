#include "core/einstellungen.h"

#include "core/datei_ablage.h"
#include "core/diagnose.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace kwx {

namespace {

DateiErgebnis schreibeEinstellungen(DateiAblage& ablage, Json einstellungen)
{
    std::string text;
    try {
        text = einstellungen.dump();
    } catch (const Json::exception& e) {
        return DateiErgebnis::fehlschlag(
            std::string("Einstellungen können nicht als JSON geschrieben werden: ") + e.what());
    }
    // What the next start would refuse to read is not written: it would take every setting with it.
    if (text.size() > hoechsteDateiGroesse)
        return DateiErgebnis::fehlschlag("Einstellungen sind zu groß zum Speichern");
    if (auto e = schreibeAtomar(ablage.einstellungsDatei(), text); !e) return e;
    ablage.einstellungenImSpeicher() = std::move(einstellungen);
    return DateiErgebnis::erfolg();
}

// Logs why the settings file was not read, or not read whole.
void meldeEinstellungen(std::string_view grund)
{
    // The log is itself a setting: its write reads the settings again, which must not log once more.
    static bool meldet = false;
    if (meldet) return;
    meldet = true;
    protokolliere("Einstellungen: " + std::string(grund), "");
    meldet = false;
}

// Reads the settings without the entries whose value nests deeper than any setting may (encoding
// them would exhaust the stack); the other settings stay. Nothing below the bound is kept while
// parsing, so dropping costs no memory.
Json leseOhneZuTiefe(std::string_view text)
{
    bool zuTief = false;
    const Json::parser_callback_t rueckruf = [&zuTief](int tiefe, Json::parse_event_t ereignis, Json&) {
        if (tiefe == 1 && ereignis == Json::parse_event_t::key) zuTief = false;
        if (tiefe > hoechsteJsonTiefe) {
            zuTief = true;
            return false;
        }
        // An entry of the top-level object is complete: kept only when nothing in it was too deep.
        if (tiefe == 1 &&
            (ereignis == Json::parse_event_t::object_end || ereignis == Json::parse_event_t::array_end))
            return !zuTief;
        return true;
    };
    Json einstellungen = Json::parse(text, rueckruf, false);
    // The parser takes a refused list out of a list only: in the top-level object it stays as a
    // discarded value, which the next write would store as no JSON at all.
    if (einstellungen.is_object())
        for (auto it = einstellungen.begin(); it != einstellungen.end();)
            it = it->is_discarded() ? einstellungen.erase(it) : std::next(it);
    meldeEinstellungen("zu tief verschachtelte Einträge übergangen");
    return einstellungen;
}

// Reads only the program's own settings from a file too wide to parse whole: every other member, and
// any list or object, is dropped while parsing, so nothing wide is built. The check mode, the consent
// and the language survive a foreign key flood.
Json leseNurEigene(std::string_view text)
{
    const Json::parser_callback_t rueckruf = [](int tiefe, Json::parse_event_t ereignis, Json& wert) {
        if (tiefe == 1 && ereignis == Json::parse_event_t::key)
            return std::find(std::begin(einstellung::alle), std::end(einstellung::alle),
                             wert.get_ref<const std::string&>()) != std::end(einstellung::alle);
        return tiefe == 0 || (ereignis != Json::parse_event_t::object_start &&
                              ereignis != Json::parse_event_t::array_start);
    };
    Json einstellungen = Json::parse(text, rueckruf, false);
    // A dropped list or object leaves a discarded value under its key (see `leseOhneZuTiefe`).
    if (einstellungen.is_object())
        for (auto it = einstellungen.begin(); it != einstellungen.end();)
            it = it->is_discarded() ? einstellungen.erase(it) : std::next(it);
    meldeEinstellungen(std::string(jsonZuBreitGrund) + ": nur die eigenen Einstellungen gelesen");
    return einstellungen;
}

Json leseEinstellungsDatei(DateiAblage& ablage)
{
    const auto datei = ablage.einstellungsDatei();
    std::error_code ec;
    if (!std::filesystem::exists(datei, ec) || ec) return Json::object();
    std::string fehler;
    const auto text = leseDateiText(datei, hoechsteDateiGroesse, &fehler);
    if (!text) {
        meldeEinstellungen(fehler);
        return Json::object();
    }
    const auto grund = jsonAufbauFehler(*text);
    Json einstellungen = grund == jsonZuBreitGrund ? leseNurEigene(*text)
                         : grund                   ? leseOhneZuTiefe(*text)
                                                   : Json::parse(*text, nullptr, false);
    if (einstellungen.is_discarded() || !einstellungen.is_object()) return Json::object();
    return einstellungen;
}

} // namespace

Json ladeEinstellungen(DateiAblage& ablage)
{
    auto& vorrat = ablage.einstellungenImSpeicher();
    if (!vorrat) vorrat = leseEinstellungsDatei(ablage);
    return *vorrat;
}

std::optional<std::string> leseEinstellung(DateiAblage& ablage, std::string_view schluessel)
{
    const Json einstellungen = ladeEinstellungen(ablage);
    const auto it = einstellungen.find(schluessel);
    if (it == einstellungen.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

DateiErgebnis setzeEinstellung(DateiAblage& ablage, std::string_view schluessel, const std::string& wert)
{
    Json einstellungen = ladeEinstellungen(ablage);
    einstellungen[std::string(schluessel)] = wert;
    return schreibeEinstellungen(ablage, einstellungen);
}

DateiErgebnis entferneEinstellung(DateiAblage& ablage, std::string_view schluessel)
{
    Json einstellungen = ladeEinstellungen(ablage);
    if (einstellungen.erase(std::string(schluessel)) == 0) return DateiErgebnis::erfolg();
    return schreibeEinstellungen(ablage, einstellungen);
}

} // namespace kwx
