/*
 * Turns a plan into a list of findings for the user. `pruefePlan` hands one `Pruefung` to the rule
 * functions in turn; each reads yearly sums of the result, the model or the raw document and
 * appends what it finds, and a stable sort then orders the list by severity. A finding's key is
 * built from the rule and usually the values behind it, rounded. The functions at the end keep
 * such keys in the document as the user's checked marks, so changing how a key is built reopens
 * findings already checked.
 */
#include "calc/plausibilitaet.h"
#include "core/utf8.h"

#include "calc/kennzahlen.h"
#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/plan_migration.h"
#include "core/runden.h"
#include "core/uebersetzung.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace kwx {

// `hinweis` leaves the switch for the final return, which also covers a value outside the enum.
std::string stufeAlsText(Stufe stufe)
{
    switch (stufe) {
    case Stufe::kritisch:
        return "Stufe.kritisch";
    case Stufe::pruefen:
        return "Stufe.pruefen";
    case Stufe::hinweis:
        break;
    }
    return "Stufe.hinweis";
}

namespace {

// Whole number in plain digits for keys, halves away from zero; "-0" never appears. Rounded exactly as
// the value is (no cut to 15 digits first): keys are stored in plan files and must not move with the
// digit cleaning that money display uses.
std::string gerundet(double x)
{
    const double r = rundeGanzzahlig(x) + 0.0;
    // Below 9e18 the value fits a long long, whose maximum is about 9.22e18. Larger and non-finite
    // values take the printf path, since casting them would be undefined.
    if (std::isfinite(r) && std::abs(r) < 9e18) return std::to_string(static_cast<long long>(r));
    // The largest double has 309 digits before the point, so 400 characters hold it with sign and
    // terminator.
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%.0f", r);
    return puffer;
}

// Strings come back without quotes, other values as JSON text: the number 2024 gives "2024". This
// lets names, dates and stored keys be compared as text whatever their JSON type.
std::string textForm(const Json& wert)
{
    return wert.is_string() ? wert.get<std::string>() : wert.dump();
}

// A non-object, a missing key and a JSON null all give a null pointer, so callers need one test
// for "not entered". The pointer leads into `objekt` and must not be used after that is changed.
const Json* eintrag(const Json& objekt, const char* schluessel)
{
    if (!objekt.is_object()) return nullptr;
    const auto it = objekt.find(schluessel);
    return it == objekt.end() || it->is_null() ? nullptr : &*it;
}

// A number stored as a string also counts as 0; nothing is parsed.
double zahlOderNull(const Json* wert)
{
    return wert && wert->is_number() ? wert->get<double>() : 0.0;
}

// Reading past the end gives 0, so lists of different lengths can be multiplied month by month.
double zahlAn(const Json* liste, std::size_t i)
{
    return liste && liste->is_array() && i < liste->size() ? zahlOderNull(&(*liste)[i]) : 0.0;
}

// Expects trimmed text. Empty, "-", "NN" and "NN3" count as unnamed; "NN 3" and "nn" count as
// names.
bool ohneNamen(const std::string& getrimmt)
{
    static const std::regex nn("^NN\\d*$");
    return getrimmt.empty() || getrimmt == "-" || std::regex_match(getrimmt, nn);
}

// Shared state of one check run. It refers to the plan and its model without owning them, so it
// must not outlive the plan. `hinweise` grows in rule order, which the later sort keeps among
// findings of equal severity.
struct Pruefung
{
    const Plan& plan;
    const PlanModell& modell;
    std::vector<Hinweis> hinweise;

