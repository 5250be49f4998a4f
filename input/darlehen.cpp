/*
 * Converts loans between three forms: the JSON entry in a slot of the plan document, the texts and
 * month numbers of the loan sheet, and the calculated course shown in the rows.
 * `darlehenStartWerte` opens a slot for editing, `sammleDarlehenWerte` turns the sheet back into
 * an entry, and `wendeDarlehenAn` puts that entry or an empty one into the slot.
 * `berechneDarlehensVerlauf` tries such an entry out without changing the plan. A loan is
 * identified by its kind and slot index throughout, so lists keep their length and removal leaves
 * an empty entry behind.
 */
#include "input/darlehen.h"

#include "core/formatierung.h"
#include "core/plan_lesen.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zahlungs_listen.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/karte.h"

#include <QLabel>
#include <QPointer>

#include <cmath>

namespace kwx {

namespace {

// A missing key, null or another type counts as 0, so callers can test for `> 0` without checking
// the entry first.
double zahlVon(const Json& o, const char* schluessel)
{
    if (!o.is_object()) return 0;
    const auto w = o.find(schluessel);
    return w != o.end() && w->is_number() ? w->get<double>() : 0.0;
}

// Only a JSON `true` counts; a number 1 or a text gives false, as does a missing key.
bool wahrVon(const Json& o, const char* schluessel)
{
    if (!o.is_object()) return false;
    const auto w = o.find(schluessel);
    return w != o.end() && w->is_boolean() && w->get<bool>();
}

// The two kinds store the start of repayment under different keys; reading, writing and emptying a
// slot go through here so that they agree.
const char* tilgungsSchluessel(const std::string& art)
{
    return art == "annuitaetendarlehen" ? "beginn" : "tilgungsbeginn";
}

// Whole months, halves away from zero; held in a range an int surely takes.
int gerundeteMonate(const std::string& text)
{
    const double wert = leseEingabezahl(text);
    // Has to precede the clamp: NaN would pass through `std::clamp`, and converting it to int is
    // undefined. With the limits below, 30.5 gives 31 and -2.5 gives -3.
    if (!std::isfinite(wert)) return 0;
    return static_cast<int>(std::round(std::clamp(wert, -1.0e6, 1.0e6)));
}

} // namespace

// Negative input counts as 0, which gives "0 Jahre". Each mix of singular and plural has a text of
// its own: 13 is one year and one month, 30 is 30 / 12 = 2 years with 6 months left, and 5 names
// months only.
std::string laufzeitText(int monate)
{
    monate = std::max(0, monate);
    const int jahre = monate / 12;
    const int rest = monate % 12;
    if (rest != 0) {
        if (jahre == 1 && rest == 1) return uebersetze("1 Jahr und 1 Monat");
        if (jahre == 1) return uebersetze("1 Jahr und {0} Monate", {std::to_string(rest)});
        if (jahre != 0 && rest == 1) return uebersetze("{0} Jahre und 1 Monat", {std::to_string(jahre)});
        if (jahre != 0)
            return uebersetze("{0} Jahre und {1} Monate", {std::to_string(jahre), std::to_string(rest)});
        if (rest == 1) return uebersetze("1 Monat");
        return uebersetze("{0} Monate", {std::to_string(rest)});
    }
    if (jahre == 1) return uebersetze("1 Jahr");
    return uebersetze("{0} Jahre", {std::to_string(jahre)});
}

// The last month is checked first because it is dereferenced below; without one there is no rate
// worth naming.
std::string darlehensKurzinfo(const DarlehensVerlauf& verlauf)
{
    if (!verlauf.letzterTilgungsmonat) return uebersetze("Keine Tilgung vorgesehen");
    return uebersetze("Rate {0} {1}",
                      {formatiereBetragExakt(verlauf.rate), rhythmusText(verlauf.zahlungenProJahr)}) +
           " · " + uebersetze("letzte Rate {0}", {monatsLabel(*verlauf.letzterTilgungsmonat)});
}

DarlehenBlattWerte darlehenStartWerte(const Plan& plan, const std::string& art, int platz)
{
    DarlehenBlattWerte w;
    w.art = art;
    w.platz = platz;
    const Json& liste = listeVon(plan.dokument(), art);
    // A slot outside the list is treated like an empty object, so the sheet opens with defaults
    // instead of failing.
    const Json eintrag = platz >= 0 && platz < static_cast<int>(liste.size())
                             ? liste[static_cast<std::size_t>(platz)]
                             : Json::object();
    w.warBelegt = hatAuszahlung(eintrag);
    // Months in the sheet count from 0 for January of the first plan year. A plan starting in
    // April gives 3: an unset payout becomes 3 and an unset start of repayment 6, three months
    // after the payout.
    const int startMonat = plan.modell().startDate.monat - 1;
    const auto auszahlung =
        eintrag.is_object() ? monatVonDatum(plan, eintrag.value("auszahlung", Json())) : std::nullopt;
    w.auszahlung = auszahlung.value_or(startMonat);
    const auto beginn = eintrag.is_object()
                            ? monatVonDatum(plan, eintrag.value(tilgungsSchluessel(art), Json()))
                            : std::nullopt;
    w.tilgungsbeginn = beginn.value_or(w.auszahlung + 3);

    // The rhythm the calculation reads: `monatlich` absent is false there. Only a slot that holds
    // no loan at all starts monthly without the key.
    const bool hatSchluessel = eintrag.is_object() && eintrag.contains("monatlich");
    // An amount alone already makes the slot a loan: an entry with `betrag` 1000 but neither date
    // nor `monatlich` opens quarterly.
    const bool leer =
        !(eintrag.is_object() && ((eintrag.contains("auszahlung") && !eintrag["auszahlung"].is_null()) ||
                                  zahlVon(eintrag, "betrag") != 0));
    const bool monatlich = hatSchluessel ? wahrVon(eintrag, "monatlich") : leer;
    // `jaehrlich` wins over `monatlich`, and 3 remains when neither holds. A slot emptied by
    // `leererDarlehensPlatz` has `monatlich` set to false and therefore opens quarterly too.
    w.monateJeZahlung = wahrVon(eintrag, "jaehrlich") ? 12 : monatlich ? 1 : 3;

    // The basis is not stored but inferred from the amounts, a fixed rate before a term.
    // `sammleDarlehenWerte` writes only the chosen one of these two, so the choice survives saving
    // as long as its number is above 0.
    if (zahlVon(eintrag, "rate") > 0)
        w.vorgabe = RatenVorgabe::rate;
    else if (zahlVon(eintrag, "laufzeitMonate") > 0)
        w.vorgabe = RatenVorgabe::laufzeit;
    else
        w.vorgabe = RatenVorgabe::tilgung;
    w.betrag = zahlAlsEingabetext(zahlVon(eintrag, "betrag"));
    // Stored as a fraction, edited as a percentage: 0.035 becomes 3.5. `bruchteilAusProzent` leads
    // back when the sheet is collected.
    w.zins = zahlAlsEingabetext(zahlVon(eintrag, "zins") * 100);
    w.laufzeit = zahlAlsEingabetext(zahlVon(eintrag, "laufzeitMonate"));
    w.tilgungssatz = zahlAlsEingabetext(zahlVon(eintrag, "tilgungssatz") * 100);
    w.rate = zahlAlsEingabetext(zahlVon(eintrag, "rate"));
    return w;
}

// Builds the entry for saving and for the live preview alike. Numbers are parsed from the typed
// texts only here, so `DarlehenBlattWerte` may hold half-typed input at any time.
Json sammleDarlehenWerte(const Plan& plan, const DarlehenBlattWerte& w)
{
    const bool annuitaet = w.art == "annuitaetendarlehen";
    Json o = Json::object();
    o["auszahlung"] = plan.datumAusMonat(w.auszahlung);
    o["betrag"] = leseEingabezahl(w.betrag);
    o["zins"] = bruchteilAusProzent(w.zins);
    o[tilgungsSchluessel(w.art)] = plan.datumAusMonat(w.tilgungsbeginn);
    o["monatlich"] = w.monateJeZahlung == 1;
    // Quarterly has no key of its own: it is `monatlich` false without `jaehrlich`.
    if (w.monateJeZahlung == 12) o["jaehrlich"] = true;
    if (!annuitaet) {
        o["laufzeitMonate"] = gerundeteMonate(w.laufzeit);
        return o;
    }
    // `tilgungssatz` is written as 0 under another basis, while `rate` and `laufzeitMonate` are
    // left out. Text typed for a basis that is no longer selected is therefore not saved.
    o["tilgungssatz"] = w.vorgabe == RatenVorgabe::tilgung ? bruchteilAusProzent(w.tilgungssatz) : 0.0;
    if (w.vorgabe == RatenVorgabe::rate) o["rate"] = leseEingabezahl(w.rate);
    if (w.vorgabe == RatenVorgabe::laufzeit) o["laufzeitMonate"] = gerundeteMonate(w.laufzeit);
    return o;
}

Json leererDarlehensPlatz(const std::string& art)
{
    Json o = Json::object();
    o["auszahlung"] = nullptr;
    o["betrag"] = 0.0;
    o["zins"] = 0.0;
    o[tilgungsSchluessel(art)] = nullptr;
    o["monatlich"] = false;
    if (art == "annuitaetendarlehen")
        o["tilgungssatz"] = 0.0;
    else
        o["laufzeitMonate"] = 0;
    return o;
}

// Does nothing when the list is missing, is not an array or has no such slot. The removal marker
// itself is never stored: it is replaced by the empty entry, so the loans behind it keep their
// index and number.
void wendeDarlehenAn(Json& dokument, const std::string& art, int platz, const Json& ergebnis)
{
    const auto l = dokument.find(art);
    if (l == dokument.end() || !l->is_array() || platz < 0 || platz >= static_cast<int>(l->size())) return;
    const bool entfernen = ergebnis.is_object() && ergebnis.value("entfernen", false);
    (*l)[static_cast<std::size_t>(platz)] = entfernen ? leererDarlehensPlatz(art) : ergebnis;
}

// Places the entry in a model of its own and runs the loan overview on that, leaving the plan as
// it is. Called for each keystroke, so unusable input is an ordinary case and ends in an empty
// result.
std::optional<DarlehensVerlauf> berechneDarlehensVerlauf(const Plan& plan, const std::string& art, int platz,
                                                         const Json& objekt)
{
    try {
        const Json& dokument = plan.dokument();
        const auto l = dokument.find(art);
        if (l == dokument.end() || !l->is_array() || platz < 0 || platz >= static_cast<int>(l->size()))
            return std::nullopt;
        const auto i = static_cast<std::size_t>(platz);
        PlanModell modell;
        if (plan.abweichungen() == nullptr) {
            // The course depends on the plan's period and its loans alone: read only the edited loan
            // into the plan's model (which also says the rest of the document reads) instead of copying
            // and reading the whole document at every keystroke.
            const PlanModell& gelesen = plan.modell();
            modell.startDate = gelesen.startDate;
            modell.years = gelesen.years;
            modell.ratendarlehen = gelesen.ratendarlehen;
            modell.annuitaetendarlehen = gelesen.annuitaetendarlehen;
            if (!objekt.is_object()) return std::nullopt;
            // Names the place of the entry for the reader, for example "ratendarlehen[2]" for the
            // third slot.
            const std::string pfad = art + "[" + std::to_string(i) + "]";
            if (art == "ratendarlehen") {
                auto liste = modell.ratendarlehen.kopie();
                // Replaced at the same index, because the result is picked out by that index
                // below.
                liste.at(i) = leseTilgungsdarlehen(objekt, pfad);
                modell.ratendarlehen = std::move(liste);
            } else if (art == "annuitaetendarlehen") {
                auto liste = modell.annuitaetendarlehen.kopie();
                liste.at(i) = leseAnnuitaetenkredit(objekt, pfad);
                modell.annuitaetendarlehen = std::move(liste);
            } else {
                return std::nullopt;
            }
        } else {
            // With deviations present the short way is not taken: the loan goes into a copy of the
            // document, which is then read as a whole.
            Json kopie = dokument;
            kopie[art][i] = objekt;
            modell = lesePlan(kopie);
        }
        // The overview covers both kinds, so kind and slot must both match; a loan it does not
        // list gives an empty result.
        for (DarlehensVerlauf& v : sammleKreditUebersicht(modell))
            if (v.art == art && v.index == platz) return v;
    } catch (const std::exception&) {
        // A document the reader refuses has no course: the card stays hidden.
    }
    return std::nullopt;
}

QWidget* darlehenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                           const std::string& art, const std::string& titel)
{
    const bool annuitaet = art == "annuitaetendarlehen";
    const Json& liste = listeVon(plan->dokument(), art);
    // Keyed by slot, since a loan may have no course and positions in the overview then differ
    // from those in the list.
    std::map<int, DarlehensVerlauf> verlaeufe;
    try {
        for (DarlehensVerlauf& v : kreditUebersicht(*plan))
            if (v.art == art) verlaeufe.emplace(v.index, std::move(v));
    } catch (const std::exception&) {
        // Without courses the rows still list the loans.
    }
    std::vector<QWidget*> zeilen;
    // Rows and tile keep this guarded pointer, which turns null with the page; a click arriving
    // after that does nothing.
    QPointer<QWidget> s(seite);
    std::optional<int> ersterFreier;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Json& d = liste[i];
        const int platz = static_cast<int>(i);
        // Slots without a payout get no row; the first of them is where a new loan goes. With
        // slots 0 and 2 taken, the rows are numbered 1 and 3 and the tile opens slot 1.
        if (!hatAuszahlung(d)) {
            if (!ersterFreier) ersterFreier = platz;
            continue;
        }
        const std::optional<int> ab = monatVonDatum(*plan, d.value("auszahlung", Json()));
        // The same precedence as in `darlehenStartWerte`, so row and sheet name the same rhythm.
        const std::string rhythmus = wahrVon(d, "jaehrlich")   ? uebersetze("jährlich")
                                     : wahrVon(d, "monatlich") ? uebersetze("monatlich")
                                                               : uebersetze("vierteljährlich");
        // A payout date that cannot be turned into a month shows as "?", and the loan stays listed
        // and editable.
        std::string zweite = formatiereZahlKurz(zahlVon(d, "zins") * 100) + " % · " +
                             uebersetze("ab {0}", {ab ? monatKurzMitJahr(*plan, *ab) : std::string("?")}) +
                             " · " + rhythmus;
        if (const auto v = verlaeufe.find(platz); v != verlaeufe.end())
            zweite += "\n" + darlehensKurzinfo(v->second);
        ListenZeile::Teile teile;
        teile.titel = ListenZeile::fetterTitel(q(titel + " " + std::to_string(platz + 1)));
        teile.untertitel = q(zweite);
        teile.ende = ListenZeile::betragsText(q(formatiereBetrag(zahlVon(d, "betrag"))));
        auto* zeile = new ListenZeile(teile, [kontext, s, plan, art, platz] {
            if (s) bearbeiteDarlehen(kontext, s, plan, art, platz);
        });
        zeile->setObjectName(q("darlehen_" + art + "_" + std::to_string(platz)));
        zeilen.push_back(zeile);
    }
    HinzufuegenKachel* kachel = nullptr;
    // The optional, not its number, is tested: slot 0 is a valid free slot. With no free slot the
    // tile only reports that and gets no action.
    if (ersterFreier)
        kachel = new HinzufuegenKachel(uebersetze("Darlehen hinzufügen"),
                                       [kontext, s, plan, art, p = *ersterFreier] {
                                           if (s) bearbeiteDarlehen(kontext, s, plan, art, p);
                                       });
    else
        kachel = new HinzufuegenKachel(uebersetze("Alle {0} Darlehen belegt", {std::to_string(liste.size())}),
                                       nullptr);
    kachel->setObjectName(q("darlehen_neu_" + art));
    zeilen.push_back(kachel);
    auto* abschnitt = new KartenAbschnitt(kontext, titel, zeilen,
                                          annuitaet ? std::vector<std::string>{"3B117", "3B66", "info.80"}
                                                    : std::vector<std::string>{"3B59", "3B66", "info.80"});
    abschnitt->setObjectName(q("abschnitt_" + art));
    return abschnitt;
}

} // namespace kwx
