/*
 * Turns a parsed JSON plan document into the typed PlanModell, and splits web addresses into their
 * parts. Both `lesePlan` overloads end in `lesePlanMit`, which works through the top-level members
 * and hands list lines to item readers that each take one JSON object. A path is built up on the
 * way down, so a rejected value ends the reading with a PlanLeseFehler that names its place. When
 * an earlier document and its model are given, lines alike in both skip their reader and their
 * typed entries are copied. That holds only while a reader's result depends on its line alone,
 * which is why revenue lines need an extra check.
 */
#include "core/plan_lesen.h"

#include "core/utf8.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace kwx {

namespace {

// A missing key and a key set to null both give nullptr, so the readers treat them alike. The
// pointer leads into `objekt` and lives no longer than the document.
const Json* unter(const Json& objekt, const char* schluessel)
{
    auto it = objekt.find(schluessel);
    if (it == objekt.end() || it->is_null())
        return nullptr;
    return &*it;
}

// At the top level the path is empty and the key stands without a leading dot: "" and "years" give
// "years", while "erloese[2]" and "preis" give "erloese[2].preis".
std::string pfadVon(const std::string& pfad, const char* schluessel)
{
    return pfad.empty() ? std::string(schluessel) : pfad + "." + schluessel;
}

std::string pfadVon(const std::string& pfad, std::size_t index) { return pfad + "[" + std::to_string(index) + "]"; }

// Marked noreturn because callers go straight on to convert the value after their type check;
// control must not come back here.
[[noreturn]] void falscherTyp(const std::string& pfad, const char* erwartet)
{
    throw PlanLeseFehler(pfad, std::string("erwartet ") + erwartet);
}

// Gives a reference instead of a pointer, so callers need no null test. A member set to null is
// reported as missing too.
const Json& pflicht(const Json& objekt, const char* schluessel, const std::string& pfad)
{
    const Json* w = unter(objekt, schluessel);
    if (!w)
        throw PlanLeseFehler(pfadVon(pfad, schluessel), "fehlt");
    return *w;
}

// The default stands in only for a missing or null value. A value of another type throws, and an
// empty text stays empty.
std::string leseText(const Json* w, const std::string& pfad, const std::string& standard = {})
{
    if (!w)
        return standard;
    if (!w->is_string())
        falscherTyp(pfad, "Text");
    return w->get<std::string>();
}

// Takes JSON booleans only: the numbers 0 and 1 and the text "true" throw.
bool leseBool(const Json* w, const std::string& pfad, bool standard = false)
{
    if (!w)
        return standard;
    if (!w->is_boolean())
        falscherTyp(pfad, "true oder false");
    return w->get<bool>();
}

// Whole numbers are truncated towards zero; values beyond int range are clamped, never cast blindly.
int ganzzahl(double wert)
{
    // NaN has to be caught first: comparisons with it are false, so it would slip past both limits
    // and reach a cast whose result is undefined.
    if (std::isnan(wert))
        return 0;
    const double t = std::trunc(wert);
    // The limits are compared as doubles, before the cast. So 3e9 gives 2147483647, and -2.7,
    // truncated to -2, goes through.
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

int leseGanzzahl(const Json* w, const std::string& pfad) { return ganzzahl(leseJsonZahl(w, pfad)); }

int leseZahlungsziel(const Json& objekt, const std::string& pfad)
{
    const int z = leseGanzzahl(unter(objekt, "zahlungsziel"), pfadVon(pfad, "zahlungsziel"));
    // Held to 0 to 24 rather than rejected: -1 gives 0, 30 gives 24 and 2.9 gives 2. A missing
    // value reads as 0, which is why `leseErloesPosition` records separately whether one was
    // given.
    return z < 0 ? 0 : (z > 24 ? 24 : z);
}

// A null entry reads as 0 here, since each entry goes through `leseJsonZahl`; in `leseZahlenreihe`
// a null entry throws instead.
GeteilteListe<int> leseMonate(const Json& w, const std::string& pfad)
{
    if (!w.is_array())
        falscherTyp(pfad, "Liste von Zahlen");
    std::vector<int> monate;
    monate.reserve(w.size());
    for (std::size_t i = 0; i < w.size(); ++i)
        monate.push_back(ganzzahl(leseJsonZahl(&w[i], pfadVon(pfad, i))));
    return monate;
}

// Hands back the same reference, so the type check can be wrapped around an argument where it is
// used.
const Json& alsObjekt(const Json& w, const std::string& pfad)
{
    if (!w.is_object())
        falscherTyp(pfad, "Objekt");
    return w;
}

// The document a plan was edited from and the model read from it: a line that is alike to the bit in
// both documents reads alike, so its typed line is taken over.
struct Vorgaenger
{
    // References only: the earlier document and model must outlive the reading. The struct itself
    // lives for a single `lesePlan` call.
    const Json& dokument;
    const PlanModell& modell;
    // Where the document differs from `dokument`; may be null.
    const JsonAenderung* aenderung;
};

// Whether line i of a list is known to be alike to the bit to line i of the earlier list.
using ZeileGleich = std::function<bool(std::size_t)>;

// The lines of the earlier document's list `vorherWert` as the model holds them (`vorherListe`), by
// line: the model entries each line gave (one, or its sub-items). Empty when they do not match up.
template <typename T>
std::vector<std::pair<std::size_t, std::size_t>>
vorherZeilen(const Json* vorherWert, const GeteilteListe<T>& vorherListe, bool mitUnterpositionen)
{
    // Each pair is the first model entry of a line and the number of its entries. A plain line,
    // one with three sub-items and another plain line give (0,1), (1,3), (4,1), which fits a model
    // list of five entries.
    std::vector<std::pair<std::size_t, std::size_t>> zeilen;
    if (!vorherWert || !vorherWert->is_array()) return zeilen;
    std::size_t beginn = 0;
    for (const Json& zeile : *vorherWert) {
        std::size_t anzahl = 1;
        // Must count as `lesePositionen` appends: a non-empty `unterpositionen` gives one entry
        // per sub-item, an empty or missing one leaves the line as a single entry.
        if (mitUnterpositionen && zeile.is_object())
            if (const Json* u = unter(zeile, "unterpositionen"); u && u->is_array() && !u->empty())
                anzahl = u->size();
        zeilen.emplace_back(beginn, anzahl);
        beginn += anzahl;
    }
    // When the total misses the list's size, the offsets cannot be relied on. Clearing them makes
    // `uebernimmZeile` refuse each line, so the whole list is read afresh.
    if (beginn != vorherListe.size()) zeilen.clear();
    return zeilen;
}

// Appends the typed entries of line i when the earlier document had the same line there.
template <typename T>
bool uebernimmZeile(std::vector<T>& liste, const Json& zeile, std::size_t i, const Json* vorherWert,
                    const std::vector<std::pair<std::size_t, std::size_t>>& vorherZeilen,
                    const GeteilteListe<T>* vorherListe, const ZeileGleich& gleich)
{
    // Also covers the cleared or empty table. Past this test `vorherWert` is known to be an array
    // with a line i, because the table has one pair for each of its lines.
    if (i >= vorherZeilen.size()) return false;
    // A line the change record already knows to be alike skips the comparison. Otherwise the two
    // JSON values are compared, so the takeover also works without a record.
    if (!(gleich && gleich(i)) && !gleichAufsBit(zeile, (*vorherWert)[i])) return false;
    const auto [beginn, anzahl] = vorherZeilen[i];
    // A line with sub-items is taken over as a whole group, in its old order, so the new list
    // keeps the order a fresh reading would give.
    for (std::size_t k = 0; k < anzahl; ++k)
        liste.push_back((*vorherListe)[beginn + k]);
    return true;
}

// Reads a flat list in which each JSON object gives exactly one entry. A missing list gives an
// empty one. Without `vorherListe` each line goes through `leser`; with it, only those lines that
// `uebernimmZeile` refuses.
template <typename T, typename Leser>
GeteilteListe<T> leseListe(const Json& dokument, const char* schluessel, const std::string& pfad, Leser leser,
                           const Json* vorherWert = nullptr, const GeteilteListe<T>* vorherListe = nullptr,
                           const ZeileGleich& gleich = {})
{
    const Json* w = unter(dokument, schluessel);
    const std::string p = pfadVon(pfad, schluessel);
    if (!w)
        return {};
    if (!w->is_array())
        falscherTyp(p, "Liste");
    // The false says that sub-items are not counted here: even a line that has `unterpositionen`
    // gives a single entry in this kind of list.
    const auto vorher = vorherListe ? vorherZeilen(vorherWert, *vorherListe, false)
                                    : std::vector<std::pair<std::size_t, std::size_t>>{};
    std::vector<T> liste;
    liste.reserve(w->size());
    // The test for `vorherListe` comes first because `uebernimmZeile` dereferences it. A line
    // taken over is not checked again; it was checked when the earlier model was read.
    for (std::size_t i = 0; i < w->size(); ++i)
        if (!vorherListe || !uebernimmZeile(liste, (*w)[i], i, vorherWert, vorher, vorherListe, gleich))
            liste.push_back(leser(alsObjekt((*w)[i], pfadVon(p, i)), pfadVon(p, i)));
    return liste;
}

// Supplies the value of `privatUebernehmen` when the document has none. It stops at the first
// amount other than 0, negative ones included, and an empty or missing list gives false.
bool hatMonatlichAusserNull(const Json* positionen, const std::string& pfad)
{
    if (!positionen)
        return false;
    if (!positionen->is_array())
        falscherTyp(pfad, "Liste");
    for (std::size_t i = 0; i < positionen->size(); ++i) {
        const Json& p = alsObjekt((*positionen)[i], pfadVon(pfad, i));
        if (leseJsonZahl(unter(p, "monatlich"), pfadVon(pfadVon(pfad, i), "monatlich")) != 0)
            return true;
    }
    return false;
}

} // namespace

// Missing and null give 0. Integers are accepted as well and converted to double.
double leseJsonZahl(const Json* wert, const std::string& pfad)
{
    if (!wert || wert->is_null())
        return 0;
    if (!wert->is_number())
        falscherTyp(pfad, "Zahl");
    return wert->get<double>();
}

// A missing series is empty, not filled with zeros, and the length is that of the document:
// nothing here fits it to the plan's years.
Reihe leseZahlenreihe(const Json* wert, const std::string& pfad)
{
    if (!wert || wert->is_null())
        return {};
    if (!wert->is_array())
        falscherTyp(pfad, "Liste von Zahlen");
    // Works on the underlying array directly, since series are long and numerous compared with the
    // other members.
    const Json::array_t& liste = wert->get_ref<const Json::array_t&>();
    std::vector<double> werte(liste.size());
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& e = liste[i];
        // A stored double is read through its pointer; integers take the general conversion below.
        // Anything else, null included, throws with its index, as in "erloese[2].preis[5]".
        if (const double* z = e.get_ptr<const double*>())
            werte[i] = *z;
        else if (e.is_number())
            werte[i] = e.get<double>();
        else
            falscherTyp(pfadVon(pfad, i), "Zahl");
    }
    return werte;
}

