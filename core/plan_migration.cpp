/*
 * Brings a plan document into its current form, in place, before it is wrapped in an immutable
 * Plan. `oeffnePlanEintrag` runs the steps in a fixed order: names taken from templates are
 * localised, the switch for private amounts is added, commissions move onto the revenue lines, a
 * corporation's founder grant moves into the funding list, and seasonal series are continued over
 * the later years. The steps run on each open and each edit, so each one leaves a document alone
 * that it has already brought up to date. An earlier document and a change record only save work,
 * and the record is widened at the end by what the steps changed themselves.
 */
#include "core/plan_migration.h"

#include "core/plan_lesen.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kwx {

namespace {

// Plans run 3 to 14 years; anything far beyond would only make the migrations allocate huge series.
constexpr int maxPlanJahre = 1000;

// Runs of two or more white-space characters become one blank; a single one stays as it is.
std::string verdichteLeerraum(const std::string& t)
{
    // `leerzeichenBei` gives the length in bytes of the white space at a position, or 0. The run
    // is counted in characters, because a single one may take several bytes and must then stay as
    // it is.
    std::string ergebnis;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t n = leerzeichenBei(t, i);
        if (n == 0) {
            ergebnis += t[i++];
            continue;
        }
        const std::size_t start = i;
        int anzahl = 0;
        while ((n = leerzeichenBei(t, i)) != 0) {
            i += n;
            ++anzahl;
        }
        // "a", two blanks and "b" become "a b", while a lone tab is copied back from `start`.
        ergebnis += anzahl >= 2 ? std::string(" ") : t.substr(start, i - start);
    }
    return ergebnis;
}

std::string ersetzeAlle(std::string text, const std::string& alt, const std::string& neu)
{
    // An empty search text is found at every position; with an empty replacement the loop would
    // never end.
    if (alt.empty()) return text;
    // Goes on behind the inserted text, so a replacement that contains `alt` is not replaced
    // again.
    for (std::size_t pos = 0; (pos = text.find(alt, pos)) != std::string::npos; pos += neu.size())
        text.replace(pos, alt.size(), neu);
    return text;
}

// "^(.*?)(\d+)$": the prefix and the trailing digits; none without trailing digits or when the
// prefix spans a line break, which `.` does not match.
std::optional<std::pair<std::string, std::string>> trenneEndziffern(const std::string& t)
{
    // Walks back from the end, so the digits are as many as possible: "Produkt 12" gives "Produkt
    // " and "12", and "123" gives an empty prefix and "123".
    std::size_t i = t.size();
    while (i > 0 && t[i - 1] >= '0' && t[i - 1] <= '9')
        --i;
    if (i == t.size()) return std::nullopt;
    std::string praefix = t.substr(0, i);
    if (praefix.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return std::make_pair(std::move(praefix), t.substr(i));
}

// Also takes a value that is no object and then gives nullptr, so callers can look into old
// documents without a type check first.
const Json* wertUnter(const Json& objekt, const char* schluessel)
{
    if (!objekt.is_object()) return nullptr;
    const auto it = objekt.find(schluessel);
    return it == objekt.end() || it->is_null() ? nullptr : &*it;
}

double zahl(const Json& wert, const std::string& pfad)
{
    if (!wert.is_number()) throw PlanLeseFehler(pfad, "keine Zahl");
    return wert.get<double>();
}

// Truncated towards zero; values beyond the int range are held at its edge.
int ganzzahl(const Json* wert, const std::string& pfad)
{
    if (!wert) return 0;
    const double d = zahl(*wert, pfad);
    // Written as a negation so that NaN, for which the comparison is false, ends here as well
    // instead of reaching the cast.
    if (!(d > -2e9)) return -2000000000;
    if (d > 2e9) return 2000000000;
    return static_cast<int>(d);
}

// A missing or negative number of years gives 0 and 4.9 gives 4, but more than `maxPlanJahre`
// throws. With that limit a series has at most 12000 months.
int planJahre(const Json& dokument)
{
    const int jahre = ganzzahl(wertUnter(dokument, "years"), "years");
    if (jahre > maxPlanJahre) throw PlanLeseFehler("years", "außerhalb des gültigen Bereichs");
    return std::max(0, jahre);
}

} // namespace