    void melde(std::string schluessel, Stufe stufe, std::string titel, std::string text)
    {
        hinweise.push_back({std::move(schluessel), stufe, std::move(titel), std::move(text)});
    }
    double summe(const char* reihe, int k) const { return summeImPlanjahr(plan, reihe, k); }
    // Adds the plan years 0 to years - 1; a plan without years gives 0.
    double ueberAlleJahre(const char* reihe) const
    {
        double s = 0;
        for (int k = 0; k < modell.years; ++k)
            s += summe(reihe, k);
        return s;
    }
    // Calendar year for display: with a plan start in 2025, k = 2 gives "2027". Keys use k itself.
    std::string jahr(int k) const { return std::to_string(plan.planStartJahr() + k); }
};

// Reports a shortfall or a missed reserve, not both: the return after the first keeps one low
// point from appearing twice.
void pruefeLiquiditaet(Pruefung& p)
{
    const auto [monat, saldo] = tiefsterKontostand(p.plan);
    const std::string t = std::to_string(monat);
    // Half a currency unit of tolerance keeps rounding residue quiet: -0.4 is no shortfall. A low
    // of -1234.5 in month index 7 gives the key "liquiditaet:7:-1235".
    if (saldo < -0.5) {
        p.melde("liquiditaet:" + t + ":" + gerundet(saldo), Stufe::kritisch, uebersetze("Liquiditätslücke"),
                uebersetze(
                    "Der Kontostand fällt bis auf {0} ({1}). Prüfe Eigenmittel, Darlehen und die Zeitpunkte "
                    "der Zahlungen.",
                    std::vector<std::string>{formatiereBetrag(saldo), monatKurzMitJahr(p.plan, monat)}));
        return;
    }
    const double reserve = p.plan.liquiditaetsReserve();
    // With a reserve of 5000, a low of 4999.6 passes and 4999 is reported. The key includes the
    // reserve, so changing the target reopens the finding even if the balance stays the same.
    if (reserve > 0 && saldo < reserve - 0.5)
        p.melde(
            "reserve:" + t + ":" + gerundet(saldo) + ":" + gerundet(reserve), Stufe::pruefen,
            uebersetze("Liquiditätsreserve unterschritten"),
            uebersetze(
                "Der Kontostand fällt bis auf {0} ({1}) und liegt damit unter der gewünschten Reserve von "
                "{2}. Zusätzlicher Finanzierungsbedarf: {3}.",
                std::vector<std::string>{formatiereBetrag(saldo), monatKurzMitJahr(p.plan, monat),
                                         formatiereBetrag(reserve),
                                         formatiereBetrag(zusaetzlicherFinanzierungsbedarf(p.plan))}));
}

// Works in one direction only: a corporation form in the name with another legal form chosen. A
// corporation whose name lacks such an ending is not reported. The ending is part of the key, so
// renaming from GmbH to UG opens a new finding.
void pruefeRechtsform(Pruefung& p)
{
    const std::optional<std::string> endung = kapitalgesellschaftsEndung(p.plan.planName());
    if (endung && !p.modell.kapitalgesellschaft)
        p.melde(
            "rechtsform:" + *endung, Stufe::pruefen, uebersetze("Rechtsform prüfen"),
            uebersetze(
                "Der Name des Unternehmens endet auf „{0}“, gewählt ist aber Einzelunternehmen oder "
                "Personengesellschaft. Eine {0} ist eine Kapitalgesellschaft und zahlt Körperschaftsteuer. "
                "Prüfe die Rechtsform unter Unternehmen.",
                std::vector<std::string>{*endung}));
}

// Tests each plan year separately, so a plan can get several of these findings, in year order. The
// threshold and wording sit in `kapitaldienstHinweis`, which needs only the numbers.
void pruefeKapitaldienst(Pruefung& p)
{
    for (int k = 0; k < p.modell.years; ++k)
        if (std::optional<Hinweis> h =
                kapitaldienstHinweis(k, p.plan.planStartJahr() + k, berechneKennzahlen(p.plan, k).dscr))
            p.hinweise.push_back(std::move(*h));
}

// Collects all loss years into one finding. `umsatz` is the revenue over all plan years, summed by
// the caller.
void pruefeVerlust(Pruefung& p, double umsatz)
{
    std::vector<int> jahre;
    for (int k = 0; k < p.modell.years; ++k)
        if (p.summe(reihen::gewinnVorSteuern, k) < -0.5) jahre.push_back(k);
    // Without revenue the loss is not reported here, because `pruefePlan` raises "ohneUmsatz" for
    // costs without revenue. The negated comparison also stops on NaN. Past this line `jahre` has
    // at least one entry, which `back()` below relies on.
    if (jahre.empty() || !(std::abs(umsatz) >= 0.5)) return;
    std::string schluessel = "verlust:";
    std::string kalenderjahre;
    for (std::size_t i = 0; i < jahre.size(); ++i) {
        // The key lists zero-based years, such as "verlust:0,2", and no amounts: a checked finding
        // stays checked while the same years show a loss, however large.
        schluessel += (i ? "," : "") + std::to_string(jahre[i]);
        kalenderjahre += (i ? ", " : "") + p.jahr(jahre[i]);
    }
    // The years were added in ascending order, so the last entry tells whether the final plan year
    // still shows a loss. That raises the severity from a note to something to check.
    const bool bisZumEnde = jahre.back() == p.modell.years - 1;
    p.melde(
        std::move(schluessel), bisZumEnde ? Stufe::pruefen : Stufe::hinweis,
        uebersetze("Verlust vor Steuern"),
        bisZumEnde
            ? uebersetze("Verlust in {0}, auch noch im letzten Planjahr. Prüfe, ob und wann das Unternehmen "
                         "Gewinn erreicht.",
                         std::vector<std::string>{kalenderjahre})
            : uebersetze("Verlust in {0}. In der Anlaufphase ist das üblich; die Finanzierung sollte ihn "
                         "abdecken.",
                         std::vector<std::string>{kalenderjahre}));
}

// Compares each year's total income with the year before. A January start begins with years 0 and
// 1, any other start with years 1 and 2.
void pruefeUmsatzsprung(Pruefung& p)
{
    // A first year that starts after January is short, so its revenue says nothing about a jump.
    for (int k = p.modell.startDate.monat == 1 ? 1 : 2; k < p.modell.years; ++k) {
        const double vorher = p.summe(reihen::summeErtraege, k - 1);
        const double nachher = p.summe(reihen::summeErtraege, k);
        // Guards the division below: a year after one with no or negative revenue has no
        // meaningful rate of change and is skipped.
        if (!(vorher > 0.5)) continue;
        const double r = nachher / vorher - 1;
        // The limits are uneven: growth counts from a doubling, a decline from about a fifth. From
        // 100000, a rise to 200000 gives 1.0 and is reported, a rise to 180000 is not; a fall to
        // 75000 gives -0.25 and is reported, a fall to 85000 is not.
        if (!(r >= 1.0 || r <= -0.2)) continue;
        p.melde("umsatzsprung:" + std::to_string(k) + ":" + gerundet(vorher) + ":" + gerundet(nachher),
                Stufe::pruefen,
                r > 0 ? uebersetze("Starker Umsatzanstieg {0}", std::vector<std::string>{p.jahr(k)})
                      : uebersetze("Umsatzrückgang {0}", std::vector<std::string>{p.jahr(k)}),
                uebersetze("Der Umsatz ändert sich von {0} auf {1} ({2}). Prüfe Mengen und Preise.",
                           std::vector<std::string>{formatiereBetrag(vorher), formatiereBetrag(nachher),
                                                    prozentAenderungText(r)}));
    }
}

void pruefeEntnahmen(Pruefung& p)
{
    // Private withdrawals are compared with profit only for sole proprietors and partnerships.
    if (p.modell.kapitalgesellschaft) return;
    for (int k = 0; k < p.modell.years; ++k) {
        const double w = p.summe(reihen::privatentnahmen, k);
        const double g = p.summe(reihen::gewinnNachSteuern, k);
        // The first condition matters in loss years: with no withdrawals and a profit of -5000, 0
        // would exceed -4999.5 and be reported.
        if (w > 0.5 && w > g + 0.5)
            p.melde(
                "entnahmen:" + std::to_string(k) + ":" + gerundet(w) + ":" + gerundet(g), Stufe::hinweis,
                uebersetze("Entnahmen über dem Gewinn {0}", std::vector<std::string>{p.jahr(k)}),
                uebersetze("Die privaten Entnahmen ({0}) sind höher als der Gewinn nach Steuern ({1}). Die "
                           "Differenz geht zulasten der Liquidität.",
                           std::vector<std::string>{formatiereBetrag(w), formatiereBetrag(g)}));
    }
}

// Applies only while private costs are left out of the liquidity plan and the company is no
// corporation.
void pruefeGruendungszuschuss(Pruefung& p)
{
    if (p.modell.kapitalgesellschaft || p.modell.privatUebernehmen) return;
    // Rows with amount 0 do not count as a grant. The key below has no numbers, so a checked mark
    // survives later changes of the amount.
    const bool zuschuss = std::any_of(p.modell.gruenderzuschuss.begin(), p.modell.gruenderzuschuss.end(),
                                      [](const Zahlung& z) { return z.betrag != 0; });
    if (zuschuss)
        p.melde(
            "gruendungszuschuss_ohne_privat", Stufe::pruefen,
            uebersetze("Gründungszuschuss ohne persönliche Kosten"),
            uebersetze("Du hast einen Gründungszuschuss erfasst, die persönlichen Kosten aber nicht in die "
                       "Liquiditätsplanung übernommen. Für den Antrag erwartet die Arbeitsagentur meist den "
                       "Nachweis, dass der Plan auch die Lebenshaltung trägt. Schalte die Übernahme unter "
                       "„Persönliche Kosten“ ein."));
}

// Selects the lists that make up a line's monthly amount: `menge` times `preis`, `betrag` alone,
// or `anzahl` times `gehalt`.
enum class Wertart { mengePreis, betrag, anzahlGehalt };

// Month-to-month jumps of each position line and the count of unnamed lines, read from the
// document as the user entered it.
void pruefePositionen(Pruefung& p)
{
    const Json& d = p.plan.dokument();
    const int startMonat = p.modell.startDate.monat;
    // Clamped before the cast, since a negative year count would turn into a huge size_t.
    const std::size_t planMonate = static_cast<std::size_t>(std::max(0, p.modell.years)) * 12;
    // Counted across all areas by the lambda below and reported once at the end.
    int unbenannt = 0;

    // Checks the lines of one area. `label` is the area name in the user's language and stands in
    // for the name of an unnamed line. A missing or malformed list is skipped without a finding.
    const auto bereich = [&](const std::string& label, const Json* zeilen, Wertart art) {
        if (!zeilen || !zeilen->is_array()) return;
        const char* reihenSchluessel = art == Wertart::mengePreis ? "menge"
                                       : art == Wertart::betrag   ? "betrag"
                                                                  : "anzahl";
        for (const Json& zeile : *zeilen) {
            if (!zeile.is_object()) continue;
            const Json* v = eintrag(zeile, reihenSchluessel);
            const std::size_t laenge = v && v->is_array() ? v->size() : 0;
            bool mitWerten = false;
            // Looks for one non-zero value in the first list, over its full length. A line with
            // only zeros is treated as not filled in: it is neither compared nor counted as
            // unnamed.
            for (std::size_t i = 0; i < laenge && !mitWerten; ++i)
                mitWerten = zahlAn(v, i) != 0;
            if (!mitWerten) continue;

            const Json* nameWert = eintrag(zeile, "name");
            const std::string name = nameWert ? textForm(*nameWert) : std::string();
            const bool unbenanntZeile = ohneNamen(trimmeLeerraum(name));
            if (unbenanntZeile) ++unbenannt;

            const Json* zweite = art == Wertart::mengePreis     ? eintrag(zeile, "preis")
                                 : art == Wertart::anzahlGehalt ? eintrag(zeile, "gehalt")
                                                                : nullptr;
            // Amount of grid month m. Plain cost lines have no second list and use the entered
            // value directly; a quantity of 10 at a price of 25 gives 250.
            const auto betrag = [&](std::size_t m) {
                return zweite ? zahlAn(v, m) * zahlAn(zweite, m) : zahlAn(v, m);
            };
            // Lists can be longer than the plan; values after its last month are not compared.
            const std::size_t ende = std::min(laenge, planMonate);
            // `startMonat` is a calendar month from 1, while list indexes start at 0. The loop
            // therefore begins at the second plan month: an April start compares index 4 (May)
            // with index 3 (April), and months before the start stay out.
            for (std::size_t m = static_cast<std::size_t>(startMonat); m < ende; ++m) {
                const double a = betrag(m - 1);
                const double b = betrag(m);
                // Both months need an amount, so a line that begins, pauses or ends is no jump,
                // and the division never meets zero. The limit is half the earlier amount: 1000 to
                // 1500 or to 500 is reported, 1000 to 1400 is not.
                if (!(std::abs(a) >= 0.5 && std::abs(b) >= 0.5 && std::abs(b / a - 1) >= 0.5)) continue;
                const std::string n = unbenanntZeile ? label : name;
                // Signed share for the text, where the sign is written separately from the
                // absolute percentage: 1000 to 400 gives -0.6 and shows as a minus sign and 60 %.
                const double aenderung = b / a - 1;
                const int index = static_cast<int>(m);
                p.melde(
                    "monat:" + label + ":" + n + ":" + std::to_string(m) + ":" + gerundet(a) + ":" +
                        gerundet(b),
                    Stufe::hinweis, uebersetze("Auffällige Veränderung: {0}", std::vector<std::string>{n}),
                    uebersetze("Von {0} auf {1}: {2} → {3} ({4}). Ist das so gewollt, zum Beispiel saisonal?",
                               std::vector<std::string>{
                                   monatKurzMitJahr(p.plan, index - 1), monatKurzMitJahr(p.plan, index),
                                   formatiereBetrag(a), formatiereBetrag(b),
                                   (aenderung >= 0 ? "+" : "\u2212") +
                                       formatiereGanzzahl(std::abs(aenderung) * 100) + " %"}));
                // Only the first jump of a line is reported, so a seasonal line does not flood the
                // list. Once that jump is evened out, the next one appears.
                break;
            }
        }
    };

    bereich(uebersetze("Erlöse"), eintrag(d, "erloese"), Wertart::mengePreis);
    bereich(uebersetze("Sonstige Erträge"), eintrag(d, "sonstigeErtraege"), Wertart::mengePreis);
    bereich(uebersetze("Wareneinkauf"), eintrag(d, "wareneinkauf"), Wertart::mengePreis);
    bereich(uebersetze("Fremdleistungen"), eintrag(d, "fremdleistungen"), Wertart::mengePreis);
    // Costs are an object of lists, one per category, unlike the plain lists around it. All
    // categories share one label.
    if (const Json* kosten = eintrag(d, "kosten"); kosten && kosten->is_object())
        for (const auto& [kategorie, zeilen] : kosten->items())
            bereich(uebersetze("Betriebliche Kosten"), &zeilen, Wertart::betrag);
    bereich(uebersetze("Personal"), eintrag(d, "personal"), Wertart::anzahlGehalt);

    // One finding for all unnamed lines, with only their number in the key: naming one of three
    // changes the key and reopens it.
    if (unbenannt >= 1)
        p.melde(
            "ohneNamen:" + std::to_string(unbenannt), Stufe::hinweis,
            uebersetze("Positionen ohne Bezeichnung"),
            uebersetze(
                "{0} Position(en) haben Beträge, aber keine eigene Bezeichnung. Ein Name macht Auswertung "
                "und PDF verständlicher.",
                std::vector<std::string>{std::to_string(unbenannt)}));
}

// Reads the investments as entered in the document, because the finding is about the user's own
// low-value flag.
void pruefeGwg(Pruefung& p)
{
    const Json* investitionen = eintrag(p.plan.dokument(), "investitionen");
    if (!investitionen || !investitionen->is_array()) return;
    for (const Json& inv : *investitionen) {
        const Json* gwg = eintrag(inv, "gwg");
        // Needs the flag set to true and a purchase date, so an undated investment gives no
        // finding. Entries that are no objects drop out here too, as `eintrag` returns null for
        // them.
        if (!gwg || *gwg != true || !eintrag(inv, "datum")) continue;
        const double preis = zahlOderNull(eintrag(inv, "nettopreis"));
        // Exactly 800 is still allowed; 800.01 is reported.
        if (!(preis > 800)) continue;
        const Json* nameWert = eintrag(inv, "name");
        const std::string name = nameWert ? textForm(*nameWert) : std::string();
        p.melde("gwg:" + name + ":" + gerundet(preis), Stufe::pruefen,
                uebersetze("GWG über 800 €: {0}", std::vector<std::string>{name}),
                uebersetze(
                    "Geringwertige Wirtschaftsgüter dürfen nur bis 800 € netto sofort abgeschrieben werden. "
                    "{0} kostet {1} und wird deshalb linear abgeschrieben.",
                    std::vector<std::string>{name, formatiereBetrag(preis)}));
    }
}

// One rule for both loan lists. They differ in the key of the repayment start, which the caller
// passes in `beginnSchluessel`, and in the displayed type `art`.
void pruefeDarlehen(Pruefung& p, const char* liste, const char* beginnSchluessel, const std::string& art)
{
    const Json* darlehen = eintrag(p.plan.dokument(), liste);
    if (!darlehen || !darlehen->is_array()) return;
    for (std::size_t i = 0; i < darlehen->size(); ++i) {
        const Json& d = (*darlehen)[i];
        const Json* auszahlung = eintrag(d, "auszahlung");
        // A loan without a payout date or a positive amount counts as unfinished input and gets no
        // finding.
        if (!auszahlung || !(zahlOderNull(eintrag(d, "betrag")) > 0)) continue;
        // Titles count from 1 and keys from 0: the second entry of `ratendarlehen` is titled with
        // a 2 and has the position "ratendarlehen:1".
        const std::string titel = art + " " + std::to_string(i + 1);
        const std::string position = std::string(liste) + ":" + std::to_string(i);
        // Both dates are compared as text below. That matches calendar order only for year-first
        // dates of fixed width: "2025-03-01" sorts before "2025-03-15". Equal dates are reported
        // as well.
        const Json* beginn = eintrag(d, beginnSchluessel);
        if (!beginn) {
            p.melde(
                "tilgungFehlt:" + position, Stufe::hinweis, titel,
                uebersetze("Tilgungsbeginn fehlt: Angenommen wird der erste reguläre Zahlungstermin nach der "
                           "Auszahlung. Bitte trage das Datum laut Vertrag ein."));
        } else if (textForm(*beginn) <= textForm(*auszahlung)) {
            p.melde("tilgungFrueh:" + position + ":" + textForm(*beginn), Stufe::pruefen, titel,
                    uebersetze("Tilgungsbeginn liegt vor oder am Auszahlungstag. Bitte Datum prüfen."));
        }
    }
}

} // namespace