// An empty result means only that no day was given. A text that is no day throws, and so does an
// empty text.
std::optional<Datum> leseTag(const Json* wert, const std::string& pfad)
{
    if (!wert || wert->is_null())
        return std::nullopt;
    if (!wert->is_string())
        falscherTyp(pfad, "Datum");
    const auto& text = wert->get_ref<const std::string&>();
    // The stored text is a day; a text with its own time part is no day.
    auto d = text.size() == 10 ? leseIsoDatum(text) : std::nullopt;
    if (!d)
        throw PlanLeseFehler(pfad, "kein Datum: \"" + text + "\"");
    return d;
}

// The only field a payment cannot do without is its date; a missing amount reads as 0.
Zahlung leseZahlung(const Json& o, const std::string& pfad)
{
    const std::string p = pfadVon(pfad, "datum");
    Zahlung z;
    // The optional can be dereferenced because `pflicht` rules out a missing or null value and
    // `leseTag` throws on anything that is no day.
    z.datum = *leseTag(&pflicht(o, "datum", pfad), p);
    z.betrag = leseJsonZahl(unter(o, "betrag"), pfadVon(pfad, "betrag"));
    return z;
}

// The payments are read without a predecessor: once the funding line differs anywhere, its whole
// payment list is read again. Their paths nest, as in "foerdermittel[0].zahlungen[1].datum".
Foerderung leseFoerderung(const Json& o, const std::string& pfad)
{
    Foerderung f;
    f.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    f.zahlungen = leseListe<Zahlung>(o, "zahlungen", pfad, leseZahlung);
    return f;
}