// Splits a numbered name into its translation key and number: "Produkt 3" gives "Produkt {0}" and
// "3" if that key can be translated. The whole text is tried first, so a name that is a key
// itself, digits included, is not split.
std::pair<std::string, std::optional<std::string>> zerlegeNummeriertenName(const std::string& text)
{
    if (istUebersetzbar(text)) return {text, std::nullopt};
    if (auto teile = trenneEndziffern(text); teile && istUebersetzbar(teile->first + "{0}"))
        return {teile->first + "{0}", teile->second};
    return {text, std::nullopt};
}

// Collects the forms a name can have across the languages: the text itself, the key and its
// non-empty translations, with the number filled in and the ends trimmed. `istSprachVariante`
// repeats this rule without the set, so the two must change together.
std::set<std::string> sprachVarianten(const std::string& text, const std::string& schluessel,
                                      const std::optional<std::string>& nummer)
{
    std::set<std::string> varianten{text};
    const auto fuelle = [&](const std::string& t) {
        return trimmeLeerraum(nummer ? ersetzeAlle(t, "{0}", *nummer) : t);
    };
    varianten.insert(fuelle(schluessel));
    if (const std::vector<std::string>* liste = uebersetzungenVon(schluessel))
        for (const std::string& eintrag : *liste)
            if (!eintrag.empty()) varianten.insert(fuelle(eintrag));
    return varianten;
}

// Uses the same order as `zerlegeNummeriertenName`: the whole text first, then the form with
// "{0}". A text with no translation comes back unchanged, so names of the user's own can be passed
// in.
std::string uebersetzeName(const std::string& text)
{
    if (text.empty()) return text;
    if (istUebersetzbar(text)) return uebersetze(text);
    if (auto teile = trenneEndziffern(text); teile && istUebersetzbar(teile->first + "{0}"))
        return uebersetze(teile->first + "{0}", std::vector<std::string>{teile->second});
    return text;
}

namespace {

// Whether the trimmed `name` is one of `sprachVarianten(text, ...)`, without building the set: this
// runs for every template name on every open and every edit of a plan.
bool istSprachVariante(const std::string& name, const std::string& text)
{
    if (name == text) return true;
    const std::pair<std::string, std::optional<std::string>> zerlegt = zerlegeNummeriertenName(text);
    const std::string& schluessel = zerlegt.first;
    const std::optional<std::string>& nummer = zerlegt.second;
    // Fills in the number and trims exactly as `sprachVarianten` does; otherwise the two would
    // disagree on which names match.
    const auto passt = [&](const std::string& t) {
        return trimmeLeerraum(nummer ? ersetzeAlle(t, "{0}", *nummer) : t) == name;
    };
    if (passt(schluessel)) return true;
    if (const std::vector<std::string>* liste = uebersetzungenVon(schluessel))
        for (const std::string& eintrag : *liste)
            if (!eintrag.empty() && passt(eintrag)) return true;
    return false;
}

} // namespace

namespace {

// One member `s` of an object against the template's member of that name.
void lokalisiereGlied(const std::string& s, Json& wert, const Json& inVorlage)
{
    // A name is replaced only while it is still some language's form of the template's name. One
    // the user has changed matches none of them and is kept, whatever the language.
    if (s == "name" && wert.is_string() && inVorlage.is_string()) {
        const std::string t = trimmeLeerraum(inVorlage.get_ref<const std::string&>());
        if (t.empty()) return;
        if (istSprachVariante(trimmeLeerraum(wert.get_ref<const std::string&>()), t))
            wert = uebersetzeName(t);
    } else if (wert.is_structured() && inVorlage.is_structured()) {
        // Anything nested is walked in step with the template; this function and the walk call
        // each other down to the leaves.
        lokalisiereUebernommeneNamen(wert, inVorlage);
    }
}

void lokalisiereElement(Json& wert, const Json& inVorlage)
{
    if (wert.is_structured() && inVorlage.is_structured()) // series hold no names
        lokalisiereUebernommeneNamen(wert, inVorlage);
}

} // namespace

