/*
 * Reads the positions of a plan from its JSON document and derives amounts, names, input fields
 * and summary texts from them. Lookups walk a path of keys to a list and then pick a row or
 * sub-position by index. Damaged or missing data isn't reported: it reads as 0, an empty list or a
 * null pointer, so callers can work with incomplete plans. Amounts and summaries rest on
 * reihenWert() and werteReihe(), and artReihe() names the series that decides whether a position
 * has values.
 */
#include "input/positionen.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "core/waehrung.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/hilfe/hilfe.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kwx {

namespace {

// Null, text or other non-numbers in a series count as 0, where a direct get<double>() could
// throw.
double zahl(const Json& j)
{
    return j.is_number() ? j.get<double>() : 0.0;
}

// A static list, so that unterpositionenVon() can return a reference that stays valid when there
// is nothing to refer to.
const Json& leereListe()
{
    static const Json leer = Json::array();
    return leer;
}

int reihenLaenge(const Json& position, const std::string& schluessel)
{
    if (!position.is_object()) return 0;
    const auto it = position.find(schluessel);
    return it != position.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

std::string waehrungsText()
{
    return std::string(waehrungsSymbol(aktuelleWaehrung()));
}

// Amounts of the summaries with their cents when they have any ("8,90 €"), so a unit price reads
// as the figure the totals are computed with.
std::string betragText(double x)
{
    return formatiereBetragExakt(x);
}

// One month as text: quantity × unit amount, or the plain amount for `betrag`. The last kind
// leaves the switch and is handled by the return below it.
std::string werteText(const Json& p, PositionsArt art, int m)
{
    switch (art) {
    case PositionsArt::personal:
        return formatiereZahlKurz(reihenWert(p, "anzahl", m)) + " × " +
               betragText(reihenWert(p, "gehalt", m));
    case PositionsArt::betrag:
        return betragText(reihenWert(p, "betrag", m));
    case PositionsArt::mengePreis:
        break;
    }
    return formatiereZahlKurz(reihenWert(p, "menge", m)) + " × " + betragText(reihenWert(p, "preis", m));
}

} // namespace

// Follows the keys downwards and gives null as soon as one is missing, a node on the way isn't an
// object, or the end isn't an array. An empty path means the document itself. The pointer leads
// into the document, so it must not be kept across changes that move or remove the list.
const Json* positionenAm(const Json& dokument, const std::vector<std::string>& pfad)
{
    const Json* knoten = &dokument;
    for (const std::string& k : pfad) {
        if (!knoten->is_object()) return nullptr;
        const auto it = knoten->find(k);
        if (it == knoten->end()) return nullptr;
        knoten = &*it;
    }
    return knoten->is_array() ? knoten : nullptr;
}

Json* positionenAm(Json& dokument, const std::vector<std::string>& pfad)
{
    // Casting const away is allowed here because the caller passed a document it may change. The
    // lookup rules thus exist only once.
    return const_cast<Json*>(positionenAm(static_cast<const Json&>(dokument), pfad));
}

const Json& unterpositionenVon(const Json& position)
{
    if (!position.is_object()) return leereListe();
    const auto it = position.find("unterpositionen");
    return it != position.end() && it->is_array() ? *it : leereListe();
}

// Only objects count, so a list holding nothing but null is treated as no sub-positions, and the
// position's own values apply.
bool hatUnterpositionen(const Json& position)
{
    for (const Json& u : unterpositionenVon(position))
        if (u.is_object()) return true;
    return false;
}

// Gives null for a row or sub-index outside its list. The sub-index counts all entries, including
// those that aren't objects.
const Json* positionAn(const Json& dokument, const std::vector<std::string>& pfad, int zeile,
                       std::optional<int> unterIndex)
{
    const Json* liste = positionenAm(dokument, pfad);
    if (!liste || zeile < 0 || zeile >= static_cast<int>(liste->size())) return nullptr;
    const Json& p = (*liste)[static_cast<std::size_t>(zeile)];
    if (!unterIndex) return &p;
    const Json& unter = unterpositionenVon(p);
    if (*unterIndex < 0 || *unterIndex >= static_cast<int>(unter.size())) return nullptr;
    return &unter[static_cast<std::size_t>(*unterIndex)];
}

Json* positionAn(Json& dokument, const std::vector<std::string>& pfad, int zeile,
                 std::optional<int> unterIndex)
{
    return const_cast<Json*>(positionAn(static_cast<const Json&>(dokument), pfad, zeile, unterIndex));
}

// For kinds with two factors this is the quantity: without it the amount is 0, whatever the price
// or salary.
const char* artReihe(PositionsArt art)
{
    switch (art) {
    case PositionsArt::personal:
        return "anzahl";
    case PositionsArt::betrag:
        return "betrag";
    case PositionsArt::mengePreis:
        break;
    }
    return "menge";
}

// A negative month, a month past the end or a missing series gives 0, so callers may loop over
// full years without checking lengths.
double reihenWert(const Json& position, const std::string& schluessel, int monat)
{
    if (!position.is_object() || monat < 0) return 0;
    const auto it = position.find(schluessel);
    if (it == position.end() || !it->is_array() || monat >= static_cast<int>(it->size())) return 0;
    return zahl((*it)[static_cast<std::size_t>(monat)]);
}

// Non-numeric entries become 0 and are not skipped, so the index still is the month.
std::vector<double> werteReihe(const Json& position, const std::string& schluessel)
{
    std::vector<double> werte;
    if (!position.is_object()) return werte;
    const auto it = position.find(schluessel);
    if (it == position.end() || !it->is_array()) return werte;
    for (const Json& w : *it)
        werte.push_back(zahl(w));
    return werte;
}

// Looks at the leading series only; a price without a quantity is no value here but does count in
// hatEingaben().
bool hatWerte(const Json& position, PositionsArt art)
{
    for (double w : werteReihe(position, artReihe(art)))
        if (w != 0) return true;
    return false;
}

// Checks each monthly series of the kind. "sozialSatz" is left out because it is a single rate and
// not a series.
bool hatEingaben(const Json& position, PositionsArt art)
{
    std::vector<const char*> reihen{"menge", "preis", "provision"};
    if (art == PositionsArt::personal) reihen = {"anzahl", "gehalt"};
    if (art == PositionsArt::betrag) reihen = {"betrag"};
    for (const char* k : reihen)
        for (double w : werteReihe(position, k))
            if (w != 0) return true;
    return false;
}

bool istBelegt(const Json& position, PositionsArt art)
{
    // A price typed before the quantity keeps the row listed: it would seem lost otherwise.
    return !unterpositionenVon(position).empty() || hatWerte(position, art) || hatEingaben(position, art);
}

// Sub-positions replace the position's own series, they are not added to it. Each is computed by
// the same rule, so nesting works at any depth.
double positionsMonatsbetrag(const Json& position, PositionsArt art, int monat)
{
    if (hatUnterpositionen(position)) {
        double summe = 0;
        for (const Json& u : unterpositionenVon(position))
            if (u.is_object()) summe += positionsMonatsbetrag(u, art, monat);
        return summe;
    }
    switch (art) {
    case PositionsArt::personal: {
        // The rate is a fraction that holds for all months. Two people at 3000 with 0.2 cost 2 ×
        // 3000 × 1.2 = 7200.
        const double sozial = position.is_object() ? zahl(position.value("sozialSatz", Json(0))) : 0.0;
        return reihenWert(position, "anzahl", monat) * reihenWert(position, "gehalt", monat) * (1 + sozial);
    }
    case PositionsArt::betrag:
        return reihenWert(position, "betrag", monat);
    case PositionsArt::mengePreis:
        break;
    }
    return reihenWert(position, "menge", monat) * reihenWert(position, "preis", monat);
}

// `jahr` counts from 0: year 1 adds months 12 to 23. Months beyond a short series add 0.
double positionsJahressumme(const Json& position, PositionsArt art, int jahr)
{
    double summe = 0;
    for (int m = 12 * jahr; m < 12 * jahr + 12; ++m)
        summe += positionsMonatsbetrag(position, art, m);
    return summe;
}

// Blank, "-", "NN" and "NN" followed by digits only are placeholders. "NN12" is one, "NNa" and "N"
// are not.
bool istPlatzhalterName(const std::string& name)
{
    const std::string t = trimmeLeerraum(name);
    if (t.empty() || t == "-") return true;
    if (t.size() < 2 || t.compare(0, 2, "NN") != 0) return false;
    // For plain "NN" the range is empty and all_of gives true.
    return std::all_of(t.begin() + 2, t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string positionsAnzeigename(const std::string& name, int zeilenNummer)
{
    const std::string t = trimmeLeerraum(name);
    // Must come before the placeholder test, which is also true for blank and "-" and would show
    // them in brackets as an own position.
    if (t.empty() || t == "-") return uebersetze("Freie Zeile {0}", {std::to_string(zeilenNummer)});
    if (istPlatzhalterName(t)) return uebersetze("Eigene Position ({0})", {t});
    return t;
}

// A name that is missing or isn't text is handled like a blank one. `zeilenNummer` is shown as
// passed, with nothing added.
std::string positionsAnzeigename(const Json& position, int zeilenNummer)
{
    const Json name = position.is_object() ? position.value("name", Json("")) : Json("");
    return positionsAnzeigename(name.is_string() ? name.get<std::string>() : std::string(), zeilenNummer);
}

// `index` counts from 0, so the first unnamed one reads "Unterposition 1". Unlike a position, a
// name such as "NN1" is shown unchanged.
std::string unterpositionsName(const Json& unterposition, int index)
{
    const Json name = unterposition.is_object() ? unterposition.value("name", Json("")) : Json("");
    const std::string t = trimmeLeerraum(name.is_string() ? name.get<std::string>() : std::string());
    if (t.empty() || t == "-") return uebersetze("Unterposition {0}", {std::to_string(index + 1)});
    return t;
}

// Lists the input fields for a kind of position, in display order. Keys must match those read by
// reihenWert(), as they are also used to write new sub-positions. "sozialSatz" is the one field
// here that isn't a monthly series.
std::vector<Wertfeld> werteFelder(const PositionsListe& liste)
{
    const std::string symbol = waehrungsText();
    switch (liste.art) {
    case PositionsArt::personal:
        return {{"anzahl", uebersetze("Anzahl"), std::nullopt, false, true, false, {"info.35"}},
                {"gehalt", uebersetze("Bruttogehalt"), symbol, false, true, true, {"info.36"}},
                {"sozialSatz", uebersetze("Sozialabgaben"), std::nullopt, true, false, false, {"info.37"}}};
    case PositionsArt::betrag:
        return {{"betrag", uebersetze("Betrag je Monat"), symbol, false, true, true, {"info.32"}}};
    case PositionsArt::mengePreis:
        break;
    }
    const std::string erster = liste.pfad.empty() ? std::string() : liste.pfad.front();
    std::string menge = "info.20", preis = "info.21";
    // In these two tables quantity and price share one help topic; other tables keep a separate
    // one for each.
    if (erster == "wareneinkauf") menge = preis = "info.29";
    if (erster == "fremdleistungen") menge = preis = "info.30";
    std::vector<Wertfeld> felder = {
        {"menge", uebersetze("Menge je Monat"), uebersetze("Stück"), false, true, true, {menge}},
        {"preis", uebersetze("Preis netto"), symbol, false, true, true, {preis}}};
    // Only revenue rows have a commission rate.
    if (erster == "erloese")
        felder.push_back(
            {"provision", uebersetze("Provision"), std::nullopt, true, true, false, {"info.113"}});
    return felder;
}

// The kind decides first; the path matters only for quantity and price rows, where an unlisted or
// empty path falls back to the general topic.
std::vector<std::string> editorHilfe(const PositionsListe& liste)
{
    if (liste.art == PositionsArt::betrag) return {"info.33"};
    if (liste.art == PositionsArt::personal) return {"info.34"};
    const std::string erster = liste.pfad.empty() ? std::string() : liste.pfad.front();
    if (erster == "sonstigeErtraege") return {"info.28"};
    if (erster == "wareneinkauf") return {"info.29"};
    if (erster == "fremdleistungen") return {"info.30"};
    return {"info.19"};
}

// Joins the keys with dots: "kosten" and "miete" give "kosten.miete".
std::string pfadText(const std::vector<std::string>& pfad)
{
    std::string t;
    for (const std::string& k : pfad) {
        if (!t.empty()) t += '.';
        t += k;
    }
    return t;
}

// A help text for the exact row wins; otherwise the one for the whole table is used, if there is
// one.
std::optional<std::string> positionsHilfeText(const std::vector<std::string>& pfad, int zeile)
{
    if (auto t = hilfeText("pos." + pfadText(pfad) + "." + std::to_string(zeile))) return t;
    return hilfeText("pos." + pfadText(pfad));
}

// Only the first key counts, so lists nested deeper under it are included. An empty path gives
// false.
bool istErloesTabelle(const std::vector<std::string>& pfad)
{
    return !pfad.empty() && (pfad.front() == "erloese" || pfad.front() == "sonstigeErtraege");
}

bool unterpositionenErlaubt(const std::vector<std::string>& pfad)
{
    return !pfad.empty() &&
           (pfad.front() == "kosten" || pfad.front() == "wareneinkauf" || pfad.front() == "fremdleistungen");
}

// Looks in the chosen year first, then through the whole series. For year 1 with values in months
// 3 and 14 the result is 14; with month 3 alone it is 3. A series of zeros gives its last month,
// an empty one 0.
int ersterMonatMitWert(const Json& position, const PositionsListe& liste)
{
    const std::vector<double> s = werteReihe(position, artReihe(liste.art));
    const int n = static_cast<int>(s.size());
    for (int m = 12 * liste.jahr; m < 12 * liste.jahr + 12 && m < n; ++m)
        if (m >= 0 && s[static_cast<std::size_t>(m)] != 0) return m;
    for (int m = 0; m < n; ++m)
        if (s[static_cast<std::size_t>(m)] != 0) return m;
    return std::max(0, n - 1);
}

// The new entry takes over the row's "ustSatz" and gets zeros for as many months as the row's own
// series has, so both cover the same months. A series the row lacks becomes an empty list.
Json neueUnterposition(const Json& zeile, const std::vector<Wertfeld>& felder)
{
    Json u = Json::object();
    u["name"] = "";
    if (zeile.is_object() && zeile.contains("ustSatz")) u["ustSatz"] = zeile["ustSatz"];
    for (const Wertfeld& f : felder)
        if (f.monatsreihe)
            u[f.schluessel] =
                Json(std::vector<double>(static_cast<std::size_t>(reihenLaenge(zeile, f.schluessel)), 0.0));
    return u;
}

// The first line gives the values of the starting month; up to three later changes within the
// chosen year follow, one per line.
std::string positionsZusammenfassung(const Json& position, const PositionsListe& liste, int planStartJahr)
{
    if (!hatWerte(position, liste.art)) {
        // Say what is missing when something was entered already.
        if (hatEingaben(position, liste.art)) {
            if (liste.art == PositionsArt::mengePreis) return uebersetze("noch keine Menge");
            if (liste.art == PositionsArt::personal) return uebersetze("noch keine Anzahl");
        }
        return uebersetze("noch keine Werte");
    }
    const int j = ersterMonatMitWert(position, liste);
    const std::string monat = monatKurzMitJahr(planStartJahr, j);
    std::string kopf;
    switch (liste.art) {
    case PositionsArt::personal:
        kopf = uebersetze("{0} × {1} brutto ab {2}", {formatiereZahlKurz(reihenWert(position, "anzahl", j)),
                                                      betragText(reihenWert(position, "gehalt", j)), monat});
        break;
    case PositionsArt::betrag:
        kopf = uebersetze("{0} monatlich ab {1}", {betragText(reihenWert(position, "betrag", j)), monat});
        break;
    case PositionsArt::mengePreis:
        kopf = uebersetze("{0} × {1} ab {2}", {formatiereZahlKurz(reihenWert(position, "menge", j)),
                                               betragText(reihenWert(position, "preis", j)), monat});
        break;
    }
    // A start before the chosen year means that this year has no values, so its months aren't
    // searched for changes.
    if (j < 12 * liste.jahr) return kopf;

    std::vector<std::string> reihen;
    for (const Wertfeld& f : werteFelder(liste))
        if (f.monatsreihe) reihen.push_back(f.schluessel);
    const int n = reihenLaenge(position, artReihe(liste.art));
    std::vector<std::string> aenderungen;
    // Each month is compared with the one before it, so a value that stays the same is listed
    // once. The loop stops at the year's last month or the end of the leading series, whichever
    // comes first.
    for (int m = j + 1; m <= 12 * liste.jahr + 11 && m < n; ++m) {
        bool anders = false;
        for (const std::string& k : reihen)
            anders = anders || reihenWert(position, k, m) != reihenWert(position, k, m - 1);
        if (anders)
            aenderungen.push_back(std::string(kurzeMonatsnamen()[static_cast<std::size_t>(m % 12)]) + ": " +
                                  werteText(position, liste.art, m));
    }
    std::string text = kopf;
    // Five changes give three lines and then "…".
    for (std::size_t i = 0; i < aenderungen.size() && i < 3; ++i)
        text += "\n" + aenderungen[i];
    if (aenderungen.size() > 3) text += "\n…";
    return text;
}

// Adds the commission to the summary, for revenue rows only and only if the chosen year has a rate
// other than 0.
std::string positionsUntertitel(const Json& position, const PositionsListe& liste, int planStartJahr)
{
    std::string text = positionsZusammenfassung(position, liste, planStartJahr);
    if (liste.pfad.empty() || liste.pfad.front() != "erloese" || !position.is_object()) return text;
    const auto it = position.find("provision");
    if (it == position.end() || !it->is_array()) return text;
    // Collects the distinct rates. 0.05 in every month leaves one entry and reads as 5 %; 0.05 and
    // 0.07 read as "wechselnd". Zeros are skipped, so months without commission don't make the
    // rate look variable.
    std::set<double> saetze;
    for (int m = 12 * liste.jahr; m < 12 * liste.jahr + 12 && m < static_cast<int>(it->size()); ++m)
        if (const double s = zahl((*it)[static_cast<std::size_t>(m)]); s != 0) saetze.insert(s);
    if (saetze.empty()) return text;
    text += " · " + uebersetze("Provision") + " ";
    text += saetze.size() == 1 ? formatiereZahlKurz(*saetze.begin() * 100) + " %" : uebersetze("wechselnd");
    return text;
}

} // namespace kwx
