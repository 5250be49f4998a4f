/*
 * Lists the plan's inputs as tables for the report, in a fixed order from revenue to loans.
 * Amounts that run over time are read month by month and combined by periodenWerte into the
 * report's columns, while investments, single payments and loans become rows of ready-made texts.
 * Most figures come straight from the model; commission and private withdrawals come from the
 * calculated result series, so the plan needs its result. Each block is appended to one element
 * list, whose order is the order in the report.
 */
#include "calc/rechenergebnis.h"
#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"
#include "reports/bericht_abschnitte.h"
#include "reports/bericht_tabellen.h"
#include "shell/bausteine/eingabezahl.h"

#include <algorithm>
#include <cmath>

namespace kwx {

using namespace pdf;

namespace {

// Looks at single months, not at the sum: a row with 100 in one month and -100 in another still
// counts as filled.
bool irgendwoNichtNull(const std::vector<double>& werte)
{
    return std::any_of(werte.begin(), werte.end(), [](double x) { return x != 0; });
}

// Months before the start or past the end of a series count as 0, so series of different length
// can be combined without checks.
double an(const std::vector<double>& werte, int m)
{
    const auto i = static_cast<std::size_t>(m);
    return m >= 0 && i < werte.size() ? werte[i] : 0.0;
}

const std::vector<double>& reiheOderLeer(const Plan& plan, const char* schluessel)
{
    // Static so that the returned reference stays valid for a missing series. Otherwise it refers
    // into the plan's result and must not outlive it.
    static const std::vector<double> leer;
    const Reihe* r = plan.ergebnis().reihen.finde(schluessel);
    return r ? r->alle() : leer;
}

TabellenZeile zeileMit(std::string bezeichnung, std::vector<double> werte)
{
    TabellenZeile z;
    z.bezeichnung = std::move(bezeichnung);
    z.werte = std::move(werte);
    return z;
}

std::string monatsText(const Datum& d)
{
    // A date counts its months from 1, the formatter from 0: March is passed as 2.
    return monatKurzMitJahr(d.jahr, d.monat - 1);
}

std::string ganzzahl(double x)
{
    const double r = rundeGanzzahlig(x);
    // Converting a value that is not finite or too large for the integer type is undefined, so
    // such values become "0" before the cast.
    if (!std::isfinite(r) || std::fabs(r) > 1e15) return "0";
    return std::to_string(static_cast<long long>(r));
}

bool istLeer(const std::string& s)
{
    // An empty text has no such character either and counts as blank.
    return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// Two decimals without trailing zeros and " %" (0.045 gives "4,5 %").
std::string prozent(double anteil)
{
    return prozentText(anteil) + " %";
}

std::string rhythmus(bool jaehrlich, bool monatlich)
{
    // Yearly wins when both flags are set; with neither, the loan is paid in 4 instalments a year.
    return rhythmusText(jaehrlich ? 1 : monatlich ? 12 : 4);
}

} // namespace

std::vector<ElementPtr> abschnittEingabenImDetail(const Plan& plan)
{
    const PlanModell& m = plan.modell();
    const std::vector<Zeitraum> spalten = jahresSpalten(plan);
    const int jahre = m.years;
    std::vector<ElementPtr> inhalt{seitenumbruch(), abschnittsUeberschrift(uebersetze("Eingaben im Detail")),
                                   abstand(4)};

    std::vector<TabellenZeile> erloese = berichtPositionsZeilen(m.erloese, spalten);
    for (auto& z : berichtPositionsZeilen(m.sonstigeErtraege, spalten))
        erloese.push_back(std::move(z));
    betragsTabelleMitTitel(inhalt, uebersetze("Erlöse und sonstige Erträge"), erloese, spalten, jahre);

    std::vector<TabellenZeile> material = berichtPositionsZeilen(m.wareneinkauf, spalten);
    for (auto& z : berichtPositionsZeilen(m.fremdleistungen, spalten))
        material.push_back(std::move(z));
    const std::vector<double>& provision = reiheOderLeer(plan, "provision");
    // The commission gets a row only when some month has one.
    if (irgendwoNichtNull(provision))
        material.push_back(zeileMit(uebersetze("Vermittlerprovision"),
                                    periodenWerte(spalten, [&](int monat) { return an(provision, monat); })));
    betragsTabelleMitTitel(inhalt, uebersetze("Wareneinkauf und Fremdleistungen"), material, spalten, jahre);

    std::vector<TabellenZeile> kosten;
    for (const auto& [kategorie, positionen] : m.kosten)
        for (const KostenPosition& p : positionen) {
            const auto& betrag = p.betrag.alle();
            // Skips positions without an amount in any month, so they take no empty row in the
            // table.
            if (!irgendwoNichtNull(betrag)) continue;
            kosten.push_back(zeileMit(positionsBezeichnung(p.gruppe, p.name),
                                      periodenWerte(spalten, [&](int monat) { return an(betrag, monat); })));
        }
    betragsTabelleMitTitel(inhalt, uebersetze("Betriebliche Kosten"), kosten, spalten, jahre);

    std::vector<TabellenZeile> personal;
    for (const PersonalPosition& p : m.personal) {
        const auto& anzahl = p.anzahl.alle();
        if (!irgendwoNichtNull(anzahl)) continue;
        const auto& gehalt = p.gehalt.alle();
        // Multiplied within the month, because headcount and salary can both change over time: 2
        // people at 3000 with a social rate of 0.2 give 2 * 3000 * 1.2 = 7200 for that month.
        personal.push_back(zeileMit(p.name, periodenWerte(spalten, [&](int monat) {
                                        return an(anzahl, monat) * an(gehalt, monat) * (1 + p.sozialSatz);
                                    })));
    }
    betragsTabelleMitTitel(inhalt, uebersetze("Personal (inkl. Sozialabgaben)"), personal, spalten, jahre);

    // The private block is left out for a corporation.
    if (!m.kapitalgesellschaft) {
        const std::vector<double>& sonstige = reiheOderLeer(plan, "lqSonstigePrivat");
        std::vector<TabellenZeile> privat;
        if (m.privatUebernehmen) {
            const std::vector<double>& entnahmen = reiheOderLeer(plan, "privatentnahmen");
            privat.push_back(zeileMit(uebersetze("Privatentnahmen"), periodenWerte(spalten, [&](int monat) {
                                          // The other withdrawals have their own row below, so
                                          // they are taken out here to avoid counting them twice:
                                          // 2500 in total with 500 of them gives rows of 2000 and
                                          // 500.
                                          return an(entnahmen, monat) - an(sonstige, monat);
                                      })));
        } else {
            // Personal needs that are not carried over are shown for information, from their own
            // series and without the subtraction.
            const std::vector<double>& bedarf = reiheOderLeer(plan, "privatBedarf");
            privat.push_back(zeileMit(uebersetze("Persönlicher Bedarf (nur Angabe)"),
                                      periodenWerte(spalten, [&](int monat) { return an(bedarf, monat); })));
        }
        if (irgendwoNichtNull(sonstige))
            privat.push_back(
                zeileMit(uebersetze("Sonstige Privatentnahmen"),
                         periodenWerte(spalten, [&](int monat) { return an(sonstige, monat); })));
        betragsTabelleMitTitel(
            inhalt,
            m.privatUebernehmen
                ? uebersetze("Persönliche Kosten (Privatentnahmen)")
                : uebersetze("Persönliche Kosten (nicht in die Liquiditätsplanung übernommen)"),
            privat, spalten, jahre);
    }

    std::vector<std::vector<EinfacheZelle>> investitionen;
    for (const Investition& i : m.investitionen) {
        // A purchase without a date or with a price of 0 gets no row.
        if (!i.datum || i.nettopreis == 0) continue;
        // The singular is chosen by the rounded text, not by the raw number, so the word always
        // fits the figure shown. A useful life of exactly 0 reads as written off at once.
        investitionen.push_back({i.name, monatsText(*i.datum), berichtBetrag(i.nettopreis),
                                 i.afaJahre == 0 ? uebersetze("sofort")
                                 : ganzzahl(i.afaJahre) == "1"
                                     ? uebersetze("1 Jahr")
                                     : uebersetze("{0} Jahre", {ganzzahl(i.afaJahre)})});
    }
    if (!investitionen.empty())
        inhalt.push_back(tabellenBlock(uebersetze("Investitionen"),
                                       {uebersetze("Bezeichnung"), uebersetze("Kaufmonat"),
                                        uebersetze("Nettopreis"), uebersetze("Nutzungsdauer")},
                                       investitionen));

    std::vector<std::vector<EinfacheZelle>> zahlungen;
    // Collects payments of all kinds in one table. The rows stand in the order of the calls below,
    // so they are grouped by kind and not sorted by date across kinds.
    auto zahlung = [&](const std::string& art, const Zahlung& z) {
        zahlungen.push_back({art, monatsText(z.datum), berichtBetrag(z.betrag)});
    };
    for (const Zahlung& z : m.eigenmittel)
        zahlung(uebersetze("Eigenmittel"), z);
    // The same list is labelled as general funding for a corporation and as the start-up grant
    // otherwise.
    for (const Zahlung& z : m.gruenderzuschuss)
        zahlung(m.kapitalgesellschaft ? uebersetze("Fördermittel")
                                      : uebersetze("Gründungszuschuss aus ALG 1"),
                z);
    for (const Foerderung& f : m.foerdermittel)
        for (const Zahlung& z : f.zahlungen)
            zahlung(istLeer(f.name) ? uebersetze("Fördermittel") : f.name, z);
    for (const Zahlung& z : m.sonstigeEinzahlungen)
        zahlung(uebersetze("Sonstige Einzahlung"), z);
    for (const Zahlung& z : m.sonstigeAuszahlungen)
        zahlung(uebersetze("Sonstige Auszahlung"), z);
    if (!zahlungen.empty())
        inhalt.push_back(tabellenBlock(uebersetze("Einmalige Zahlungen"),
                                       {uebersetze("Art"), uebersetze("Monat"), uebersetze("Betrag")},
                                       zahlungen));

    std::vector<std::vector<EinfacheZelle>> darlehen;
    for (const Tilgungsdarlehen& d : m.ratendarlehen) {
        // A loan needs a positive amount and a payout date; the date is dereferenced below, so
        // this check has to come first.
        if (d.betrag <= 0 || !d.auszahlung) continue;
        darlehen.push_back(
            {uebersetze("Ratendarlehen"), monatsText(*d.auszahlung), berichtBetrag(d.betrag), prozent(d.zins),
             d.laufzeitMonate == 1 ? uebersetze("1 Monat") : uebersetze("{0} Monate", {d.laufzeitMonate}),
             rhythmus(d.jaehrlich, d.monatlich)});
    }
    // Shares the table with the instalment loans. The fifth column holds the repayment rate here,
    // where those loans show their term in months.
    for (const Annuitaetenkredit& d : m.annuitaetendarlehen) {
        if (d.betrag <= 0 || !d.auszahlung) continue;
        darlehen.push_back({uebersetze("Annuitätendarlehen"), monatsText(*d.auszahlung),
                            berichtBetrag(d.betrag), prozent(d.zins),
                            uebersetze("Tilgung {0}", {prozent(d.tilgungssatz)}),
                            rhythmus(d.jaehrlich, d.monatlich)});
    }
    // As with investments and payments, the heading and table appear only when there is at least
    // one row.
    if (!darlehen.empty())
        inhalt.push_back(
            tabellenBlock(uebersetze("Darlehen"),
                          {uebersetze("Art"), uebersetze("Auszahlung"), uebersetze("Betrag"),
                           uebersetze("Zins p. a."), uebersetze("Laufzeit/Tilgung"), uebersetze("Raten")},
                          darlehen));
    return inhalt;
}

} // namespace kwx