// Pairs object members by key and list entries by position. Members the template lacks and entries
// beyond its length are left alone, and so is a pair of which one is an object and the other a
// list.
void lokalisiereUebernommeneNamen(Json& knoten, const Json& vorlage)
{
    if (knoten.is_object() && vorlage.is_object()) {
        // Values change in place, keys never: the object is walked directly. Keys mostly come in the
        // template's order: the member after the last one found is tried before searching.
        auto naechster = vorlage.begin();
        for (auto it = knoten.begin(); it != knoten.end(); ++it) {
            const std::string& s = it.key();
            const auto inVorlage =
                naechster != vorlage.end() && naechster.key() == s ? naechster : vorlage.find(s);
            // A key the template lacks does not move `naechster`, so the next member can still
            // match without a search.
            if (inVorlage == vorlage.end()) continue;
            naechster = std::next(inVorlage);
            lokalisiereGlied(s, it.value(), *inVorlage);
        }
    } else if (knoten.is_array() && vorlage.is_array()) {
        const std::size_t n = std::min(knoten.size(), vorlage.size());
        for (std::size_t i = 0; i < n; ++i)
            lokalisiereElement(knoten[i], vorlage[i]);
    }
}

// Does the same as the full walk, but only for what the record lists as changed. The record must
// describe `dokument` as it stands, since its entry numbers are used as positions.
void lokalisiereUebernommeneNamen(Json& dokument, const Json& vorlage, const JsonAenderung& aenderung)
{
    // If the record cannot tell the documents apart member by member, or one side is no object,
    // the full walk decides.
    if (!aenderung.vergleichbar() || !dokument.is_object() || !vorlage.is_object())
        return lokalisiereUebernommeneNamen(dokument, vorlage);
    for (const JsonAenderung::Glied& g : aenderung.geaenderteGlieder()) {
        const auto it = dokument.find(g.schluessel);
        const auto inVorlage = vorlage.find(g.schluessel);
        if (it == dokument.end() || inVorlage == vorlage.end()) continue;
        Json& wert = *it;
        // A member marked as a whole is treated like one met in the full walk; otherwise only its
        // listed entries are visited.
        if (g.ganz) {
            lokalisiereGlied(g.schluessel, wert, *inVorlage);
        } else if (wert.is_array() && inVorlage->is_array()) {
            for (const std::size_t i : g.eintraege)
                if (i < inVorlage->size()) lokalisiereElement(wert[i], (*inVorlage)[i]);
        } else if (wert.is_object() && inVorlage->is_object()) {
            // For an object the entry numbers count members in iteration order. The key found
            // there is then looked up in the template, whose order may differ.
            for (const std::size_t i : g.eintraege) {
                const auto eintrag = std::next(wert.begin(), static_cast<std::ptrdiff_t>(i));
                if (const auto e = inVorlage->find(eintrag.key()); e != inVorlage->end())
                    lokalisiereGlied(eintrag.key(), eintrag.value(), *e);
            }
        }
    }
}

