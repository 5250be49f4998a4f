/*
 * Reads the what-if settings from the plan document, writes them back, and turns them into
 * deviations for a plan variant and into a short description. The settings hold percent numbers
 * such as 10, while the deviations are fractions such as 0.1. Unusable stored values become 0 or
 * false, so reading does not fail on them.
 */
#include "calc/szenario_rechner.h"

#include "core/runden.h"
#include "core/uebersetzung.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace kwx {

namespace {

double zahl(const Json& objekt, const char* schluessel)
{
    const auto it = objekt.find(schluessel);
    return it != objekt.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The integer part as stored, so the setting is written back as it was read; only a value no int
// can hold is cut to the int range.
int verzugAus(const Json& objekt)
{
    const double v = std::trunc(zahl(objekt, "verzug"));
    // NaN passes through clamp unchanged, and casting it to int would be undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

std::string prozent(double wert)
{
    // The largest double has 309 digits before the decimal point, so 400 characters hold any
    // finite value.
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%.0f", rundeGanzzahlig(std::fabs(wert)));
    // Zero would get the minus sign, so callers leave zero values out.
    return std::string(wert > 0 ? "+" : "\u2212") + puffer + " %";
}
} // namespace

SzenarioRechnerEinstellung szenarioRechnerAusPlan(const Json& dokument)
{
    SzenarioRechnerEinstellung e;
    if (!dokument.is_object()) return e;
    const auto it = dokument.find("szenarioRechner");
    if (it == dokument.end() || !it->is_object()) return e;
    const Json& o = *it;
    const auto aktiv = o.find("aktiv");
    // Only a stored boolean true activates the setting; a number 1 or a text does not.
    e.aktiv = aktiv != o.end() && aktiv->is_boolean() && aktiv->get<bool>();
    e.umsatz = zahl(o, "umsatz");
    e.material = zahl(o, "material");
    e.personal = zahl(o, "personal");
    e.kosten = zahl(o, "kosten");
    e.verzug = verzugAus(o);
    return e;
}

Json szenarioRechnerAlsJson(const SzenarioRechnerEinstellung& e)
{
    Json o = Json::object();
    o["aktiv"] = e.aktiv;
    o["umsatz"] = e.umsatz;
    o["material"] = e.material;
    o["personal"] = e.personal;
    o["kosten"] = e.kosten;
    o["verzug"] = e.verzug;
    return o;
}

SzenarioAbweichungen abweichungenAusSzenarioRechner(const SzenarioRechnerEinstellung& e)
{
    SzenarioAbweichungen a;
    // Percent to fraction: 15 becomes 0.15. The payment delay is not part of the deviations and
    // has to be passed to the variant separately.
    a.erloese = e.umsatz / 100;
    a.sonstigeErtraege = 0;
    a.wareneinkauf = e.material / 100;
    // One material setting drives both goods and subcontracting.
    a.fremdleistungen = e.material / 100;
    std::vector<std::pair<std::string, double>> kosten;
    for (const char* kategorie : kostenKategorienReihenfolge)
        kosten.emplace_back(kategorie, e.kosten / 100);
    a.kosten = std::move(kosten);
    a.personal = e.personal / 100;
    return a;
}

// Lists the settings that differ from zero, whether or not the what-if case is active; with none
// the text is empty.
std::string szenarioRechnerText(const SzenarioRechnerEinstellung& e)
{
    std::vector<std::string> teile;
    if (e.umsatz != 0) teile.push_back(uebersetze("Umsatz") + " " + prozent(e.umsatz));
    if (e.material != 0) teile.push_back(uebersetze("Waren und Fremdleistungen") + " " + prozent(e.material));
    if (e.personal != 0) teile.push_back(uebersetze("Personalkosten") + " " + prozent(e.personal));
    if (e.kosten != 0) teile.push_back(uebersetze("Betriebliche Kosten") + " " + prozent(e.kosten));
    if (e.verzug != 0)
        teile.push_back(e.verzug == 1 ? uebersetze("Kunden zahlen 1 Monat später")
                                      : uebersetze("Kunden zahlen {0} Monate später", {e.verzug}));
    std::string text;
    for (const auto& t : teile) {
        if (!text.empty()) text += ", ";
        text += t;
    }
    return text;
}

} // namespace kwx