// Depends on no plan, so a coverage figure from elsewhere gets the same wording and key. `k` goes
// into the key, `jahr` into the title.
std::optional<Hinweis> kapitaldienstHinweis(int k, int jahr, std::optional<double> deckung)
{
    // NaN fails the comparison too and gives no finding.
    if (!deckung || !(*deckung < 1.0)) return std::nullopt;
    const double d = *deckung;
    // A negative coverage gets its own sentence, since "covers only -0.4 times" would make no
    // sense to a reader.
    std::string text =
        d >= 0 ? uebersetze(
                     "Das operative Ergebnis nach Steuern deckt nur das {0}-Fache von Zinsen und Tilgung. "
                     "Banken erwarten meist mindestens 1,2.",
                     std::vector<std::string>{formatiereDezimal(2, d)})
               : uebersetze(
                     "Das operative Ergebnis nach Steuern ist negativ und deckt Zinsen und Tilgung nicht. "
                     "Banken erwarten meist mindestens das 1,2-Fache.");
    // The key holds the coverage in whole hundredths: 0.874 in year 1 gives "dscr:1:87", and a
    // shift to 0.871 keeps a checked finding checked.
    return Hinweis{
        "dscr:" + std::to_string(k) + ":" + gerundet(d * 100), Stufe::pruefen,
        uebersetze("Kapitaldienst nicht gedeckt {0}", std::vector<std::string>{std::to_string(jahr)}),
        std::move(text)};
}