// Asks for the key, so a member set to null counts as present and is left as it is. Otherwise the
// value is true when some private line has a monthly amount other than 0, and false when there are
// none.
void ergaenzePrivatUebernehmen(Json& dokument)
{
    if (dokument.contains("privatUebernehmen")) return;
    bool uebernehmen = false;
    const auto privat = dokument.find("privat");
    if (privat != dokument.end() && !privat->is_null()) {
        if (!privat->is_object()) throw PlanLeseFehler("privat", "kein Objekt");
        if (const Json* positionen = wertUnter(*privat, "positionen")) {
            if (!positionen->is_array()) throw PlanLeseFehler("privat.positionen", "keine Liste");
            for (std::size_t i = 0; i < positionen->size(); ++i) {
                const Json& p = (*positionen)[i];
                const std::string pfad = "privat.positionen[" + std::to_string(i) + "]";
                if (!p.is_object()) throw PlanLeseFehler(pfad, "kein Objekt");
                // Goes on after the first hit, so that a malformed amount in a later line is still
                // reported.
                if (const Json* monatlich = wertUnter(p, "monatlich");
                    monatlich && zahl(*monatlich, pfad + ".monatlich") != 0)
                    uebernehmen = true;
            }
        }
    }
    dokument["privatUebernehmen"] = uebernehmen;
}

// Moves the commission from a marker or flag onto each revenue line as a monthly series. Only
// lines are changed and no top-level member is added, so `satz` keeps pointing at the plan's rates
// throughout.
void migriereProvision(Json& dokument)
{
    std::string marker = "/P";
    if (const Json* kennung = wertUnter(dokument, "provisionsKennung")) {
        if (!kennung->is_string()) throw PlanLeseFehler("provisionsKennung", "kein Text");
        marker = kennung->get<std::string>();
    }
    // Twelve months for each plan year; each series written here has exactly this length.
    const std::size_t monate = static_cast<std::size_t>(planJahre(dokument)) * 12;

    const Json* provision = wertUnter(dokument, "provision");
    if (provision && !provision->is_object()) throw PlanLeseFehler("provision", "kein Objekt");
    const Json* satz = provision ? wertUnter(*provision, "satz") : nullptr;
    // Checked on every open, built only for a row that still needs it (an old document).
    for (std::size_t j = 0; satz && satz->is_array() && j < std::min(monate, satz->size()); ++j)
        if (!(*satz)[j].is_number()) zahl((*satz)[j], "provision.satz[" + std::to_string(j) + "]");
    // Fits the rates to the plan: with 36 months and 12 stored rates the last 24 become 0, and
    // surplus rates are cut off. Reading them as double relies on the check above.
    const auto saetze = [&] {
        Json liste = Json::array();
        for (std::size_t j = 0; j < monate; ++j)
            liste.push_back(satz && satz->is_array() && satz->size() > j ? (*satz)[j].get<double>() : 0.0);
        return liste;
    };

    const auto erloese = dokument.find("erloese");
    if (erloese == dokument.end() || !erloese->is_array()) return;
    for (std::size_t i = 0; i < erloese->size(); ++i) {
        Json& zeile = (*erloese)[i];
        if (!zeile.is_object()) continue;
        // A line with a series of its own is already migrated. Its name and series stay as they
        // are, so opening the plan again changes nothing.
        if (const auto p = zeile.find("provision"); p != zeile.end() && p->is_array()) continue;
        const std::string pfad = "erloese[" + std::to_string(i) + "]";

        const Json* nameWert = wertUnter(zeile, "name");
        const std::string name =
            nameWert && nameWert->is_string() ? nameWert->get<std::string>() : std::string();
        const bool mitMarker = !marker.empty() && name.find(marker) != std::string::npos;
        if (mitMarker) {
            // Cutting the marker out may leave a double gap: "Beratung /P Nord" first has two
            // blanks in the middle and ends as "Beratung Nord". A name made up of the marker alone
            // is kept, since nothing would remain.
            const std::string bereinigt = trimmeLeerraum(verdichteLeerraum(ersetzeAlle(name, marker, "")));
            if (!bereinigt.empty()) zeile["name"] = bereinigt;
        }

        bool provisionspflichtig = mitMarker;
        // A boolean flag overrules the marker, and null leaves the marker's answer. Either way the
        // flag is removed, because the series now says the same.
        if (const auto flag = zeile.find("provisionspflichtig"); flag != zeile.end()) {
            if (flag->is_boolean())
                provisionspflichtig = flag->get<bool>();
            else if (!flag->is_null())
                throw PlanLeseFehler(pfad + ".provisionspflichtig", "kein Wahrheitswert");
            zeile.erase("provisionspflichtig");
        }
        // A line without commission gets zeros rather than no series, which is also what marks it
        // as migrated.
        zeile["provision"] = provisionspflichtig ? saetze() : Json(std::vector<double>(monate, 0.0));
    }
}

