/*
 * Carries the values read from a fill-in workbook into a plan document. For an existing plan,
 * uebertrageAusfuellwerte compares the period first, then writes the company fields, the item rows
 * and finally the investments, and collects notes on the way. For a new plan, planAusMappeAnlegen
 * checks the company data, creates a document from the template and sends it through the same
 * transfer. Cells find their target by keys built from list positions, so the document's lists
 * must be in the order they had when the workbook was made. Series are changed only where a cell
 * differs from the stored or formerly shown value.
 */
#include "workbooks/ausfuell_uebertragen.h"

#include "core/plan_vorlage.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "workbooks/ausfuell_positionen.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace kwx {

namespace {

// Column indices count from 0, so B is 1. In the item rows January is index 4, December 15, and
// later plan year k is 16 + k.
constexpr int spalteB = 1;
constexpr int spalteC = 2;
constexpr int spalteD = 3;

// Replaces the whole array, so callers pass the complete series and not just the months they
// changed.
void speichereReihe(Json& position, const std::string& feld, const std::vector<double>& werte)
{
    Json liste = Json::array();
    for (double w : werte)
        liste.push_back(w);
    position[feld] = std::move(liste);
}

std::string zweiStellig(int n)
{
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%02d", n);
    return puffer;
}

// Entries are matched by list index; one without a row in the workbook stays as it is. Runs after
// the period check, because `p` decides which dates are accepted.
void uebertrageInvestitionen(Json& d, const AusfuellMappe& mappe, const AusfuellPeriode& p,
                             std::vector<std::string>& hinweise)
{
    if (!d.contains("investitionen") || !d["investitionen"].is_array()) return;
    Json& liste = d["investitionen"];
    // Months are numbered as year * 12 + month - 1, so one comparison covers both parts. A plan
    // from 2025 over 3 years gives 24300 to 24335, and June 2026 is 24317, inside. The range
    // begins in January of the start year, even when the founding month is later.
    const int erster = p.jahr * 12;
    const int letzter = (p.jahr + p.jahre - 1) * 12 + 11;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        Json& inv = liste[i];
        const std::string schluessel = "investitionen/" + std::to_string(i);
        if (!inv.is_object() || !mappe.werte.contains(schluessel)) continue;
        const std::string name = leseText(mappe, schluessel, spalteB);
        inv["name"] = name.empty() ? "-" : name;
        for (int spalte : {spalteC, spalteD})
            if (zellwert(mappe, schluessel, spalte)) leseZahl(mappe, schluessel, spalte);
        const auto monat = leseGanzzahl(mappe, schluessel, spalteC);
        const auto jahr = leseGanzzahl(mappe, schluessel, spalteD);
        // Clearing both cells removes the date. Only one of them filled counts as outside the
        // period: the old date stays and a note is added.
        if (!monat && !jahr) {
            inv["datum"] = nullptr;
        } else {
            const bool ausserhalb = !monat || !jahr || *monat < 1 || *monat > 12 ||
                                    *jahr * 12 + *monat - 1 < erster || *jahr * 12 + *monat - 1 > letzter;
            if (ausserhalb) {
                hinweise.push_back(
                    uebersetze("Investition „{0}“: Monat und Jahr liegen nicht im Planungszeitraum, das "
                               "Datum blieb unverändert.",
                               {name.empty() ? std::to_string(i) : name}));
            } else {
                inv["datum"] = std::to_string(*jahr) + "-" + zweiStellig(static_cast<int>(*monat)) + "-01";
            }
        }
        inv["nettopreis"] = leseZahl(mappe, schluessel, 4);
        if (const auto ust = leseSatz(mappe, schluessel, 5)) inv["ustSatz"] = *ust;
        inv["afaJahre"] = leseZahl(mappe, schluessel, 6);
        // A "no" removes the key instead of storing false; without an answer the entry keeps what
        // it had.
        if (const auto gwg = leseJaNein(mappe, schluessel, 7)) {
            if (*gwg)
                inv["gwg"] = true;
            else
                inv.erase("gwg");
        }
    }
}

} // namespace

// The series must already reach the month: a missing or short one returns false and is not
// extended. An equal value is not written back.
bool setzeMonatswert(Json& position, const std::string& feld, int monatsIndex, double wert)
{
    std::vector<double> werte = monatswerte(position, feld);
    if (monatsIndex < 0 || static_cast<std::size_t>(monatsIndex) >= werte.size()) return false;
    double& alt = werte[static_cast<std::size_t>(monatsIndex)];
    if (std::fabs(alt - wert) < 1e-9) return false;
    alt = wert;
    speichereReihe(position, feld, werte);
    return true;
}