std::optional<std::string> kapitalgesellschaftsEndung(const std::string& name)
{
    // "& Co" as a whole word anywhere rules the name out, as in "Muster GmbH & Co. KG", which is a
    // partnership. "& Company" does not match.
    static const std::regex undCo("&\\s*Co\\b");
    // The form must be a separate word at the end, in this exact case: "Muster AG" matches,
    // "MusterAG" does not. Bracketed additions may follow, so "Muster UG (haftungsbeschränkt) (in
    // Gründung)" still yields "UG".
    static const std::regex endung("(?:^|[\\s.,-])(gGmbH|GmbH|UG|AG|KGaA|SE)(?:\\s*\\(haftungsbeschränkt\\))?"
                                   "(?:\\s*\\([^()]*\\))*\\s*$");
    if (std::regex_search(name, undCo)) return std::nullopt;
    std::smatch treffer;
    // Needs to be a named variable: the match object points into this string, and `treffer[1]` is
    // read after the search.
    const std::string getrimmt = trimmeLeerraum(name);
    if (!std::regex_search(getrimmt, treffer, endung)) return std::nullopt;
    return treffer[1].str();
}

// Runs the rules and sorts their findings. The call order below is the display order within a
// severity, so moving a call changes what the user sees.
std::vector<Hinweis> pruefePlan(const Plan& plan)
{
    // The reference to the model stays valid because `plan` outlives this local object.
    Pruefung p{plan, plan.modellDesPlans(), {}};
    const double umsatz = p.ueberAlleJahre(reihen::summeErtraege);
    const double kosten = p.ueberAlleJahre(reihen::summeAufwendungen);

    pruefeLiquiditaet(p);
    pruefeRechtsform(p);
    // Total costs without total revenue. `pruefeVerlust` stays silent in the same case, so the
    // user gets one message for one cause.
    if (std::abs(umsatz) < 0.5 && kosten > 0.5)
        p.melde("ohneUmsatz", Stufe::pruefen, uebersetze("Kosten ohne Umsätze"),
                uebersetze("Es sind Kosten geplant, aber keine Umsätze. Fehlen noch Erlöse?"));
    pruefeKapitaldienst(p);
    pruefeVerlust(p, umsatz);
    pruefeUmsatzsprung(p);
    pruefeEntnahmen(p);
    pruefeGruendungszuschuss(p);
    pruefePositionen(p);
    pruefeGwg(p);
    pruefeDarlehen(p, "ratendarlehen", "tilgungsbeginn", uebersetze("Ratendarlehen"));
    pruefeDarlehen(p, "annuitaetendarlehen", "beginn", uebersetze("Annuitätendarlehen"));

    // Relies on the order of the enum members, most severe first. A plain sort could mix the rules
    // within a severity.
    std::stable_sort(p.hinweise.begin(), p.hinweise.end(),
                     [](const Hinweis& a, const Hinweis& b) { return a.stufe < b.stufe; });
    // A member of a local object is not moved implicitly on return; without the move the whole
    // vector would be copied.
    return std::move(p.hinweise);
}