void migriereFoerdermittel(Json& dokument)
{
    // Added before `zuschuss` is looked up, so the later access by key finds the member and
    // inserts nothing while that pointer is in use.
    if (!dokument.contains("foerdermittel")) dokument["foerdermittel"] = Json::array();

    const Json* kapitalgesellschaft = wertUnter(dokument, "kapitalgesellschaft");
    // Only a plain true goes on; a missing value or one of another type leaves the grant where it
    // is.
    if (!kapitalgesellschaft || *kapitalgesellschaft != true) return;
    const Json* zuschuss = wertUnter(dokument, "gruenderzuschuss");
    if (!zuschuss) return;
    if (!zuschuss->is_array()) throw PlanLeseFehler("gruenderzuschuss", "keine Liste");
    if (zuschuss->empty()) return;
    Json& foerdermittel = dokument["foerdermittel"];
    // The check above only adds a missing member; one that is present but null becomes a list
    // here.
    if (foerdermittel.is_null()) foerdermittel = Json::array();
    if (!foerdermittel.is_array()) throw PlanLeseFehler("foerdermittel", "keine Liste");

    // A corporation cannot draw the grant for founders; older documents kept it there anyway.
    Json eintrag = Json::object();
    eintrag["name"] = uebersetze("Fördermittel");
    // Copies the payments before the old list is emptied. As that list is then empty, a second
    // open stops early and adds no second entry.
    eintrag["zahlungen"] = *zuschuss;
    foerdermittel.push_back(std::move(eintrag));
    dokument["gruenderzuschuss"] = Json::array();
}