// `alterWert` is the figure the workbook showed, rounded to cents. A cell within half a cent of it
// counts as untouched, so the finer monthly values behind it survive. Year 2 covers indices 24 to
// 35, and a series that ends earlier is left alone.
bool setzeJahreswert(Json& position, const std::string& feld, int jahr, double wert, double alterWert)
{
    std::vector<double> werte = monatswerte(position, feld);
    if (jahr < 1) return false;
    const std::size_t anfang = 12u * static_cast<std::size_t>(jahr);
    if (werte.size() < anfang + 12) return false;
    if (std::fabs(wert - alterWert) < 0.005) return false;
    if (istSummiertesFeld(feld)) {
        double alteSumme = 0.0;
        for (std::size_t i = anfang; i < anfang + 12; ++i)
            alteSumme += werte[i];
        const bool anteilig = std::fabs(alteSumme) > 1e-9;
        double neueSumme = 0.0;
        for (std::size_t i = anfang; i < anfang + 12; ++i) {
            // Months of 100 and 300 with a new sum of 600 become 150 and 450, while empty months
            // stay empty. Without an old sum, 1000 is spread as 12 times 83.33, which is 999.96;
            // the missing 0.04 makes December 83.37.
            werte[i] = rundeKaufmaennisch(anteilig ? werte[i] * wert / alteSumme : wert / 12.0, 2);
            neueSumme += werte[i];
        }
        // The cents the rounding lost go to the last month that carries a value.
        std::size_t ziel = anfang + 11;
        if (anteilig) {
            ziel = anfang;
            for (std::size_t i = anfang + 11; i > anfang; --i)
                if (werte[i] != 0.0) {
                    ziel = i;
                    break;
                }
        }
        const double rest = rundeKaufmaennisch(wert - neueSumme, 2);
        werte[ziel] = rundeKaufmaennisch(werte[ziel] + rest, 2);
    } else {
        for (std::size_t i = anfang; i < anfang + 12; ++i)
            werte[i] = wert;
    }
    speichereReihe(position, feld, werte);
    return true;
}

std::vector<std::string> uebertrageAusfuellwerte(Json& d, const AusfuellMappe& mappe)
{
    std::vector<std::string> hinweise;
    const AusfuellPeriode p = ausfuellPeriode(d);
    const auto jahr = leseGanzzahl(mappe, "startJahr", spalteC);
    const auto monat = leseGanzzahl(mappe, "startMonat", spalteC);
    const auto jahre = leseGanzzahl(mappe, "jahre", spalteC);
    // Checked before the first write, so a workbook for another period leaves the document
    // unchanged. With other years or another start month the columns would land in the wrong
    // months.
    if (!jahr || !monat || !jahre || *jahr != p.jahr || *monat != p.monat || *jahre != p.jahre)
        throw ImportFehler(uebersetze(
            "Gründungsjahr, Gründungsmonat oder Planjahre in der Datei passen nicht zu diesem Plan ({0}, {1} "
            "Jahre). Lies die Datei als neuen Plan ein oder erstelle die Ausfüll-Hilfe aus diesem Plan neu.",
            {zweiStellig(p.monat) + "/" + std::to_string(p.jahr), std::to_string(p.jahre)}));

    const std::string name = leseText(mappe, "name", spalteC);
    if (!name.empty()) d["name"] = name;
    for (const char* feld : {"kapitalgesellschaft", "ustPflicht", "istVersteuerung", "gewstPflicht"})
        if (const auto b = leseJaNein(mappe, feld, spalteC)) d[feld] = *b;
    // Must follow the loop above, which may have set either field: `istVersteuerung` cannot stay
    // true unless `ustPflicht` is true.
    if (!(d.contains("ustPflicht") && d["ustPflicht"].is_boolean() && d["ustPflicht"].get<bool>()))
        d["istVersteuerung"] = false;
    if (const auto s = leseSatz(mappe, "gewstHebesatz", spalteC, 20.0)) d["gewstHebesatz"] = *s;
    for (const char* feld : {"habenzins", "sollzins"})
        if (const auto s = leseSatz(mappe, feld, spalteC)) d[feld] = *s;

    // The rows point into `d`, so the loop edits the items themselves. Adding or removing list
    // entries while it runs could leave these pointers dangling.
    for (auto& zeile : ausfuellZeilen(d)) {
        Json& pos = *zeile.position;
        // Name and rate are read from the item's first row: key `erloese/0` with first field
        // `menge` is looked up as `erloese/0#menge`. An item with sub-items has only a name to
        // read here.
        const std::string schluessel =
            zeile.schluessel + "#" + (zeile.hatUnterpositionen ? "name" : zeile.felder[0]);
        if (!mappe.werte.contains(schluessel)) continue;
        const std::string positionsName = leseText(mappe, schluessel, spalteB);
        if (!positionsName.empty())
            pos["name"] = positionsName;
        else if (!zeile.hatUnterpositionen)
            pos["name"] = "-";
        if (zeile.hatUnterpositionen) continue;
        if (const auto s = leseSatz(mappe, schluessel, spalteD)) pos[zeile.satzSchluessel] = *s;

        // Taken before any field is written, because a price average depends on the quantities.
        // With no quantities and prices of 10 until November and 20 in December, the workbook
        // shows 20. Once a quantity is spread evenly, the average would be 10.83, and the
        // untouched 20 would look like an edit and overwrite the twelve prices.
        std::vector<std::vector<double>> alteJahreswerte;
        for (const auto& feld : zeile.felder) {
            std::vector<double> alt;
            for (int k = 1; k < p.jahre; ++k)
                alt.push_back(jahreswert(pos, feld, k));
            alteJahreswerte.push_back(std::move(alt));
        }
        bool jahresAenderung = false;
        for (std::size_t f = 0; f < zeile.felder.size(); ++f) {
            const std::string& feld = zeile.felder[f];
            const std::string feldSchluessel = zeile.schluessel + "#" + feld;
            if (!mappe.werte.contains(feldSchluessel)) continue;
            // Months before the founding month are not read and keep their stored values.
            for (int m = p.monat; m <= 12; ++m)
                setzeMonatswert(pos, feld, m - 1, leseZahl(mappe, feldSchluessel, 4 + m - 1));
            // `|=` still calls setzeJahreswert after an earlier change; a short-circuiting `||`
            // would skip the remaining years.
            for (int k = 1; k < p.jahre; ++k)
                jahresAenderung |= setzeJahreswert(pos, feld, k, leseZahl(mappe, feldSchluessel, 16 + k),
                                                   alteJahreswerte[f][static_cast<std::size_t>(k - 1)]);
        }
        // Only a changed later year drops `saison`; edits to founding-year months do not.
        if (jahresAenderung) pos.erase("saison");
    }

    uebertrageInvestitionen(d, mappe, p, hinweise);
    return hinweise;
}

