/*
 * Derives yearly key figures, the debt service table, cost shares, a year comparison and
 * break-even data from a plan's computed monthly series. The functions read series by key, mostly
 * as sums over one plan year, and leave the plan unchanged. berechneKennzahlen builds on
 * kapitaldienstZeilen and takes two amounts back out of its rows, so the wording and order of
 * those rows matter to both. The cost shares and the break-even search work on the series
 * themselves and can span several years.
 */
#include "calc/kennzahlen.h"

#include "calc/kontostand.h"
#include "calc/kosten_kategorien.h"
#include "calc/rechenergebnis.h"
#include "core/plan.h"
#include "core/uebersetzung.h"

#include <algorithm>

namespace kwx {

namespace {

// A debt service or a cost share must exceed this bound to count, and a month in berechneBreakEven
// may miss its costs by up to this much.
constexpr double toleranz = 0.005;

} // namespace

// Payments are negated, so that the rows above the first sum simply add up. Kapitaldienst must
// stay the last row, because berechneKennzahlen reads it with back().
std::vector<HerleitungsZeile> kapitaldienstZeilen(const Plan& plan, int k)
{
    auto s = [&](const char* schluessel) { return summeImPlanjahr(plan, schluessel, k); };
    const bool privat = !plan.modell().kapitalgesellschaft;

    const double einnahmen = s(reihen::einzForderungen);
    const double kosten = -(s(reihen::ausWareneinkauf) + s(reihen::ausFremdleistungen) +
                            s(reihen::ausBetrieblich) + s(reihen::ausPersonal));
    // Tax received 1900, refund 0, input tax paid 700 and tax paid over 1000 give 1900 + 0 - 700 -
    // 1000 = 200.
    const double ust =
        s(reihen::einzUst) + s(reihen::einzUstErstattung) - s(reihen::vorsteuer) - s(reihen::ustZahllast);
    const double steuern = -(s(reihen::ausGewst) + s(reihen::ausKst) + s(reihen::ausEst));
    const double invest = -s(reihen::ausInvest);
    const double entnahmen = -s(reihen::privatentnahmen);
    const double sonstiges = -s(reihen::ausSonstiges);
    // Interest and repayments keep their positive sign: they form the debt service that the
    // available funds are divided by.
    const double zinsen = s(reihen::ausZinsen);
    const double tilgung = s(reihen::ausTilgung);

    std::vector<HerleitungsZeile> zeilen = {
        {uebersetze("Zahlungseingänge aus Umsatz"), einnahmen, false},
        {uebersetze("Laufende Kostenzahlungen"), kosten, false},
        {uebersetze("Umsatzsteuer netto (Erstattungen minus Zahlungen)"), ust, false},
        {uebersetze("Gezahlte Ertragsteuern"), steuern, false},
        {uebersetze("Investitionszahlungen"), invest, false},
    };
    if (privat) zeilen.push_back({uebersetze("Privatentnahmen"), entnahmen, false});
    zeilen.push_back({uebersetze("Sonstige Auszahlungen"), sonstiges, false});
    // The withdrawals count also where their row is not shown (they are 0 for a corporation).
    zeilen.push_back({uebersetze("Verfügbare Mittel"),
                      einnahmen + kosten + ust + steuern + invest + entnahmen + sonstiges, true});
    zeilen.push_back({uebersetze("Darlehenszinsen und Kontokorrentzinsen"), zinsen, false});
    zeilen.push_back({uebersetze("Tilgungen"), tilgung, false});
    zeilen.push_back({uebersetze("Kapitaldienst"), zinsen + tilgung, true});
    return zeilen;
}

Kennzahlen berechneKennzahlen(const Plan& plan, int k)
{
    auto s = [&](const char* schluessel) { return summeImPlanjahr(plan, schluessel, k); };
    const double u = s(reihen::summeErtraege);
    const double g = s(reihen::gewinnVorSteuern);
    const double z = s(reihen::zinsen);
    const double a = s(reihen::abschreibungen);
    const double p = s(reihen::personalkosten);
    const double b = s(reihen::betrieblicheKosten);
    const double r = s(reihen::rohertrag);

    Kennzahlen kz;
    kz.umsatz = u;
    // Profit before tax already has net interest deducted, so it is added back: profit 100,
    // interest 20 and depreciation 30 give ebit 120 and ebitda 150.
    kz.ebit = g + z;
    kz.ebitda = g + z + a;
    // Without positive revenue the ratios stay empty instead of dividing by zero.
    if (u > 0) {
        kz.ebitMarge = (g + z) / u;
        kz.ebitdaMarge = (g + z + a) / u;
        kz.umsatzrentabilitaet = g / u;
        kz.deckungsbeitragsquote = r / u;
    }
    // The first plan year counts only from the start month: a start in April gives 13 - 4 = 9
    // months.
    const int monate = k == 0 ? 13 - plan.modell().startDate.monat : 12;
    // Costs of 54000 over 9 months at a contribution ratio of 0.6 need 6000 / 0.6 = 10000 revenue
    // a month. A ratio of zero or less leaves the figure empty, as no revenue would cover the
    // costs.
    if (kz.deckungsbeitragsquote && *kz.deckungsbeitragsquote > 0 && monate > 0)
        kz.breakEvenUmsatz = (p + b + a + z) / monate / *kz.deckungsbeitragsquote;

    kz.zeilen = kapitaldienstZeilen(plan, k);
    // The row is found by its translated label, so the source text here must match the one in
    // kapitaldienstZeilen; otherwise the amount stays 0.
    double verfuegbar = 0;
    for (const HerleitungsZeile& zeile : kz.zeilen)
        if (zeile.bezeichnung == uebersetze("Verfügbare Mittel")) verfuegbar = zeile.betrag;
    kz.kapitaldienst = kz.zeilen.back().betrag;
    if (kz.kapitaldienst > toleranz) kz.dscr = verfuegbar / kz.kapitaldienst;
    return kz;
}

std::vector<Kostenanteil> kostenStruktur(const Plan& plan, std::optional<int> planJahr)
{
    const Rechenergebnis& e = plan.ergebnis();
    auto wert = [&](const char* schluessel) {
        // A missing series counts as 0. Without a plan year, the whole series is summed.
        const Reihe* r = e.reihen.finde(schluessel);
        if (!r) return 0.0;
        if (planJahr) return summeImPlanjahr(e, schluessel, *planJahr);
        double summe = 0;
        for (double w : *r)
            summe += w;
        return summe;
    };

    std::vector<Kostenanteil> anteile = {
        {uebersetze("Wareneinkauf"), wert(reihen::wareneinkauf)},
        {uebersetze("Fremdleistungen"), wert(reihen::fremdleistungen)},
        {uebersetze("Personalkosten"), wert(reihen::personalkosten)},
    };
    // The label is dereferenced without a check, so each key in this list needs a branch in
    // kostenKategorieLabel.
    for (const char* kategorie : kostenKategorienReihenfolge)
        anteile.push_back({*kostenKategorieLabel(kategorie), wert(kategorie)});
    // Depreciation is what remains of total expenses after the other three parts that schliesseGuv
    // adds up: 100 - 40 - 35 - 5 = 20.
    anteile.push_back(
        {uebersetze("Abschreibungen"), wert(reihen::summeAufwendungen) - wert(reihen::betrieblicheKosten) -
                                           wert(reihen::personalkosten) - wert(reihen::zinsen)});
    anteile.push_back({uebersetze("Zinsen"), wert(reihen::zinsen)});
    // The negated comparison also drops NaN, which would break the ordering the sort needs, and
    // negative amounts such as net interest income.
    std::erase_if(anteile, [](const Kostenanteil& a) { return !(a.betrag > toleranz); });
    std::stable_sort(anteile.begin(), anteile.end(),
                     [](const Kostenanteil& a, const Kostenanteil& b) { return a.betrag > b.betrag; });
    // Seven shares stay as they are, since merging would save no row. With nine, entries 6 to 8
    // are merged, and the merged row stays last even when it is larger than others.
    if (anteile.size() < 8) return anteile;
    Kostenanteil uebrige{uebersetze("Übrige Kosten"), 0};
    for (std::size_t i = 6; i < anteile.size(); ++i)
        uebrige.betrag += anteile[i].betrag;
    anteile.resize(6);
    anteile.push_back(uebrige);
    return anteile;
}

// Costs here are goods used plus all expenses, including depreciation and interest.
std::vector<JahresErgebnis> jahresVergleich(const Plan& plan)
{
    std::vector<JahresErgebnis> jahre;
    const int startJahr = plan.planStartJahr();
    for (int k = 0; k < plan.planJahre(); ++k) {
        auto s = [&](const char* schluessel) { return summeImPlanjahr(plan, schluessel, k); };
        jahre.push_back({startJahr + k, s(reihen::summeErtraege),
                         s(reihen::summeWareneinsatz) + s(reihen::summeAufwendungen),
                         s(reihen::gewinnVorSteuern)});
    }
    return jahre;
}

// Looks for the month from which revenue covers costs right up to the plan end; a later loss month
// moves the result behind it.
BreakEvenDaten berechneBreakEven(const Plan& plan)
{
    const Rechenergebnis& e = plan.ergebnis();
    const Reihe& ertraege = reihe(e, reihen::summeErtraege);
    const Reihe& wareneinsatz = reihe(e, reihen::summeWareneinsatz);
    const Reihe& aufwendungen = reihe(e, reihen::summeAufwendungen);
    BreakEvenDaten daten;
    // Months before the start are left out, so index 0 of both lists is the start month.
    daten.startIndex = plan.modell().startDate.monat - 1;
    const std::size_t ende = std::min({ertraege.size(), wareneinsatz.size(), aufwendungen.size()});
    for (std::size_t j = static_cast<std::size_t>(daten.startIndex); j < ende; ++j) {
        daten.umsaetze.push_back(ertraege[j]);
        daten.kosten.push_back(wareneinsatz[j] + aufwendungen[j]);
    }
    // Walk back from the end while revenue covers costs; the last month passed is the candidate.
    std::optional<std::size_t> kandidat;
    for (std::size_t i = daten.umsaetze.size(); i-- > 0;) {
        if (daten.umsaetze[i] - daten.kosten[i] < -toleranz) break;
        kandidat = i;
    }
    // Trailing months without any revenue are no break-even, even if they have no costs. The index
    // is shifted back to January: start in March (2) and candidate 4 give 6, July.
    if (kandidat) {
        bool nurNull = true;
        for (std::size_t i = *kandidat; i < daten.umsaetze.size(); ++i)
            nurNull = nurNull && daten.umsaetze[i] == 0;
        if (!nurNull) daten.breakEvenMonat = static_cast<int>(*kandidat) + daten.startIndex;
    }
    return daten;
}

} // namespace kwx
