/*
 * Turns what the position editor returns into changes of a position's JSON, and computes the texts
 * and choices the editor starts with. An ordinary result is written from the name through rate and
 * term to the value fields, then the increases and the seasonal course. Monthly lists change from
 * the result's month on, while plain fields are overwritten whole. No state is kept between calls;
 * the functions work on what they are passed.
 */
#include "input/positions_ergebnis.h"

#include "core/runden.h"
#include "core/utf8.h"
#include "input/zahlungsziel.h"
#include "shell/bausteine/eingabezahl.h"

#include <algorithm>
#include <cmath>

namespace kwx {

void setzeWertAbMonat(Json& position, const std::string& schluessel, int monat, double wert, double rate)
{
    std::vector<double> liste = werteReihe(position, schluessel);
    const int n = static_cast<int>(liste.size());
    // Years are counted by plan year, not in twelve-month steps from `monat`: from month 6 with
    // 100 and rate 0.1, months 6 to 11 hold 100, months 12 to 23 hold 110 and months 24 to 35 hold
    // 121. A month past the end changes no value.
    for (int j = std::max(0, monat); j < n; ++j) {
        const int jahre = j / 12 - monat / 12;
        liste[static_cast<std::size_t>(j)] =
            rate != 0 && jahre > 0 ? rundeKaufmaennisch(wert * std::pow(1 + rate, jahre), 2) : wert;
    }
    position[schluessel] = liste;
}

void schreibeGeaenderteWerte(Json& position, const PositionsErgebnis& e, const std::vector<Wertfeld>& felder)
{
    for (const Wertfeld& f : felder) {
        // A field is skipped only when the position holds its key; a missing one is written, so
        // the key exists afterwards.
        if (e.unveraendert.count(f.schluessel) && position.contains(f.schluessel)) continue;
        const auto w = e.werte.find(f.schluessel);
        const double wert = w != e.werte.end() ? w->second : 0.0;
        if (f.monatsreihe) {
            const auto r = e.steigerung.find(f.schluessel);
            setzeWertAbMonat(position, f.schluessel, e.abMonat, wert,
                             r != e.steigerung.end() ? r->second : 0.0);
        } else {
            position[f.schluessel] = wert;
        }
    }
}

void schreibePositionsErgebnis(Json& position, const PositionsErgebnis& e,
                               const std::vector<Wertfeld>& felder, bool istErloes)
{
    position["name"] = e.name;
    if (e.ustSatz) position["ustSatz"] = *e.ustSatz;
    setzeZahlungsziel(position, e.zahlungsziel, istErloes);
    schreibeGeaenderteWerte(position, e, felder);
    if (e.steigerung.empty()) {
        position.erase("steigerung");
    } else {
        // The stored increases are replaced as a whole, so a field without an increase in the
        // result loses its old one.
        Json s = Json::object();
        for (const Wertfeld& f : felder)
            if (const auto r = e.steigerung.find(f.schluessel); r != e.steigerung.end())
                s[f.schluessel] = r->second;
        position["steigerung"] = s;
    }
    // None leaves the stored course alone, 0 removes it.
    if (e.saison) {
        if (*e.saison == 0)
            position.erase("saison");
        else
            position["saison"] = *e.saison;
    }
}

std::string vorbelegterName(const Json& position)
{
    const Json name = position.is_object() ? position.value("name", Json("")) : Json("");
    const std::string t = trimmeLeerraum(name.is_string() ? name.get<std::string>() : std::string());
    return istPlatzhalterName(t) ? std::string() : t;
}

std::string wertTextImMonat(const Json& position, const Wertfeld& feld, int monat)
{
    double w = 0;
    if (feld.monatsreihe) {
        w = reihenWert(position, feld.schluessel, monat);
    } else if (position.is_object()) {
        const Json v = position.value(feld.schluessel, Json(0));
        w = v.is_number() ? v.get<double>() : 0.0;
    }
    return zahlAlsEingabetext(feld.prozent ? w * 100 : w);
}

std::vector<int> vorlageJahre(int jahre)
{
    std::vector<int> v;
    for (int j = 2; j <= 4; ++j)
        if (j < jahre) v.push_back(j);
    return v;
}

int startZahlungsziel(const Json& position, bool istErloes)
{
    const bool hat = position.is_object() && position.contains("zahlungsziel");
    if (istErloes && !hat) return -1;
    const Json z = hat ? position["zahlungsziel"] : Json(0);
    if (!z.is_number()) return 0;
    const double d = z.get<double>();
    // Guarded before the conversion: a stored term may be any number.
    if (!std::isfinite(d)) return 0;
    // 2.9 becomes 2 and -5 becomes 0, so a stored number cannot produce the -1 of a revenue line
    // without a term.
    return static_cast<int>(std::clamp(std::trunc(d), 0.0, static_cast<double>(hoechstesZahlungsziel)));
}

bool istListenZiel(int monate)
{
    // A negative term counts as listed; 5, for instance, does not.
    return monate < 0 || monate == 0 || monate == 1 || monate == 2 || monate == 3 || monate == 4 ||
           monate == 6 || monate == 12;
}

} // namespace kwx
