/*
 * Turns a plan's calculated monthly series into display rows for the liquidity plan and the
 * profit-and-loss statement, with one value per requested column. Both tables read the same result
 * and add up months per column; nothing is recalculated or stored. Sum rows come from their own
 * series rather than from the rows above them, so leaving out a row never changes a total, and a
 * new kind of payment needs both its row and its share in the sum series. The profit-and-loss
 * statement also hangs foldable detail rows under its rows, built from the result's detail lines
 * with the same sign factor.
 */
#include "calc/ergebnis_tabellen.h"

#include "calc/kontostand.h"
#include "calc/kosten_kategorien.h"
#include "calc/rechenergebnis.h"
#include "core/plan.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"

#include <cmath>
#include <initializer_list>
#include <map>

namespace kwx {

namespace {

// Tests every month of the series, not the columns on display, so whether a row appears doesn't
// depend on a monthly or yearly view. Months are judged one by one: +100 in one month and -100 in
// the next still count as an amount. An empty series has none.
bool hatBetragInIrgendeinemMonat(const Reihe& reihe)
{
    for (double w : reihe)
        if (!istNahezuNull(w)) return true;
    return false;
}

// Sums of several series per column.
std::vector<double> summen(const Rechenergebnis& e, std::initializer_list<const char*> schluessel,
                           const std::vector<Zeitraum>& zeitraeume)
{
    // One slot per column from the start, so the row has the full width before any series is
    // added.
    std::vector<double> werte(zeitraeume.size(), 0.0);
    for (const char* s : schluessel) {
        const Reihe& r = reihe(e, s);
        for (std::size_t i = 0; i < zeitraeume.size(); ++i)
            werte[i] += summeImZeitraum(r, zeitraeume[i]);
    }
    return werte;
}

TabellenZeile zeile(std::string bezeichnung, ZeilenArt art, std::vector<double> werte)
{
    TabellenZeile z;
    z.bezeichnung = std::move(bezeichnung);
    z.art = art;
    z.werte = std::move(werte);
    return z;
}

// Sets no values, so a heading has no entry per column; whoever walks the columns must look at
// `art` before indexing `werte`.
TabellenZeile ueberschrift(std::string bezeichnung)
{
    TabellenZeile z;
    z.bezeichnung = std::move(bezeichnung);
    z.art = ZeilenArt::gruppe;
    return z;
}

// The private income tax rows stand for a sole trader with a rate, and also for one whose assessed
// prepayments run at a rate of 0, so the rows always add up to the sums that contain them.
bool einkommensteuerZeigen(const PlanModell& m, const Rechenergebnis& e)
{
    return !m.kapitalgesellschaft &&
           (m.estSatz > 0 || hatBetragInIrgendeinemMonat(reihe(e, reihen::ausEst)) ||
            hatBetragInIrgendeinemMonat(reihe(e, reihen::einkommensteuer)));
}

} // namespace

// Half a cent is the limit, below which an amount shows as 0.00 with two decimals. The comparison
// is strict: 0.005 itself counts as an amount, and so does NaN, because it fails the comparison.
bool istNahezuNull(double x)
{
    return std::fabs(x) < 0.005;
}

// Names in angle brackets mark lines the calculation generates itself. They are translated here,
// at display time, so the result stays independent of the language. Trimming comes first, so " - "
// also gets the substitute. A bracketed name not listed below is shown as it stands.
std::string detailBezeichnung(const DetailZeile& zeile, const std::string& ersatz)
{
    const std::string name = trimmeLeerraum(zeile.name);
    if (name == "<provision>") return uebersetze("Vermittlerprovision");
    if (name == "<darlehenszinsen>") return uebersetze("Darlehenszinsen");
    if (name == "<sollzinsen>") return uebersetze("Kontokorrentzinsen");
    if (name == "<habenzinsen>") return uebersetze("Guthabenzinsen");
    if (name == "<foerdermittel>") return uebersetze("Fördermittel");
    if (name.empty() || name == "-") return ersatz;
    return name;
}

std::vector<TabellenZeile> liquiditaetsTabelle(const Plan& plan, const std::vector<Zeitraum>& zeitraeume)
{
    const Rechenergebnis& e = plan.ergebnis();
    const PlanModell& m = plan.modell();
    const bool privat = !m.kapitalgesellschaft;
    std::vector<TabellenZeile> zeilen;
    auto s = [&](std::initializer_list<const char*> schluessel) { return summen(e, schluessel, zeitraeume); };
    auto normal = [&](std::string label, std::initializer_list<const char*> schluessel) {
        zeilen.push_back(zeile(std::move(label), ZeilenArt::normal, s(schluessel)));
    };
    auto vorhanden = [&](const char* schluessel) {
        return hatBetragInIrgendeinemMonat(reihe(e, schluessel));
    };

    std::vector<double> anfang;
    const Reihe& banksaldo = reihe(e, reihen::banksaldo);
    // The series is indexed by the column's first month, so it supplies the balance before that
    // month's payments. A column starting outside the series shows 0 instead of reading past its
    // end.
    for (const Zeitraum& z : zeitraeume)
        anfang.push_back(z.vonMonat >= 0 && static_cast<std::size_t>(z.vonMonat) < banksaldo.size()
                             ? banksaldo[static_cast<std::size_t>(z.vonMonat)]
                             : 0.0);
    zeilen.push_back(zeile(uebersetze("Kontostand zu Beginn"), ZeilenArt::summe, std::move(anfang)));

    zeilen.push_back(ueberschrift(uebersetze("Einzahlungen")));
    normal(uebersetze("Eigenmittel"), {reihen::einzEigenmittel});
    normal(uebersetze("Zahlungseingänge Kunden"), {reihen::einzForderungen});
    normal(uebersetze("Umsatzsteuer von Kunden"), {reihen::einzUst});
    normal(uebersetze("Darlehen"), {reihen::einzKredit});
    if (vorhanden(reihen::lqGruendungszuschuss))
        normal(uebersetze("Gründungszuschuss aus ALG 1"), {reihen::lqGruendungszuschuss});
    // Grants get one row per detail line, so each appears under its own name instead of in one
    // total. The pointer is null when the result has no such group, and then no row is added.
    if (const auto* foerderung = e.details.finde(reihen::lqFoerdermittel))
        for (const DetailZeile& d : *foerderung) {
            // Judged by the months, like the other optional rows: a grant paid outside the shown
            // columns keeps its row, filled with zeros.
            if (!hatBetragInIrgendeinemMonat(d.werte)) continue;
            std::vector<double> werte;
            for (const Zeitraum& z : zeitraeume)
                werte.push_back(summeImZeitraum(d.werte, z));
            zeilen.push_back(
                zeile(detailBezeichnung(d, uebersetze("Fördermittel")), ZeilenArt::normal, werte));
        }
    normal(uebersetze("Erstattungen, Sonstiges"),
           {reihen::einzSonstiges, reihen::einzUstErstattung, reihen::einzHabenzinsen});
    zeilen.push_back(
        zeile(uebersetze("Summe Einzahlungen"), ZeilenArt::summe, s({reihen::summeEinzahlungen})));

    zeilen.push_back(ueberschrift(uebersetze("Auszahlungen")));
    normal(uebersetze("Wareneinkauf und Fremdleistungen"),
           {reihen::ausWareneinkauf, reihen::ausFremdleistungen});
    normal(uebersetze("Vorsteuer und USt-Zahllast"), {reihen::vorsteuer, reihen::ustZahllast});
    normal(uebersetze("Betriebliche Kosten"), {reihen::ausBetrieblich});
    normal(uebersetze("Personal"), {reihen::ausPersonal});
    normal(uebersetze("Investitionen"), {reihen::ausInvest});
    normal(uebersetze("Steuern"), {reihen::ausGewst, reihen::ausKst});
    if (einkommensteuerZeigen(m, e)) normal(uebersetze("Einkommensteuer (privat)"), {reihen::ausEst});
    normal(uebersetze("Zinsen und Tilgung"), {reihen::ausZinsen, reihen::ausTilgung});
    // This and the next two rows need both a plan that isn't for a corporation and an amount in
    // some month.
    if (privat && vorhanden(reihen::lqPrivatBedarf))
        normal(uebersetze("Persönlicher Kapitalbedarf (aus Persönliche Kosten)"), {reihen::lqPrivatBedarf});
    if (privat && vorhanden(reihen::lqZuschussPrivat))
        normal(uebersetze("Überschuss Gründungszuschuss (bleibt privat)"), {reihen::lqZuschussPrivat});
    if (privat && vorhanden(reihen::lqSonstigePrivat))
        normal(uebersetze("Sonstige Privatentnahmen"), {reihen::lqSonstigePrivat});
    normal(uebersetze("Sonstige Auszahlungen"), {reihen::ausSonstiges});
    zeilen.push_back(
        zeile(uebersetze("Summe Auszahlungen"), ZeilenArt::summe, s({reihen::summeAuszahlungen})));

    // A column's `bisMonat` is exclusive, so a difference of 1 means a single month. The first
    // column decides the wording for the whole row; without columns the yearly label is used.
    const bool jeMonat =
        !zeitraeume.empty() && zeitraeume.front().bisMonat - zeitraeume.front().vonMonat == 1;
    zeilen.push_back(
        zeile(jeMonat ? uebersetze("Über-/Unterdeckung je Monat") : uebersetze("Über-/Unterdeckung je Jahr"),
              ZeilenArt::summe, s({reihen::ueberdeckung})));
    // The closing balance belongs to the last month inside the column: for months 0 to 12
    // exclusive that is month 11, and a column starting at 12 opens with the balance that follows.
    std::vector<double> ende;
    for (const Zeitraum& z : zeitraeume)
        ende.push_back(kontostandMonatsende(e, z.bisMonat - 1));
    zeilen.push_back(zeile(uebersetze("Kumulierte Über-/Unterdeckung (= Kontostand am Ende)"),
                           ZeilenArt::ergebnis, std::move(ende)));
    return zeilen;
}

// Works in two passes. The first scales the detail lines, drops empty ones and merges those
// sharing a group; the second makes equal labels distinguishable, which needs the complete list of
// entries. Rows keep the order in which their line or group first appeared.
std::vector<TabellenZeile> detailZeilen(const Plan& plan, std::string_view gruppe,
                                        const std::vector<Zeitraum>& zeitraeume, double faktor)
{
    const Rechenergebnis& e = plan.ergebnis();
    const auto* linien = e.details.finde(gruppe);
    if (!linien) return {};
    const std::string ersatz =
        gruppe == reihen::abschreibungen ? uebersetze("Investition") : uebersetze("Ohne Bezeichnung");

    // A row in the making: `bezeichnung` stays without suffix until all labels are counted, and
    // `bereich` is kept for that suffix. For a group, `werte` is the running total of its
    // `unterzeilen`.
    struct Eintrag
    {
        std::string bezeichnung;
        std::string bereich;
        std::vector<double> werte;
        std::vector<TabellenZeile> unterzeilen;
    };
    std::vector<Eintrag> eintraege;
    // Holds positions rather than pointers, because `eintraege` may move its elements as it grows.
    std::map<std::string, std::size_t> gruppenIndex;

    for (const DetailZeile& d : *linien) {
        std::vector<double> werte;
        bool leer = true;
        for (const Zeitraum& z : zeitraeume) {
            werte.push_back(faktor * summeImZeitraum(d.werte, z));
            // Looks at column sums, unlike the liquidity rows: +100 and -100 within one year
            // cancel out and the line is dropped in a yearly view, yet it appears in a monthly
            // one. Without columns every line counts as empty.
            leer = leer && istNahezuNull(werte.back());
        }
        if (leer) continue;
        std::string label = detailBezeichnung(d, ersatz);
        const std::string g = trimmeLeerraum(d.gruppe);
        if (g.empty()) {
            eintraege.push_back({std::move(label), d.bereich, std::move(werte), {}});
            continue;
        }
        // The area is part of the key, so groups of the same name in two cost categories stay
        // separate rows.
        const std::string paar = d.bereich + "|" + g;
        auto it = gruppenIndex.find(paar);
        if (it == gruppenIndex.end()) {
            // Must run before the push_back below, while size() is still the index the new entry
            // will get.
            gruppenIndex.emplace(paar, eintraege.size());
            // `werte` is copied here because the next statement moves it into the sub-row. A group
            // with a single line still gets that one sub-row.
            Eintrag neu{g, d.bereich, werte, {}};
            neu.unterzeilen.push_back(zeile(std::move(label), ZeilenArt::normal, std::move(werte)));
            eintraege.push_back(std::move(neu));
        } else {
            // Adding comes before moving, as the sub-row takes over `werte`. Lines of 100 and 50
            // give a group row of 150 with two sub-rows.
            Eintrag& vorhanden = eintraege[it->second];
            for (std::size_t i = 0; i < werte.size(); ++i)
                vorhanden.werte[i] += werte[i];
            vorhanden.unterzeilen.push_back(zeile(std::move(label), ZeilenArt::normal, std::move(werte)));
        }
    }

    // Counts the rows after merging, so a group and an ungrouped line with the same label also
    // count as two, while lines inside a group don't.
    std::map<std::string, int> anzahl;
    for (const Eintrag& eintrag : eintraege)
        ++anzahl[eintrag.bezeichnung];
    std::vector<TabellenZeile> zeilen;
    for (Eintrag& eintrag : eintraege) {
        // A copy, since the unchanged label is still needed to look up its count.
        std::string label = eintrag.bezeichnung;
        // The category tells equal labels apart; other areas add nothing.
        const std::string kategorie = kostenKategorieLabel(eintrag.bereich).value_or(std::string());
        if (anzahl[eintrag.bezeichnung] >= 2 && !kategorie.empty()) label += " (" + kategorie + ")";
        TabellenZeile z = zeile(std::move(label), ZeilenArt::normal, std::move(eintrag.werte));
        z.unterzeilen = std::move(eintrag.unterzeilen);
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// With costs negated, the column reads downwards as a sum: revenue 1000 and goods -300 give a
// gross profit of 700.
std::vector<TabellenZeile> guvTabelle(const Plan& plan, const std::vector<Zeitraum>& zeitraeume)
{
    const Rechenergebnis& e = plan.ergebnis();
    const PlanModell& m = plan.modell();
    std::vector<TabellenZeile> zeilen;
    auto reihenWerte = [&](const char* schluessel, double faktor) {
        const Reihe& r = reihe(e, schluessel);
        return werteJeZeitraum(zeitraeume, [&](const Zeitraum& z) { return faktor * summeImZeitraum(r, z); });
    };
    // `schluessel` serves twice, as series key and as detail group, so `details` may be true only
    // for keys that are also detail groups. Passing on `faktor` gives the sub-rows the sign of
    // their parent row.
    auto mit = [&](std::string label, ZeilenArt art, const char* schluessel, double faktor, bool details) {
        TabellenZeile z = zeile(std::move(label), art, reihenWerte(schluessel, faktor));
        if (details) z.unterzeilen = detailZeilen(plan, schluessel, zeitraeume, faktor);
        zeilen.push_back(std::move(z));
    };
    mit(uebersetze("Umsatzerlöse"), ZeilenArt::normal, reihen::erloese, 1, true);
    mit(uebersetze("Sonstige Erträge"), ZeilenArt::normal, reihen::sonstErtraege, 1, true);
    mit(uebersetze("Wareneinsatz und Fremdleistungen"), ZeilenArt::normal, reihen::summeWareneinsatz, -1,
        true);
    mit(uebersetze("Rohertrag"), ZeilenArt::summe, reihen::rohertrag, 1, false);
    mit(uebersetze("Betriebliche Kosten"), ZeilenArt::normal, reihen::betrieblicheKosten, -1, true);
    mit(uebersetze("Personalkosten"), ZeilenArt::normal, reihen::personalkosten, -1, true);
    mit(uebersetze("Abschreibungen"), ZeilenArt::normal, reihen::abschreibungen, -1, true);
    mit(uebersetze("Zinsen"), ZeilenArt::normal, reihen::zinsen, -1, true);
    mit(uebersetze("Gewinn vor Steuern"), ZeilenArt::summe, reihen::gewinnVorSteuern, 1, false);
    mit(uebersetze("Gewerbesteuer"), ZeilenArt::normal, reihen::gewerbesteuer, -1, false);
    mit(uebersetze("Körperschaftsteuer"), ZeilenArt::normal, reihen::koerperschaftsteuer, -1, false);
    if (m.soliSatz > 0)
        mit(uebersetze("Solidaritätszuschlag"), ZeilenArt::normal, reihen::solidaritaetszuschlag, -1, false);
    mit(uebersetze("Gewinn nach Steuern"), ZeilenArt::ergebnis, reihen::gewinnNachSteuern, 1, false);
    // Placed after the result row because profit after tax doesn't contain this private tax.
    if (einkommensteuerZeigen(m, e))
        mit(uebersetze("nachrichtlich: Einkommensteuer (privat)"), ZeilenArt::normal, reihen::einkommensteuer,
            -1, false);
    return zeilen;
}

} // namespace kwx