// Start and length are mandatory and limited, while the remaining fields fall back to defaults.
// `istVersteuerung` is read only when `ustPflicht` holds.
NeuerPlanAngaben leseUnternehmensdaten(const AusfuellMappe& mappe)
{
    const auto jahr = leseGanzzahl(mappe, "startJahr", spalteC);
    const auto monat = leseGanzzahl(mappe, "startMonat", spalteC);
    const auto jahre = leseGanzzahl(mappe, "jahre", spalteC);
    if (!jahr || *jahr < 2000 || *jahr > 2100 || !monat || *monat < 1 || *monat > 12)
        throw ImportFehler(uebersetze(
            "Bitte Gründungsjahr und Gründungsmonat (1 bis 12) auf dem Blatt „Unternehmen“ angeben."));
    if (!jahre || *jahre < 3 || *jahre > 14)
        throw ImportFehler(uebersetze("Bitte die Planjahre (3 bis 14) auf dem Blatt „Unternehmen“ angeben."));
    NeuerPlanAngaben u;
    u.name = leseText(mappe, "name", spalteC);
    if (u.name.empty()) u.name = uebersetze("Mein Unternehmen");
    u.ustPflicht = leseJaNein(mappe, "ustPflicht", spalteC).value_or(true);
    u.kapitalgesellschaft = leseJaNein(mappe, "kapitalgesellschaft", spalteC).value_or(true);
    u.istVersteuerung = u.ustPflicht && leseJaNein(mappe, "istVersteuerung", spalteC).value_or(false);
    u.start = Datum{static_cast<int>(*jahr), static_cast<int>(*monat), 1};
    u.jahre = static_cast<int>(*jahre);
    return u;
}

Json planAusMappeAnlegen(const Json& vorlage, const AusfuellMappe& mappe, std::vector<std::string>* hinweise)
{
    Json d = neuerPlanAusVorlage(vorlage, leseUnternehmensdaten(mappe));
    // The transfer repeats the period check, so the new document must carry the same start and
    // length as the cells. If it throws, the caller's `hinweise` are not touched.
    std::vector<std::string> notizen = uebertrageAusfuellwerte(d, mappe);
    if (hinweise) *hinweise = std::move(notizen);
    return d;
}

} // namespace kwx