// No member is required here: missing dates stay empty, numbers become 0 and switches false, so a
// half-filled loan can still be read. A term of 120.9 months becomes 120.
Tilgungsdarlehen leseTilgungsdarlehen(const Json& o, const std::string& pfad)
{
    Tilgungsdarlehen d;
    d.auszahlung = leseTag(unter(o, "auszahlung"), pfadVon(pfad, "auszahlung"));
    d.betrag = leseJsonZahl(unter(o, "betrag"), pfadVon(pfad, "betrag"));
    d.zins = leseJsonZahl(unter(o, "zins"), pfadVon(pfad, "zins"));
    d.tilgungsbeginn = leseTag(unter(o, "tilgungsbeginn"), pfadVon(pfad, "tilgungsbeginn"));
    d.monatlich = leseBool(unter(o, "monatlich"), pfadVon(pfad, "monatlich"));
    d.laufzeitMonate = leseGanzzahl(unter(o, "laufzeitMonate"), pfadVon(pfad, "laufzeitMonate"));
    d.jaehrlich = leseBool(unter(o, "jaehrlich"), pfadVon(pfad, "jaehrlich"));
    return d;
}

// Reads both `tilgungssatz` and `rate` as they stand, along with the two switches. Which of them
// counts is not decided here, and contradictory input is not rejected.
Annuitaetenkredit leseAnnuitaetenkredit(const Json& o, const std::string& pfad)
{
    Annuitaetenkredit k;
    k.auszahlung = leseTag(unter(o, "auszahlung"), pfadVon(pfad, "auszahlung"));
    k.betrag = leseJsonZahl(unter(o, "betrag"), pfadVon(pfad, "betrag"));
    k.zins = leseJsonZahl(unter(o, "zins"), pfadVon(pfad, "zins"));
    k.beginn = leseTag(unter(o, "beginn"), pfadVon(pfad, "beginn"));
    k.monatlich = leseBool(unter(o, "monatlich"), pfadVon(pfad, "monatlich"));
    k.tilgungssatz = leseJsonZahl(unter(o, "tilgungssatz"), pfadVon(pfad, "tilgungssatz"));
    k.jaehrlich = leseBool(unter(o, "jaehrlich"), pfadVon(pfad, "jaehrlich"));
    k.rate = leseJsonZahl(unter(o, "rate"), pfadVon(pfad, "rate"));
    k.laufzeitMonate = leseGanzzahl(unter(o, "laufzeitMonate"), pfadVon(pfad, "laufzeitMonate"));
    return k;
}

