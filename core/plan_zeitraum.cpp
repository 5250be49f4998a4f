/*
 * Changes the period of a plan held as a JSON document by shortening it, extending it or moving
 * its start. Monthly series are recognised by shape, as lists of exactly years times 12 numbers,
 * so each change reads the old duration first and passes the matching lengths down a recursive
 * walk. Shortening and extending work on a copy that replaces the document only at the end, while
 * moving the start returns a new document. Shortening and moving then bring payments and tax
 * assessment keys in line with the plan end, which is why `years` or `startDate` is written before
 * those steps run.
 */
#include "core/plan_zeitraum.h"

#include "core/plan_lesen.h"
#include "core/runden.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kwx {

namespace {

// This limit applies to extending only and the next one to shortening only, so a plan longer than
// 14 years can still be shortened or moved.
constexpr int maxJahre = 14;
constexpr int minJahreNachKuerzung = 4;

// `years` truncated. A value far outside any plan is clamped so the cast stays defined; such a
// duration fails the range checks anyway.
int leseJahre(const Json& dokument)
{
    const auto it = dokument.find("years");
    if (it == dokument.end() || !it->is_number()) throw PlanLeseFehler("years", "keine Zahl");
    const double wert = it->get<double>();
    if (!std::isfinite(wert)) throw PlanLeseFehler("years", "keine endliche Zahl");
    // A duration of 4.9 reads as 4. The clamp also keeps later products such as years times 12
    // within the range of an int.
    return static_cast<int>(std::clamp(std::trunc(wert), -1.0e6, 1.0e6));
}

// A plan of no years has no series: an empty list is never one (it would have no last value to
// continue).
bool istMonatsreihe(const Json& wert, std::size_t laenge)
{
    // Matching goes by length and content alone, not by key: in a five-year plan a list of 60
    // numbers is a series, while one of 59 entries or with a single null is not. Callers must pass
    // the length the document has before the change.
    if (laenge == 0 || !wert.is_array() || wert.size() != laenge) return false;
    return std::all_of(wert.begin(), wert.end(), [](const Json& e) { return e.is_number(); });
}

std::optional<Datum> datumAus(const Json& wert)
{
    // A value that is no text gives the same empty result as an unreadable text, so callers can
    // treat both as "no date" instead of failing.
    if (!wert.is_string()) return std::nullopt;
    return leseDatum(wert.get_ref<const std::string&>());
}

// Calendar arithmetic on year and month; a day beyond the new month's end becomes its last day,
// so a moved 31st stays a readable date.
Datum verschiebeUmMonate(const Datum& datum, int monate)
{
    // The absolute month carries across year ends: 2025-11-30 moved by 3 becomes February 2026,
    // and its day is then cut from 30 to 28.
    Datum neu = Datum::ausAbsolutemMonat(datum.absoluterMonat() + monate);
    neu.tag = std::min(datum.tag, tageImMonat(neu.jahr, neu.monat));
    return neu;
}

// Writes the month part of an assessment key, such as "2026-03"; verschiebeSteuerbescheide reads
// that form back by appending "-01".
std::string monatsText(const Datum& datum)
{
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d", datum.jahr, datum.monat);
    return puffer;
}

std::vector<std::string> zerlege(const std::string& text, char trenner)
{
    // Empty parts are kept, so "a::b" gives three parts and an empty text gives one. The result
    // therefore has at least one element, and callers may use its first and last without a check.
    std::vector<std::string> teile;
    std::size_t von = 0;
    for (;;) {
        const std::size_t pos = text.find(trenner, von);
        teile.push_back(text.substr(von, pos == std::string::npos ? std::string::npos : pos - von));
        if (pos == std::string::npos) return teile;
        von = pos + 1;
    }
}

bool vierZiffern(const std::string& text)
{
    // Callers rely on this test before std::stoi, which would throw on a text without digits.
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t anzahlZahlungen(const Json& dokument)
{
    // Counts undated entries as well; vorschauKuerzung only uses the difference between two such
    // sums.
    std::size_t summe = 0;
    // zahlungsListen only looks the lists up; nothing is written through the pointers here.
    for (const Json* liste : zahlungsListen(const_cast<Json&>(dokument)))
        summe += liste->size();
    return summe;
}

std::size_t anzahlSteuerbescheide(const Json& dokument)
{
    const auto it = dokument.find("steuerbescheide");
    if (it == dokument.end() || !(it->is_object() || it->is_array())) return 0;
    return it->size();
}

// Removes the dated entries after the plan end from every payment list.
void entferneZahlungenNach(Json& dokument, const Datum& ende)
{
    for (Json* liste : zahlungsListen(dokument)) {
        Json behalten = Json::array();
        for (Json& eintrag : *liste) {
            // The comparison is strict, so a payment on the last plan day stays, and so does an
            // entry without a readable date. The date must be checked before the entry is moved
            // into the new list.
            const bool weg =
                eintrag.is_object() && eintrag.contains("datum") && datumNachStichtag(eintrag["datum"], ende);
            if (!weg) behalten.push_back(std::move(eintrag));
        }
        *liste = std::move(behalten);
    }
}

double leseWachstum(const Json& wert, const std::string& pfad)
{
    if (!wert.is_number()) throw PlanLeseFehler(pfad, "keine Zahl");
    return wert.get<double>();
}

// The fixed inputs of one extension, shared by the recursive calls. The rates are held by
// reference, so the map must outlive this object; the fields are filled by position, so their
// order matters.
struct Verlaengerung
{
    int alteJahre;
    std::size_t alteLaenge;
    std::size_t neueLaenge;
    const std::map<std::string, double>& steigerungJeBereich;

    Json verlaengereReihe(const Json& reihe, double rate) const
    {
        Json neu = reihe;
        // Growth is always computed from this last old value rather than from the entry before, so
        // rounding differences do not build up over the years.
        const Json& letzter = reihe.back();
        const double v = letzter.get<double>();
        for (std::size_t j = alteLaenge; j < neueLaenge; ++j) {
            // Without growth the element itself is copied, which keeps its number type and skips
            // the rounding.
            if (rate == 0.0) {
                neu.push_back(letzter);
                continue;
            }
            // Counts the years since the old end, starting at 1. With 5 old years, entries 60 to
            // 71 get exponent 1 and entries 72 to 83 get 2, so 100 at a rate of 0.03 becomes
            // 103.00 and then 106.09.
            const int e = static_cast<int>(j / 12) - alteJahre + 1;
            neu.push_back(rundeKaufmaennisch(std::pow(1.0 + rate, e) * v, 2));
        }
        return neu;
    }

    void verlaengereEintraege(Json& objekt, const std::optional<std::string>& bereich) const
    {
        // Own rates apply to the series directly in this object; a nested object is searched for
        // its own `steigerung` and does not inherit this one. The section, in contrast, is passed
        // down to every level.
        const Json* eigeneRaten = nullptr;
        if (const auto it = objekt.find("steigerung"); it != objekt.end() && it->is_object())
            eigeneRaten = &*it;
        const auto bereichsRate = bereich ? steigerungJeBereich.find(*bereich) : steigerungJeBereich.end();

        for (auto& [schluessel, wert] : objekt.items()) {
            if (istMonatsreihe(wert, alteLaenge)) {
                double rate = 0.0;
                const bool preisArtig =
                    schluessel == "preis" || schluessel == "betrag" || schluessel == "gehalt";
                // A rate given for the section wins over the line's own rate, even when it is 0.
                // Other series, such as quantities, ignore it and use only the own rate; with
                // neither rate the last value is repeated.
                if (preisArtig && bereichsRate != steigerungJeBereich.end()) {
                    rate = bereichsRate->second;
                } else if (eigeneRaten) {
                    const auto r = eigeneRaten->find(schluessel);
                    if (r != eigeneRaten->end() && !r->is_null())
                        rate = leseWachstum(*r, "steigerung." + schluessel);
                }
                wert = verlaengereReihe(wert, rate);
            } else if (wert.is_array()) {
                for (Json& eintrag : wert)
                    if (eintrag.is_object()) verlaengereEintraege(eintrag, bereich);
            } else if (wert.is_object() && schluessel != "steigerung") {
                // The rates object is skipped because it describes growth and holds no values to
                // extend.
                verlaengereEintraege(wert, bereich);
            }
        }
    }
};

// The top-level keys for which a rate in `steigerungJeBereich` takes effect; a rate under another
// key is ignored.
bool istBereich(const std::string& schluessel)
{
    static const std::string_view bereiche[] = {"erloese",         "sonstigeErtraege", "wareneinkauf",
                                                "fremdleistungen", "kosten",           "personal"};
    return std::find(std::begin(bereiche), std::end(bereiche), schluessel) != std::end(bereiche);
}

} // namespace

std::optional<Datum> planEnde(const Json& dokument)
{
    const int jahre = leseJahre(dokument);
    const auto start = dokument.find("startDate");
    if (start == dokument.end()) return std::nullopt;
    const auto datum = datumAus(*start);
    if (!datum) return std::nullopt;
    // Plan years are calendar years, so the start month plays no part: a start in 2025-03 with 5
    // years ends on 2029-12-31.
    return Datum{datum->jahr + jahre - 1, 12, 31};
}

std::string datumText(const Datum& datum)
{
    return datum.alsText();
}

bool datumNachStichtag(const Json& wert, const Datum& stichtag)
{
    const auto datum = datumAus(wert);
    return datum && *datum > stichtag;
}

std::vector<Json*> zahlungsListen(Json& dokument)
{
    // The pointers stay usable while the lists themselves are replaced or their entries edited,
    // but adding or removing funding entries could invalidate them.
    std::vector<Json*> listen;
    for (const char* schluessel : {"eigenmittel", "gruenderzuschuss", "sonstigeEinzahlungen",
                                   "sonstigeAuszahlungen", "investitionen"}) {
        const auto it = dokument.find(schluessel);
        if (it != dokument.end() && it->is_array()) listen.push_back(&*it);
    }
    const auto foerder = dokument.find("foerdermittel");
    if (foerder != dokument.end() && foerder->is_array()) {
        for (Json& eintrag : *foerder) {
            if (!eintrag.is_object()) continue;
            const auto zahlungen = eintrag.find("zahlungen");
            if (zahlungen != eintrag.end() && zahlungen->is_array()) listen.push_back(&*zahlungen);
        }
    }
    return listen;
}

void kuerzeReihen(Json& knoten, std::size_t alteLaenge, std::size_t neueLaenge)
{
    if (knoten.is_object()) {
        for (auto& [schluessel, wert] : knoten.items()) {
            // A matching list is cut and not searched further; everything else is walked through.
            // `neueLaenge` must not exceed `alteLaenge`, as the range would otherwise run past the
            // end of the list. From 5 to 4 years, 60 entries become the first 48.
            if (istMonatsreihe(wert, alteLaenge))
                wert = Json(wert.begin(), wert.begin() + static_cast<std::ptrdiff_t>(neueLaenge));
            else
                kuerzeReihen(wert, alteLaenge, neueLaenge);
        }
    } else if (knoten.is_array()) {
        for (Json& eintrag : knoten)
            kuerzeReihen(eintrag, alteLaenge, neueLaenge);
    }
}

// Rebuilds the assessment keys, which have the forms "name:year", "name:month" or
// "name:part:month", and drops entries outside the plan. With `monate` 0 nothing moves and only
// the dropping remains. An array under `steuerbescheide` is left as it is.
void verschiebeSteuerbescheide(Json& dokument, int monate, const Datum& ende)
{
    const auto it = dokument.find("steuerbescheide");
    if (it == dokument.end() || !it->is_object() || it->empty()) return;
    std::optional<Datum> start;
    if (const auto s = dokument.find("startDate"); s != dokument.end()) start = datumAus(*s);

    // A move by whole years keeps every plan year's assessment with that plan year: the year of a
    // yearly entry and the tax year of a back payment move along. Other moves keep them in place.
    const int jahrVersatz = monate % 12 == 0 ? monate / 12 : 0;
    // Moved keys go into a new object, since renaming in place could overwrite an entry that has
    // not been visited yet.
    Json neu = Json::object();
    for (const auto& [schluessel, wert] : it->items()) {
        const std::vector<std::string> teile = zerlege(schluessel, ':');
        if (teile.size() == 2 && vierZiffern(teile[1])) {
            const int jahr = std::stoi(teile[1]) + jahrVersatz;
            // Yearly entries are bounded on both sides, but the lower bound needs a readable
            // `startDate`, which must already be the new one.
            if (jahr > ende.jahr || (start && jahr < start->jahr)) continue;
            neu[teile[0] + ":" + std::to_string(jahr)] = wert;
            continue;
        }
        // Keys in none of the known forms are dropped here or at the month check below, also when
        // nothing is moved.
        if (teile.size() != 2 && teile.size() != 3) continue;
        const auto monat = leseDatum(teile.back() + "-01");
        if (!monat) continue;
        const Datum verschoben = Datum::ausAbsolutemMonat(monat->absoluterMonat() + monate);
        if (verschoben > ende) continue;
        std::string neuerSchluessel = teile[0] + ":";
        // The middle part moves only if it is a year. A move by 12 turns "x:2025:2026-03" into
        // "x:2026:2027-03", whereas a move by 3 gives "x:2025:2026-06".
        if (teile.size() == 3)
            neuerSchluessel +=
                (vierZiffern(teile[1]) ? std::to_string(std::stoi(teile[1]) + jahrVersatz) : teile[1]) + ":";
        neu[neuerSchluessel + monatsText(verschoben)] = wert;
    }
    *it = std::move(neu);
}

int zaehleBetroffeneZeilen(const Json& knoten, std::size_t alteLaenge, std::size_t neueLaenge)
{
    int summe = 0;
    if (knoten.is_object()) {
        bool markiert = false;
        for (const auto& [schluessel, wert] : knoten.items()) {
            if (istMonatsreihe(wert, alteLaenge)) {
                // One non-zero value in the months to be cut marks the object, and the search then
                // stops. An object with several affected series thus counts once, while objects
                // nested in it are counted on their own.
                for (std::size_t i = neueLaenge; i < alteLaenge && !markiert; ++i)
                    markiert = wert[i].get<double>() != 0.0;
            } else {
                summe += zaehleBetroffeneZeilen(wert, alteLaenge, neueLaenge);
            }
        }
        summe += markiert ? 1 : 0;
    } else if (knoten.is_array()) {
        for (const Json& eintrag : knoten)
            summe += zaehleBetroffeneZeilen(eintrag, alteLaenge, neueLaenge);
    }
    return summe;
}

void verschiebeReihen(Json& knoten, std::size_t laenge, int monate)
{
    if (knoten.is_object()) {
        for (auto& [schluessel, wert] : knoten.items()) {
            if (laenge > 0 && istMonatsreihe(wert, laenge)) {
                Json neu = Json::array();
                const long long letzter = static_cast<long long>(laenge) - 1;
                // Each new entry takes the value from `monate` places earlier. Moved by 2, entries
                // 0 to 2 all hold the old first value and the last two old values drop out; moved
                // by -2, the last value is repeated at the end instead.
                for (long long i = 0; i <= letzter; ++i)
                    neu.push_back(wert[static_cast<std::size_t>(std::clamp(i - monate, 0LL, letzter))]);
                wert = std::move(neu);
            } else {
                verschiebeReihen(wert, laenge, monate);
            }
        }
    } else if (knoten.is_array()) {
        for (Json& eintrag : knoten)
            verschiebeReihen(eintrag, laenge, monate);
    }
}

void verschiebeDaten(Json& knoten, int monate)
{
    if (knoten.is_object()) {
        // Only these keys are moved. `startDate` is not among them, so verschiebeStart can set it
        // beforehand without it being moved a second time.
        for (const char* schluessel : {"datum", "auszahlung", "beginn", "tilgungsbeginn"}) {
            const auto it = knoten.find(schluessel);
            if (it == knoten.end()) continue;
            if (const auto datum = datumAus(*it)) *it = datumText(verschiebeUmMonate(*datum, monate));
        }
        for (auto& [schluessel, wert] : knoten.items())
            verschiebeDaten(wert, monate);
    } else if (knoten.is_array()) {
        for (Json& eintrag : knoten)
            verschiebeDaten(eintrag, monate);
    }
}

namespace {

int kuerze(Json& dokument, int alteJahre, int jahre)
{
    // The series must be cut with the old length, and `years` must be written before planEnde
    // reads it.
    kuerzeReihen(dokument, static_cast<std::size_t>(alteJahre) * 12, static_cast<std::size_t>(jahre) * 12);
    dokument["years"] = jahre;

    const auto ende = planEnde(dokument);
    // Without a readable start there is no plan end to compare with, so payments, assessments and
    // loans stay and only the series are shortened.
    if (!ende) return 0;
    entferneZahlungenNach(dokument, *ende);
    verschiebeSteuerbescheide(dokument, 0, *ende);

    int geleert = 0;
    for (const char* art : {"ratendarlehen", "annuitaetendarlehen"}) {
        const auto liste = dokument.find(art);
        if (liste == dokument.end() || !liste->is_array()) continue;
        for (std::size_t i = 0; i < liste->size(); ++i) {
            Json& kredit = (*liste)[i];
            if (!kredit.is_object()) continue;
            const auto auszahlung = kredit.find("auszahlung");
            if (auszahlung == kredit.end() || auszahlung->is_null()) continue;
            double betrag = 0.0;
            if (const auto b = kredit.find("betrag"); b != kredit.end() && !b->is_null()) {
                // The amount is checked for every loan that has a payout value, even one paying
                // out within the plan, so a malformed amount is reported in either case.
                if (!b->is_number())
                    throw PlanLeseFehler(std::string(art) + "[" + std::to_string(i) + "].betrag",
                                         "keine Zahl");
                betrag = b->get<double>();
            }
            // A loan without a positive amount keeps its payout date and is not counted, as there
            // is nothing to clear.
            if (betrag > 0.0 && datumNachStichtag(*auszahlung, *ende)) {
                *auszahlung = nullptr;
                kredit["betrag"] = 0;
                ++geleert;
            }
        }
    }
    return geleert;
}

} // namespace

int kuerzePlanDokument(Json& dokument, int jahre)
{
    const int alteJahre = leseJahre(dokument);
    if (jahre < minJahreNachKuerzung || jahre >= alteJahre)
        throw LaufzeitFehler("Laufzeit kann nur auf " + std::to_string(minJahreNachKuerzung) + " bis " +
                             std::to_string(alteJahre - 1) + " Jahre verkürzt werden");
    // A malformed loan amount found halfway must leave the document as it was.
    Json neu = dokument;
    const int geleert = kuerze(neu, alteJahre, jahre);
    dokument = std::move(neu);
    return geleert;
}

KuerzungsFolgen vorschauKuerzung(const Json& dokument, int jahre)
{
    const int alteJahre = leseJahre(dokument);
    // A duration that shortens nothing gives all zeros instead of an error; one below the minimum
    // still throws through kuerzePlanDokument.
    if (jahre >= alteJahre) return {};
    Json kopie = dokument; // the preview never touches the document
    KuerzungsFolgen folgen;
    folgen.geleerteDarlehen = kuerzePlanDokument(kopie, jahre);
    // Must look at the original document, because the months to be cut no longer exist in the
    // copy. The two differences below compare the original with the shortened copy.
    folgen.betroffenePositionen = zaehleBetroffeneZeilen(dokument, static_cast<std::size_t>(alteJahre) * 12,
                                                         static_cast<std::size_t>(jahre) * 12);
    folgen.entfernteZahlungen =
        static_cast<int>(anzahlZahlungen(dokument)) - static_cast<int>(anzahlZahlungen(kopie));
    folgen.entfernteSteuerbescheide =
        static_cast<int>(anzahlSteuerbescheide(dokument)) - static_cast<int>(anzahlSteuerbescheide(kopie));
    folgen.geloeschteMonate = (alteJahre - jahre) * 12;
    return folgen;
}

void verlaengerePlanDokument(Json& dokument, int jahre,
                             const std::map<std::string, double>& steigerungJeBereich)
{
    const int alteJahre = leseJahre(dokument);
    if (jahre <= alteJahre || jahre > maxJahre)
        throw LaufzeitFehler("Laufzeit kann nur auf " + std::to_string(alteJahre) + " bis " +
                             std::to_string(maxJahre) + " Jahre verlängert werden");

    // Work on a copy so that a malformed growth rate found halfway leaves the document as it was.
    Json neu = dokument;
    // A negative duration is raised to 0 before the cast, which would otherwise give a huge
    // length. A length of 0 matches no list, so such a plan only gets its new `years`.
    const Verlaengerung v{alteJahre, static_cast<std::size_t>(std::max(alteJahre, 0)) * 12,
                          static_cast<std::size_t>(jahre) * 12, steigerungJeBereich};
    for (auto& [schluessel, wert] : neu.items()) {
        const std::optional<std::string> bereich =
            istBereich(schluessel) ? std::optional<std::string>(schluessel) : std::nullopt;
        // A series directly at the top level has no line around it that could carry a rate, so its
        // last value is repeated.
        if (istMonatsreihe(wert, v.alteLaenge)) {
            wert = v.verlaengereReihe(wert, 0.0);
        } else if (wert.is_array()) {
            for (Json& eintrag : wert)
                if (eintrag.is_object()) v.verlaengereEintraege(eintrag, bereich);
        } else if (wert.is_object()) {
            v.verlaengereEintraege(wert, bereich);
        }
    }
    neu["years"] = jahre;
    dokument = std::move(neu);
}

Json verschiebeStart(const Json& dokument, const Datum& neuerStart)
{
    const int jahre = leseJahre(dokument);
    Json k = dokument;
    std::optional<Datum> alterStart;
    if (const auto s = k.find("startDate"); s != k.end()) alterStart = datumAus(*s);
    const Datum start{neuerStart.jahr, neuerStart.monat, 1};
    k["startDate"] = datumText(start);
    // With no old start there is no distance to move by, so only the new start date is set.
    if (!alterStart) return k;

    // From 2025-03 to 2026-01 the year difference is 1 and `d` is 10, so the series move by 10 -
    // 12 = -2: the old March value at index 2 lands on January at index 0.
    const int jahresDifferenz = start.jahr - alterStart->jahr;
    const int d = start.absoluterMonat() - alterStart->absoluterMonat();
    if (d == 0) return k;

    // Entry 0 of every series is January of the start year, so only the change of the month within
    // the year moves values between entries.
    if (jahre > 0) verschiebeReihen(k, static_cast<std::size_t>(jahre) * 12, d - 12 * jahresDifferenz);
    verschiebeDaten(k, d);

    if (const auto privat = k.find("privat"); privat != k.end() && privat->is_object()) {
        const auto ab = privat->find("inflationAbJahr");
        if (ab != privat->end() && ab->is_number()) {
            // The two branches keep the number type, so a whole year is not turned into a decimal
            // number.
            if (ab->is_number_float())
                *ab = ab->get<double>() + jahresDifferenz;
            else
                *ab = ab->get<long long>() + jahresDifferenz;
        }
    }

    const Datum ende{start.jahr + jahre - 1, 12, 31};
    // Dates were moved first, so this and the next step judge them at their new place. Moving a
    // five-year plan from 2025-01 to 2025-03 leaves its end at 2029-12-31, and a payment of
    // 2029-11-15, now 2030-01-15, is removed.
    verschiebeSteuerbescheide(k, d, ende);
    entferneZahlungenNach(k, ende);
    for (Json* liste : zahlungsListen(k)) {
        for (Json& eintrag : *liste) {
            if (!eintrag.is_object()) continue;
            const auto datum = eintrag.find("datum");
            if (datum == eintrag.end()) continue;
            // A payment dated before the start keeps that lead when moved, so it is raised to the
            // first day of the plan.
            if (const auto d2 = datumAus(*datum); d2 && *d2 < start) *datum = datumText(start);
        }
    }
    return k;
}

} // namespace kwx