namespace {

// Continues a season year over the years behind it. With `saison` 2 and five years, months 12 to
// 23 are the pattern and months 24 to 59 are filled. Earlier years and the pattern itself stay as
// entered.
void fuelleSaison(Json& zeile, const std::string& pfad, const std::vector<std::string>& reihen, int jahre)
{
    const int saison = ganzzahl(wertUnter(zeile, "saison"), pfad + ".saison");
    // The season must be year 2, 3 or 4 and have at least one plan year behind it; otherwise the
    // line is left alone.
    if (!(saison > 1 && saison < 5 && saison < jahre)) return;
    const Json* steigerung = wertUnter(zeile, "steigerung");
    if (steigerung && !steigerung->is_object()) steigerung = nullptr;

    const std::size_t monate = static_cast<std::size_t>(jahre) * 12;
    for (const std::string& schluessel : reihen) {
        const auto it = zeile.find(schluessel);
        // A series shorter than the plan is left untouched, not extended, since the writes below
        // go up to its last plan month.
        if (it == zeile.end() || !it->is_array() || it->size() < monate) continue;
        Json& reihe = *it;
        // The whole plan range is checked before the first write to this series, so the
        // conversions below meet numbers only.
        for (std::size_t j = 0; j < monate; ++j)
            if (!reihe[j].is_number())
                zahl(reihe[j], pfad + "." + schluessel + "[" + std::to_string(j) + "]");
        const Json* rateWert = steigerung ? wertUnter(*steigerung, schluessel.c_str()) : nullptr;
        const double rate = rateWert ? zahl(*rateWert, pfad + ".steigerung." + schluessel) : 0.0;

        // In place: the sources lie in the season year, the targets only after it.
        const std::size_t basis = static_cast<std::size_t>(saison - 1) * 12;
        for (int k = saison; k < jahre; ++k) {
            // The growth compounds from the season year on: a rate of 0.1 gives 1.1 in the first
            // year after it and 1.21 in the second, so 100 becomes 110 and then 121.
            const double faktor = rate == 0 ? 1.0 : std::pow(1 + rate, k - saison + 1);
            for (std::size_t l = 0; l < 12; ++l) {
                const Json& quelle = reihe[basis + l];
                Json& ziel = reihe[static_cast<std::size_t>(k) * 12 + l];
                // Without growth the JSON value is copied as it is, which keeps integers as
                // integers and does not round entered decimals.
                if (rate == 0)
                    ziel = quelle;
                else
                    ziel = rundeKaufmaennisch(quelle.get<double>() * faktor, 2);
            }
        }
    }
}

// A cheap first test that spares lines without a season the comparison with the earlier document.
// A season that is null or out of range passes too; `fuelleSaison` then does nothing with it.
bool hatSaison(const Json& zeile)
{
    if (zeile.contains("saison")) return true;
    const auto unter = zeile.find("unterpositionen");
    if (unter == zeile.end() || !unter->is_array()) return false;
    for (const Json& u : *unter)
        if (u.is_object() && u.contains("saison")) return true;
    return false;
}

// The line (with its sub-lines) encodes exactly as the filled one of the document before.
bool schonGefuellt(const Json& zeile, const Json* vorherAbschnitt, std::size_t i)
{
    // Rests on the earlier document having been filled for the same number of years; a line equal
    // to its filled form would come out the same again.
    if (!vorherAbschnitt || !vorherAbschnitt->is_array() || i >= vorherAbschnitt->size()) return false;
    try {
        return gleicherJsonText(zeile, (*vorherAbschnitt)[i]);
    } catch (const std::invalid_argument&) {
        return false; // text the encoder refuses: filled as before, the save reports it
    }
}

// `gleich(i)`: line i is known to be alike to the bit to line i before.
template <typename Gleich>
void fuelleAbschnitt(Json* abschnitt, const std::string& pfad, const std::vector<std::string>& reihen,
                     int jahre, const Json* vorherAbschnitt, const Gleich& gleich)
{
    // The tests run from cheap to costly: is there a season, does the record know the line as
    // alike, and only then are both lines encoded and compared.
    if (!abschnitt || !abschnitt->is_array()) return;
    for (std::size_t i = 0; i < abschnitt->size(); ++i) {
        Json& zeile = (*abschnitt)[i];
        if (!zeile.is_object() || !hatSaison(zeile)) continue;
        if (vorherAbschnitt && gleich(i)) continue;
        if (schonGefuellt(zeile, vorherAbschnitt, i)) continue;
        const std::string zeilenPfad = pfad + "[" + std::to_string(i) + "]";
        fuelleSaison(zeile, zeilenPfad, reihen, jahre);
        // The sub-lines are filled by their own `saison` and growth, whether or not the parent has
        // one.
        const auto unter = zeile.find("unterpositionen");
        if (unter == zeile.end() || !unter->is_array()) continue;
        for (std::size_t u = 0; u < unter->size(); ++u)
            if ((*unter)[u].is_object())
                fuelleSaison((*unter)[u], zeilenPfad + ".unterpositionen[" + std::to_string(u) + "]", reihen,
                             jahre);
    }
}

// Unlike `wertUnter`, this gives a pointer to a null value as well and allows changes; the callers
// test the type themselves.
Json* feld(Json& objekt, const char* schluessel)
{
    const auto it = objekt.find(schluessel);
    return it == objekt.end() ? nullptr : &*it;
}

} // namespace