// Chooses the commission series in steps: an array of the line's own wins, then the flag
// `provisionspflichtig` decides, and without a flag the marker in the name does. The name keeps
// its marker here; `migriereProvision` is what strips it from the document.
ErloesPosition leseErloesPosition(const Json& o, const std::string& pfad, const std::string& gruppe,
                                  const std::string& kennung, const Reihe& standardProvision)
{
    ErloesPosition e;
    e.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    bool mitProvision = false;
    // An explicit false overrules a marker in the name, while a flag set to null counts as missing
    // and leaves the decision to the marker. The test for an empty marker matters because an empty
    // text is found in any name, which would make each line liable.
    if (const Json* pp = unter(o, "provisionspflichtig"))
        mitProvision = leseBool(pp, pfadVon(pfad, "provisionspflichtig"));
    else
        mitProvision = !kennung.empty() && e.name.find(kennung) != std::string::npos;
    e.ustSatz = leseJsonZahl(unter(o, "ustSatz"), pfadVon(pfad, "ustSatz"));
    e.menge = leseZahlenreihe(unter(o, "menge"), pfadVon(pfad, "menge"));
    e.preis = leseZahlenreihe(unter(o, "preis"), pfadVon(pfad, "preis"));
    e.zahlungsziel = leseZahlungsziel(o, pfad);
    // Tells a given 0 from a missing value, which `leseZahlungsziel` both reads as 0. It looks at
    // the document, not at the clamped number.
    e.hatZahlungsziel = unter(o, "zahlungsziel") != nullptr;
    const Json* prov = unter(o, "provision");
    // A `provision` that is no array is passed over without an error, and the flag or marker
    // decides. An empty array still counts as the line's own series.
    if (prov && prov->is_array())
        e.provision = leseZahlenreihe(prov, pfadVon(pfad, "provision"));
    else if (mitProvision)
        e.provision = standardProvision.kopie();
    e.gruppe = gruppe;
    return e;
}

KostenPosition leseKostenPosition(const Json& o, const std::string& pfad, const std::string& gruppe)
{
    KostenPosition k;
    k.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    k.ustSatz = leseJsonZahl(unter(o, "ustSatz"), pfadVon(pfad, "ustSatz"));
    k.betrag = leseZahlenreihe(unter(o, "betrag"), pfadVon(pfad, "betrag"));
    k.zahlungsziel = leseZahlungsziel(o, pfad);
    k.gruppe = gruppe;
    return k;
}

PersonalPosition lesePersonalPosition(const Json& o, const std::string& pfad)
{
    PersonalPosition p;
    p.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    p.sozialSatz = leseJsonZahl(unter(o, "sozialSatz"), pfadVon(pfad, "sozialSatz"));
    p.anzahl = leseZahlenreihe(unter(o, "anzahl"), pfadVon(pfad, "anzahl"));
    p.gehalt = leseZahlenreihe(unter(o, "gehalt"), pfadVon(pfad, "gehalt"));
    return p;
}

// `afaJahre` stays a double, so a part year such as 2.5 is kept, unlike the month counts that are
// truncated to whole numbers.
Investition leseInvestition(const Json& o, const std::string& pfad)
{
    Investition i;
    i.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    i.datum = leseTag(unter(o, "datum"), pfadVon(pfad, "datum"));
    i.nettopreis = leseJsonZahl(unter(o, "nettopreis"), pfadVon(pfad, "nettopreis"));
    i.afaJahre = leseJsonZahl(unter(o, "afaJahre"), pfadVon(pfad, "afaJahre"));
    i.ustSatz = leseJsonZahl(unter(o, "ustSatz"), pfadVon(pfad, "ustSatz"));
    i.gwg = leseBool(unter(o, "gwg"), pfadVon(pfad, "gwg"));
    i.zahlungsziel = leseZahlungsziel(o, pfad);
    return i;
}

// Gives the plan's own commission settings. `lesePlanMit` reads `satz` separately beforehand as
// the default series for the revenue lines.
ProvisionsEinstellung leseProvision(const Json& o, const std::string& pfad)
{
    ProvisionsEinstellung p;
    p.satz = leseZahlenreihe(unter(o, "satz"), pfadVon(pfad, "satz"));
    p.ustSatz = leseJsonZahl(unter(o, "ustSatz"), pfadVon(pfad, "ustSatz"));
    p.zahlungsziel = leseZahlungsziel(o, pfad);
    return p;
}