// A missing key or a value that is no list gives an empty set. Repeated entries collapse into one.
std::set<std::string> gepruefteHinweise(const Json& dokument)
{
    std::set<std::string> schluessel;
    const Json* liste = eintrag(dokument, "plausibilitaetGeprueft");
    if (liste && liste->is_array())
        for (const Json& s : *liste)
            schluessel.insert(textForm(s));
    return schluessel;
}

std::set<std::string> gepruefteHinweise(const Plan& plan)
{
    return gepruefteHinweise(plan.dokument());
}

void schalteGeprueft(Json& dokument, const std::set<std::string>& aktuelleSchluessel,
                     const std::string& schluessel, bool geprueft)
{
    // Every edit also clears out stored keys that no longer belong to a finding. With "a" and "b"
    // stored and "b" and "c" current, checking "c" leaves "b" and "c".
    std::set<std::string> bleibende;
    for (const std::string& s : gepruefteHinweise(dokument))
        if (aktuelleSchluessel.count(s)) bleibende.insert(s);
    // `schluessel` itself is not tested against the current keys, so the caller passes one from
    // the present list. Marking twice or unmarking an absent key changes nothing further.
    if (geprueft)
        bleibende.insert(schluessel);
    else
        bleibende.erase(schluessel);
    // Without marks the document carries no empty list. Otherwise the set's order makes the stored
    // array sorted and free of duplicates.
    if (bleibende.empty())
        dokument.erase("plausibilitaetGeprueft");
    else
        dokument["plausibilitaetGeprueft"] =
            Json(std::vector<std::string>(bleibende.begin(), bleibende.end()));
}

} // namespace kwx
