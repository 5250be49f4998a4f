#include "core/einstellungen.h"

#include "core/datei_ablage.h"

#include <system_error>

namespace kwx {

namespace {

DateiErgebnis schreibeEinstellungen(DateiAblage& ablage, const Json& einstellungen)
{
    std::string text;
    try {
        text = einstellungen.dump();
    } catch (const Json::exception& e) {
        return DateiErgebnis::fehlschlag(
            std::string("Einstellungen können nicht als JSON geschrieben werden: ") + e.what());
    }
    return schreibeAtomar(ablage.einstellungsDatei(), text);
}

} // namespace

Json ladeEinstellungen(DateiAblage& ablage)
{
    const auto datei = ablage.einstellungsDatei();
    std::error_code ec;
    if (!std::filesystem::exists(datei, ec) || ec) return Json::object();
    const auto text = leseDateiText(datei, hoechsteDateiGroesse);
    if (!text) return Json::object();
    Json einstellungen = Json::parse(*text, nullptr, false);
    if (einstellungen.is_discarded() || !einstellungen.is_object()) return Json::object();
    return einstellungen;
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