PrivatPosition lesePrivatPosition(const Json& o, const std::string& pfad)
{
    PrivatPosition p;
    p.name = leseText(unter(o, "name"), pfadVon(pfad, "name"));
    p.monatlich = leseJsonZahl(unter(o, "monatlich"), pfadVon(pfad, "monatlich"));
    p.inflation = leseJsonZahl(unter(o, "inflation"), pfadVon(pfad, "inflation"));
    const std::string art = leseText(unter(o, "art"), pfadVon(pfad, "art"));
    // Only the exact text "einnahme" makes an income. A missing, empty or unknown `art` falls to
    // the costs without an error.
    p.art = art == "einnahme" ? PrivatArt::einnahme : PrivatArt::kosten;
    const Json* zeile = unter(o, "zeile");
    // The number is compared untruncated, so 48.5 does not match. A missing `zeile` leaves the
    // mark off, and one that is no number throws.
    p.ohneInflation = zeile && leseJsonZahl(zeile, pfadVon(pfad, "zeile")) == 48;
    return p;
}

namespace {

// Reads lines that may be split into sub-items. A split line leaves no entry of its own: each
// sub-item becomes one, carrying the parent's trimmed name as `gruppe`, and the parent's other
// values are ignored. A line "Material" with two sub-items gives two entries of group "Material".
template <typename T>
GeteilteListe<T> lesePositionen(const Json* wert, const std::string& pfad, const PositionsLeser<T>& leser,
                                const Json* vorherWert, const GeteilteListe<T>* vorherListe,
                                const ZeileGleich& gleich = {})
{
    if (!wert || wert->is_null())
        return {};
    if (!wert->is_array())
        falscherTyp(pfad, "Liste");
    // The true makes the table count sub-items, matching the way this function appends them.
    const auto vorher = vorherListe ? vorherZeilen(vorherWert, *vorherListe, true)
                                    : std::vector<std::pair<std::size_t, std::size_t>>{};
    std::vector<T> liste;
    for (std::size_t i = 0; i < wert->size(); ++i) {
        if (vorherListe && uebernimmZeile(liste, (*wert)[i], i, vorherWert, vorher, vorherListe, gleich))
            continue;
        const std::string p = pfadVon(pfad, i);
        const Json& element = alsObjekt((*wert)[i], p);
        const Json* unterpos = unter(element, "unterpositionen");
        // Only a list or nothing is accepted. An empty list passes this test but fails the next
        // one, so the line then stands for itself with an empty group.
        if (unterpos && !unterpos->is_array())
            falscherTyp(pfadVon(p, "unterpositionen"), "Liste");
        if (unterpos && !unterpos->empty()) {
            const std::string gruppe = trimmeLeerraum(leseText(unter(element, "name"), pfadVon(p, "name")));
            for (std::size_t k = 0; k < unterpos->size(); ++k) {
                const std::string pu = pfadVon(pfadVon(p, "unterpositionen"), k);
                liste.push_back(leser(alsObjekt((*unterpos)[k], pu), pu, gruppe));
            }
        } else {
            liste.push_back(leser(element, p, std::string()));
        }
    }
    return liste;
}

} // namespace

// The full reading for callers with no earlier plan: both null pointers switch the takeover off.
template <typename T>
GeteilteListe<T> lesePositionenMitUnterpositionen(const Json* wert, const std::string& pfad,
                                                  const PositionsLeser<T>& leser)
{
    return lesePositionen<T>(wert, pfad, leser, nullptr, nullptr);
}

// The template's body lives in this source file, so the types used elsewhere must be instantiated
// explicitly. A further item type needs its own line here or it will not link.
template GeteilteListe<ErloesPosition>
lesePositionenMitUnterpositionen<ErloesPosition>(const Json*, const std::string&,
                                                 const PositionsLeser<ErloesPosition>&);
template GeteilteListe<KostenPosition>
lesePositionenMitUnterpositionen<KostenPosition>(const Json*, const std::string&,
                                                 const PositionsLeser<KostenPosition>&);