// Runs over the revenue-like sections, the staff and each cost category, with the names of the
// series that follow the season in each. `vorher` and `aenderung` may be null; then each line with
// a season is filled.
void fortschreibenSaison(Json& dokument, const Json* vorher, const JsonAenderung* aenderung)
{
    const int jahre = planJahre(dokument);
    // The plan's length decides what a line is filled to.
    if (vorher && (!vorher->is_object() || planJahre(*vorher) != jahre)) vorher = nullptr;
    // The record compares with the earlier document, so it says nothing useful once that document
    // is out of use.
    if (!vorher) aenderung = nullptr;
    const auto vorherig = [&](const char* schluessel) -> const Json* {
        return vorher ? wertUnter(*vorher, schluessel) : nullptr;
    };
    const auto gleichIn = [&](const char* schluessel) {
        return [aenderung, schluessel](std::size_t i) {
            return aenderung && aenderung->eintragGleich(schluessel, i);
        };
    };
    const std::vector<std::string> mengePreis{"menge", "preis"};
    for (const char* abschnitt : {"erloese", "sonstigeErtraege", "wareneinkauf", "fremdleistungen"})
        fuelleAbschnitt(feld(dokument, abschnitt), abschnitt, mengePreis, jahre, vorherig(abschnitt),
                        gleichIn(abschnitt));
    fuelleAbschnitt(feld(dokument, "personal"), "personal", {"anzahl", "gehalt"}, jahre, vorherig("personal"),
                    gleichIn("personal"));
    if (Json* kosten = feld(dokument, "kosten"); kosten && kosten->is_object()) {
        const Json* vorherKosten = vorherig("kosten");
        // A category alike to the bit holds only lines alike to the bit.
        std::size_t k = 0;
        // `k` moves with the iterator because the record knows categories by position, while the
        // earlier category is looked up by name.
        for (auto it = kosten->begin(); it != kosten->end(); ++it, ++k) {
            const bool kategorieGleich = aenderung && aenderung->eintragGleich("kosten", k);
            fuelleAbschnitt(&it.value(), "kosten." + it.key(), {"betrag"}, jahre,
                            vorherKosten ? wertUnter(*vorherKosten, it.key().c_str()) : nullptr,
                            [kategorieGleich](std::size_t) { return kategorieGleich; });
        }
    }
}

// Changes the caller's document itself and then hands it to the Plan, so nobody may alter it
// afterwards through another pointer. `aenderung` is both input and output, and is ignored without
// `vorher`.
PlanPtr oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument,
                          const std::vector<Json>& vorlagen, const Json* vorher, JsonAenderung* aenderung)
{
    if (!dokument || !dokument->is_object()) throw PlanLeseFehler("", "kein Planobjekt");
    if (!vorher) aenderung = nullptr;
    // Names come first, while the document still matches the record and before the steps below add
    // or rewrite entries. Each template is applied in turn to the result of the one before.
    for (const Json& vorlage : vorlagen) {
        if (aenderung)
            lokalisiereUebernommeneNamen(*dokument, vorlage, *aenderung);
        else
            lokalisiereUebernommeneNamen(*dokument, vorlage);
    }
    ergaenzePrivatUebernehmen(*dokument);
    migriereProvision(*dokument);
    migriereFoerdermittel(*dokument);
    fortschreibenSaison(*dokument, vorher, aenderung);
    // Readers that take over lists by this record would otherwise keep old entries for places the
    // edit did not touch but the steps did.
    if (aenderung) {
        // What the steps change beyond the edited entries: the grant moved into the funding list,
        // and every line filled again for a new plan length.
        aenderung->markiereGlied("foerdermittel");
        aenderung->markiereGlied("gruenderzuschuss");
        // Compared before the document is moved into the Plan below. Going from 3 to 5 years, for
        // instance, changes the season series even in lines nobody edited, so no line may be taken
        // over.
        if (planJahre(*dokument) != planJahre(*vorher)) aenderung->markiereAlles();
    }
    return std::make_shared<const Plan>(planId, std::move(dokument));
}

} // namespace kwx