namespace {

// Fills a fresh model from `d`; `v` is null when there is nothing to take over. The first rejected
// value throws, so a caller never gets a half-read plan.
PlanModell lesePlanMit(const Json& d, const Vorgaenger* v)
{
    if (!d.is_object())
        throw PlanLeseFehler("", "Plan ist kein Objekt");
    PlanModell m;
    const Json* privatWert = unter(d, "privat");
    // Stands in for a missing `privat`, so the reads below find nothing and give their defaults.
    // It is static because `privat` is a reference to it.
    static const Json leeresObjekt = Json::object();
    const Json& privat = privatWert ? alsObjekt(*privatWert, "privat") : leeresObjekt;

    m.name = leseText(unter(d, "name"), "name");
    m.startDate = *leseTag(&pflicht(d, "startDate", ""), "startDate");
    m.years = ganzzahl(leseJsonZahl(&pflicht(d, "years", ""), "years"));
    m.ustPflicht = leseBool(&pflicht(d, "ustPflicht", ""), "ustPflicht");
    m.istVersteuerung = leseBool(&pflicht(d, "istVersteuerung", ""), "istVersteuerung");
    m.kapitalgesellschaft = leseBool(&pflicht(d, "kapitalgesellschaft", ""), "kapitalgesellschaft");
    m.kstSatz = leseJsonZahl(unter(d, "kstSatz"), "kstSatz");
    m.kstAbsenkung = leseBool(unter(d, "kstAbsenkung"), "kstAbsenkung");
    m.kstMonate = leseMonate(pflicht(d, "kstMonate", ""), "kstMonate");
    m.gewstPflicht = leseBool(&pflicht(d, "gewstPflicht", ""), "gewstPflicht");
    m.gewstMonate = leseMonate(pflicht(d, "gewstMonate", ""), "gewstMonate");
    m.gewstMesszahl = leseJsonZahl(unter(d, "gewstMesszahl"), "gewstMesszahl");
    m.gewstHebesatz = leseJsonZahl(unter(d, "gewstHebesatz"), "gewstHebesatz");
    m.gewstFreibetrag = leseJsonZahl(unter(d, "gewstFreibetrag"), "gewstFreibetrag");
    m.habenzins = leseJsonZahl(unter(d, "habenzins"), "habenzins");
    m.sollzins = leseJsonZahl(unter(d, "sollzins"), "sollzins");
    m.forderungsverteilung = leseZahlenreihe(unter(d, "forderungsverteilung"), "forderungsverteilung");
    // The default marker applies only when the member is missing or null; an empty text is kept
    // and switches the marker off.
    m.provisionsKennung = leseText(unter(d, "provisionsKennung"), "provisionsKennung", "/P");
    // Lists the edit left alone keep their typed entries; every reader below depends on its line alone.
    const auto vorherWert = [&](const char* schluessel) {
        return v ? unter(v->dokument, schluessel) : nullptr;
    };
    // Gives the address of the earlier model's list named by the member pointer, or null, which
    // makes the list readers read each line.
    const auto vorherModell = [&](auto glied) { return v ? &(v->modell.*glied) : nullptr; };
    const JsonAenderung* aenderung = v ? v->aenderung : nullptr;
    // A member the edit left alike to the bit keeps its whole typed list.
    const auto gleichesGlied = [&](const char* schluessel) {
        // Can be true only with a change record, which comes from `v`. Code behind this test may
        // therefore use `v` without testing it.
        return aenderung && aenderung->gliedGleich(schluessel);
    };
    const auto gleicheZeilen = [&](const char* schluessel) -> ZeileGleich {
        // An empty function tells `uebernimmZeile` that nothing is known in advance, so it
        // compares the lines itself.
        if (!aenderung) return {};
        return [aenderung, schluessel](std::size_t i) { return aenderung->eintragGleich(schluessel, i); };
    };
    // A list of the document's member of that name whose unchanged lines keep their typed entries.
    const auto liste = [&](const char* schluessel, auto leser, auto glied) {
        if (gleichesGlied(schluessel)) return v->modell.*glied;
        return leseListe(d, schluessel, "", leser, vorherWert(schluessel), vorherModell(glied),
                         gleicheZeilen(schluessel));
    };
    m.eigenmittel = liste("eigenmittel", leseZahlung, &PlanModell::eigenmittel);
    m.gruenderzuschuss = liste("gruenderzuschuss", leseZahlung, &PlanModell::gruenderzuschuss);
    m.foerdermittel = liste("foerdermittel", leseFoerderung, &PlanModell::foerdermittel);
    m.sonstigeEinzahlungen = liste("sonstigeEinzahlungen", leseZahlung, &PlanModell::sonstigeEinzahlungen);
    m.sonstigeAuszahlungen = liste("sonstigeAuszahlungen", leseZahlung, &PlanModell::sonstigeAuszahlungen);
    m.ratendarlehen = liste("ratendarlehen", leseTilgungsdarlehen, &PlanModell::ratendarlehen);
    m.annuitaetendarlehen =
        liste("annuitaetendarlehen", leseAnnuitaetenkredit, &PlanModell::annuitaetendarlehen);

    const Json& provision = alsObjekt(pflicht(d, "provision", ""), "provision");
    const Reihe standardProvision = leseZahlenreihe(unter(provision, "satz"), "provision.satz");
    const std::string kennung = m.provisionsKennung;
    // A revenue line also reads the commission marker and the plan's commission rates.
    const Json* vorherProvision = v ? unter(v->dokument, "provision") : nullptr;
    // Lines without a series of their own depend on the marker and the plan's rates. If one rate
    // changes, an untouched line must still be read again, so both must be unchanged before
    // anything is taken over. The whole `provision` object is compared, so a new `ustSatz` in it
    // also leads to a full reading.
    const bool erloeseWieVorher = v && kennung == v->modell.provisionsKennung && vorherProvision &&
                                  gleichAufsBit(provision, *vorherProvision);
    if (erloeseWieVorher && gleichesGlied("erloese"))
        m.erloese = v->modell.erloese;
    else
        m.erloese = leseListe<ErloesPosition>(
            d, "erloese", "",
            [&](const Json& o, const std::string& p) {
                return leseErloesPosition(o, p, {}, kennung, standardProvision);
            },
            erloeseWieVorher ? vorherWert("erloese") : nullptr,
            erloeseWieVorher ? &v->modell.erloese : nullptr, gleicheZeilen("erloese"));
    // These lines are read without marker or plan rates, so they depend on their own content alone
    // and need no check of `provision`.
    if (gleichesGlied("sonstigeErtraege"))
        m.sonstigeErtraege = v->modell.sonstigeErtraege;
    else
        m.sonstigeErtraege = leseListe<ErloesPosition>(
            d, "sonstigeErtraege", "",
            [](const Json& o, const std::string& p) { return leseErloesPosition(o, p); },
            vorherWert("sonstigeErtraege"), v ? &v->modell.sonstigeErtraege : nullptr,
            gleicheZeilen("sonstigeErtraege"));
    // Purchases and outside services use the revenue reader too, but with the group name of their
    // sub-items and without marker or rates.
    const PositionsLeser<ErloesPosition> erloesLeser = [](const Json& o, const std::string& p,
                                                          const std::string& g) { return leseErloesPosition(o, p, g); };
    const auto positionen = [&](const char* schluessel, const PositionsLeser<ErloesPosition>& leser,
                                GeteilteListe<ErloesPosition> PlanModell::*glied) {
        if (gleichesGlied(schluessel)) return v->modell.*glied;
        return lesePositionen(unter(d, schluessel), schluessel, leser, vorherWert(schluessel),
                              vorherModell(glied), gleicheZeilen(schluessel));
    };
    m.wareneinkauf = positionen("wareneinkauf", erloesLeser, &PlanModell::wareneinkauf);
    m.fremdleistungen = positionen("fremdleistungen", erloesLeser, &PlanModell::fremdleistungen);
    m.provision = leseProvision(provision, "provision");

    const Json& kosten = alsObjekt(pflicht(d, "kosten", ""), "kosten");
    const PositionsLeser<KostenPosition> kostenLeser = [](const Json& o, const std::string& p,
                                                          const std::string& g) { return leseKostenPosition(o, p, g); };
    const Json* vorherKosten = vorherWert("kosten");
    std::vector<std::pair<std::string, GeteilteListe<KostenPosition>>> kategorien;
    std::size_t kategorieNummer = 0;
    // Categories keep the order in which the document yields them, and a category set to null
    // stays in the model with an empty list.
    for (const auto& [schluessel, wert] : kosten.items()) {
        const Json* vorherKategorie =
            vorherKosten && vorherKosten->is_object() ? unter(*vorherKosten, schluessel.c_str()) : nullptr;
        const GeteilteListe<KostenPosition>* vorherListe = nullptr;
        // The earlier typed list is looked up by the category's name, so a category that moved can
        // still lend its lines. A non-null `vorherKategorie` implies that `v` is set.
        if (vorherKategorie)
            for (const auto& [k, liste] : v->modell.kosten)
                if (k == schluessel) vorherListe = &liste;
        // The categories are alike by position; a category alike to the bit keeps its typed list.
        const std::size_t nummer = kategorieNummer++;
        if (vorherListe && aenderung && aenderung->eintragGleich("kosten", nummer)) {
            kategorien.emplace_back(schluessel, *vorherListe);
            continue;
        }
        kategorien.emplace_back(schluessel,
                                lesePositionen(wert.is_null() ? nullptr : &wert, "kosten." + schluessel,
                                               kostenLeser, vorherKategorie, vorherListe));
    }
    m.kosten = std::move(kategorien);

    m.personal = liste("personal", lesePersonalPosition, &PlanModell::personal);
    m.investitionen = liste("investitionen", leseInvestition, &PlanModell::investitionen);
    m.inflationAbJahr = leseGanzzahl(unter(privat, "inflationAbJahr"), "privat.inflationAbJahr");
    const Json* vorherPrivat = vorherWert("privat");
    // An earlier `privat` that is no object cannot be searched for its lines; without it the
    // private lines are all read.
    if (vorherPrivat && !vorherPrivat->is_object()) vorherPrivat = nullptr;
    // Only the typed lines are taken over. The single values of `privat` are read again each time.
    if (vorherPrivat && gleichesGlied("privat"))
        m.privatPositionen = v->modell.privatPositionen;
    else
        m.privatPositionen =
            leseListe<PrivatPosition>(privat, "positionen", "privat", lesePrivatPosition,
                                      vorherPrivat ? unter(*vorherPrivat, "positionen") : nullptr,
                                      vorherModell(&PlanModell::privatPositionen));
    m.sonstigeEntnahmen = leseJsonZahl(unter(privat, "sonstigeEntnahmen"), "privat.sonstigeEntnahmen");
    // Asks for the key itself, so here missing and null differ: a missing rate gives 0.055, while
    // null goes through `leseJsonZahl` and gives 0.
    m.soliSatz = d.contains("soliSatz") ? leseJsonZahl(&d["soliSatz"], "soliSatz") : 0.055;
    m.ustQuartal = leseBool(unter(d, "ustQuartal"), "ustQuartal");

    if (const Json* bescheide = unter(d, "steuerbescheide")) {
        const Json& b = alsObjekt(*bescheide, "steuerbescheide");
        std::vector<std::pair<std::string, double>> eintraege;
        // Entries that are no numbers are dropped without an error, so null under a key reads like
        // a missing entry.
        for (const auto& [schluessel, wert] : b.items())
            if (wert.is_number())
                eintraege.emplace_back(schluessel, wert.get<double>());
        m.steuerbescheide = std::move(eintraege);
    }
    m.estSatz = leseJsonZahl(unter(d, "estSatz"), "estSatz");
    // An explicit value wins, even false. Otherwise it follows from the private lines, by the same
    // rule `ergaenzePrivatUebernehmen` uses for the document.
    if (const Json* pu = unter(d, "privatUebernehmen"))
        m.privatUebernehmen = leseBool(pu, "privatUebernehmen");
    else
        m.privatUebernehmen = hatMonatlichAusserNull(unter(privat, "positionen"), "privat.positionen");
    m.gzUeberschussEinlage = leseBool(unter(d, "gzUeberschussEinlage"), "gzUeberschussEinlage");
    return m;
}

} // namespace

PlanModell lesePlan(const Json& dokument)
{
    return lesePlanMit(dokument, nullptr);
}

PlanModell lesePlan(const Json& dokument, const Json& vorherDokument, const PlanModell& vorher,
                    const JsonAenderung* aenderung)
{
    const Vorgaenger v{vorherDokument, vorher, aenderung};
    // An earlier document that is no object is disregarded together with its model and change
    // record, and the plan is read in full.
    return lesePlanMit(dokument, vorherDokument.is_object() ? &v : nullptr);
}

// Unlike `leseTag`, this sets no fixed length and reports a bad text by an empty result rather
// than an exception.
std::optional<Datum> leseDatum(const std::string& text) { return leseIsoDatum(text); }

std::optional<Uri> leseUri(const std::string& text)
{
    // scheme ":" rest, the scheme a letter followed by letters, digits, "+", "-", "."
    const auto doppelpunkt = text.find(':');
    // Without a colon there is no scheme, and a colon in first place leaves it empty.
    if (doppelpunkt == std::string::npos || doppelpunkt == 0)
        return std::nullopt;
    Uri u;
    for (std::size_t i = 0; i < doppelpunkt; ++i) {
        // The <cctype> functions are undefined for negative values, which a plain char can hold
        // for bytes of non-ASCII text.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return std::nullopt;
        u.schema.push_back(static_cast<char>(std::tolower(c)));
    }
    // Control characters, blanks and the listed signs are refused anywhere in the address. Bytes
    // above 0x7f pass, so non-ASCII letters are accepted.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return std::nullopt;
    const std::string rest = text.substr(doppelpunkt + 1);
    if (rest.rfind("//", 0) == 0) {
        // The search starts behind the two slashes, so the host part ends at the next "/", "?" or
        // "#", or at the end of the text.
        const auto ende = rest.find_first_of("/?#", 2);
        std::string autoritaet = rest.substr(2, ende == std::string::npos ? std::string::npos : ende - 2);
        // Cuts off a user part. The last "@" counts, so an earlier one belongs to the user part
        // and not to the host.
        if (const auto at = autoritaet.rfind('@'); at != std::string::npos)
            autoritaet = autoritaet.substr(at + 1);
        // A host in square brackets has colons of its own, so it is left whole. For others the
        // last colon starts the port, which must be digits; an empty port as in "host:" passes.
        if (!autoritaet.empty() && autoritaet.front() != '[')
            if (const auto port = autoritaet.rfind(':'); port != std::string::npos) {
                for (std::size_t i = port + 1; i < autoritaet.size(); ++i)
                    if (!std::isdigit(static_cast<unsigned char>(autoritaet[i])))
                        return std::nullopt;
                autoritaet = autoritaet.substr(0, port);
            }
        u.host = autoritaet;
        if ((u.schema == "http" || u.schema == "https") && u.host.empty())
            return std::nullopt;
    } else if (rest.empty()) {
        // A scheme with nothing behind it, such as "mailto:", is no address.
        return std::nullopt;
    }
    // Keeps the address unchanged, including the user part, the port and the case of the scheme
    // that the split parts lose.
    u.text = text;
    return u;
}

} // namespace kwx
