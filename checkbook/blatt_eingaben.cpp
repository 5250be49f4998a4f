// Sheets Eingaben (the general inputs with their defined names) and Achse (the month axis).

#include "calc/rechenkern.h"
#include "checkbook/pruefmappe.h"
#include "core/datei_ablage.h"
#include "core/programm_version.h"

#include <chrono>
#include <cstdio>

namespace kwx::pruef {

// Builds the sheet of general inputs, whose cells get defined names, and the month axis. Formulas
// on other sheets use these names, such as Quartal or Startjahr, so renaming one here breaks them
// there. baueEingabenBlatt copies the plan's values into cells and keeps the receivables shares
// and their row in bau. baueAchsenBlatt lays out the months in fixed rows and derives the active
// flag from the named start month. erstelltText supplies the creation note at the foot of the
// inputs.
std::string erstelltText()
{
    // If the local time cannot be determined, a default LokaleZeit supplies the date, so the sheet
    // is still written.
    const LokaleZeit t = lokaleZeit(std::chrono::system_clock::now()).value_or(LokaleZeit{});
    char datum[48];
    std::snprintf(datum, sizeof datum, "%02d.%02d.%04d", t.tag, t.monat, t.jahr);
    return std::string(datum) + " · App " + std::string(programmName) + " " + std::string(programmVersion);
}

void baueEingabenBlatt(PruefmappenBau& bau, const std::string& titel)
{
    const PlanModell& m = bau.modell;
    bau.blaetter.push_back(std::make_unique<PruefBlatt>("Eingaben"));
    PruefBlatt& b = *bau.blaetter.back();
    bau.eingabenBlatt = &b;
    b.spaltenBreiten[0] = 46;
    b.spaltenBreiten[1] = 18;
    b.spaltenBreiten[2] = 30;
    for (int j = 3; j <= 13; ++j)
        b.spaltenBreiten[j] = 9;

    setzeWert(b, naechsteZeile(b), 0, std::string("Allgemeine Eingaben"), PruefStil::titel);
    setzeWert(b, naechsteZeile(b), 0,
              std::string("Gelbe Zellen dürfen geändert werden; alle Blätter rechnen neu."), PruefStil::grau);
    naechsteZeile(b);

    // Switches become numbers because the formulas compare them with 1 or 0.
    auto ja = [](bool w) { return w ? 1.0 : 0.0; };
    // One payment other than zero is enough; a list that holds just zeros counts as no grant.
    bool mitZuschuss = false;
    for (const Zahlung& z : m.gruenderzuschuss)
        if (z.betrag != 0) mitZuschuss = true;
    eingabeWert(bau, "Startjahr", "Startjahr", m.startDate.jahr, "Kalenderjahr des ersten Planjahres");
    eingabeWert(bau, "Startmonat", "Startmonat (1–12)", m.startDate.monat,
                "Vor dem Startmonat gibt es keine Umsätze, Kosten und Zahlungen (\"aktive\" Monate)");
    eingabeWert(bau, "Klein", "Kleinunternehmer (1 = ja, 0 = nein)", ja(!m.ustPflicht),
                "Kleinunternehmer: Kosten und Abschreibungen brutto, keine Umsatzsteuer");
    eingabeWert(bau, "Ist", "Ist-Versteuerung (1 = ja)", ja(m.istVersteuerung),
                "Umsatzsteuer wird mit dem Zahlungseingang fällig, sonst im Monat des Umsatzes");
    eingabeWert(bau, "Quartal", "USt-Voranmeldung quartalsweise (1 = ja)", ja(m.ustQuartal),
                "Zahlung oder Erstattung im Monat nach dem Voranmeldungszeitraum");
    eingabeWert(bau, "Kapital", "Kapitalgesellschaft (1 = ja)", ja(m.kapitalgesellschaft),
                "Kapitalgesellschaft: Körperschaftsteuer und Soli; sonst Einkommensteuer und Privates");
    eingabeWert(bau, "GewStPflicht", "Gewerbesteuerpflichtig (1 = ja)", ja(m.gewstPflicht), "");
    eingabeWert(bau, "GewStFreibetrag", "Gewerbesteuer-Freibetrag", m.gewstFreibetrag,
                "nur für Einzelunternehmen und Personengesellschaften", PruefStil::eingabe);
    eingabeWert(bau, "GewStMesszahl", "Gewerbesteuer-Messzahl", m.gewstMesszahl, "");
    eingabeWert(bau, "GewStHebesatz", "Gewerbesteuer-Hebesatz (Faktor, z. B. 4 = 400 %)", m.gewstHebesatz,
                "");
    eingabeWert(bau, "KStSatz", "Körperschaftsteuersatz", m.kstSatz, "bis 2027");
    // Just a switch: the yearly steps are worked out in the Körperschaftsteuer formula on the
    // sheet Jahreswerte. That formula multiplies by this cell, so the value has to be 0 or 1.
    eingabeWert(bau, "KStAbsenkung", "Gesetzliche KSt-Absenkung ab 2028 (1 = ja)", ja(m.kstAbsenkung),
                "ab 2028 je Jahr ein Prozentpunkt weniger, höchstens fünf (2032: 15 % → 10 %)");
    eingabeWert(bau, "SoliSatz", "Solidaritätszuschlag (auf die KSt)", m.soliSatz, "");
    eingabeWert(bau, "EStSatz", "Einkommensteuersatz (pauschal)", m.estSatz, "");
    eingabeWert(bau, "Sollzins", "Sollzins Konto p. a.", m.sollzins,
                "monatlich auf einen negativen Kontostand am Monatsanfang");
    eingabeWert(bau, "Habenzins", "Habenzins Konto p. a.", m.habenzins,
                "monatlich auf einen positiven Kontostand am Monatsanfang");
    eingabeWert(bau, "PrivatUebernehmen", "Persönliche Kosten übernehmen (1 = ja)", ja(m.privatUebernehmen),
                "nur ohne Kapitalgesellschaft wirksam");
    eingabeWert(bau, "GzEinlage", "Überschuss des Gründungszuschusses als Einlage (1 = ja)",
                ja(m.gzUeberschussEinlage), "sonst bleibt der Überschuss privat");
    eingabeWert(bau, "MitGZ", "Gründungszuschuss geplant (1 = ja)", ja(mitZuschuss),
                "dann keine sonstigen Privatentnahmen");
    eingabeWert(bau, "SonstPrivat", "Sonstige Privatentnahmen je Monat", m.sonstigeEntnahmen, "",
                PruefStil::eingabe);
    eingabeWert(bau, "InflationAbJahr", "Inflation ab Jahr", m.inflationAbJahr,
                "für die persönlichen Kosten");
    naechsteZeile(b);

    // The engine receives nothing of revenue without a distribution; a single share 0 does the same
    // here (and keeps one cell for the defined name).
    bau.forderungsAnteile = m.forderungsverteilung.kopie();
    if (bau.forderungsAnteile.empty()) bau.forderungsAnteile = {0.0};
    const int kopf = naechsteZeile(b);
    setzeWert(b, kopf, 0, std::string("Zahlungseingang nach … Monaten"), PruefStil::kopfLinks);
    // The headings are delays: column B means payment in the same month, C one month later.
    for (std::size_t j = 0; j < bau.forderungsAnteile.size(); ++j)
        setzeWert(b, kopf, 1 + static_cast<int>(j), static_cast<double>(j), PruefStil::kopf);
    bau.forderungsZeile = eingabeListe(bau, "Forderungsverteilung", "Forderungsverteilung (Anteil je Monat)",
                                       bau.forderungsAnteile, "gilt für Erlöse ohne eigenes Zahlungsziel");
    naechsteZeile(b);

    // This row number serves both the headings and the name Monate12, which covers B to M, the
    // cells filled with 1 to 12.
    const int termine = naechsteZeile(b);
    setzeWert(b, termine, 0, std::string("Steuertermine (1 = Zahlung in diesem Monat)"),
              PruefStil::kopfLinks);
    for (int n = 1; n <= 12; ++n)
        setzeWert(b, termine, n, static_cast<double>(n), PruefStil::kopf);
    const std::string t = std::to_string(termine);
    bau.definierteNamen.emplace_back("Monate12", "Eingaben!$B$" + t + ":$M$" + t);
    eingabeListe(bau, "GewStTermine", "Gewerbesteuer", terminMarken(m.gewstMonate), "");
    eingabeListe(bau, "KStTermine", "Körperschaftsteuer (mit Soli)", terminMarken(m.kstMonate), "");
    // These dates do not come from the plan: March, June, September and December are set here.
    eingabeListe(bau, "EStTermine", "Einkommensteuer", terminMarken(GeteilteListe<int>{3, 6, 9, 12}),
                 "in der App fest");
    naechsteZeile(b);

    const int plan = naechsteZeile(b);
    setzeWert(b, plan, 0, std::string("Plan"));
    setzeWert(b, plan, 1, titel.empty() ? m.name : titel);
    const int erstellt = naechsteZeile(b);
    setzeWert(b, erstellt, 0, std::string("Erstellt"));
    setzeWert(b, erstellt, 1, erstelltText());
}

void baueAchsenBlatt(PruefmappenBau& bau)
{
    bau.blaetter.push_back(std::make_unique<PruefBlatt>("Achse"));
    PruefBlatt& b = *bau.blaetter.back();
    b.spaltenBreiten[0] = 34;
    b.spaltenBreiten[1] = 10;
    b.spaltenBreiten[2] = 10;
    // The rows are fixed numbers instead of coming from naechsteZeile because formulas address
    // them directly: the flag below reads row 2, and Jahreswerte sums row 4 to count active
    // months. Moving a row means changing those formulas.
    setzeWert(b, 1, 0, std::string("Zeitachse"), PruefStil::titel);
    setzeWert(b, 2, 0, std::string("Monat-Nr. f (0 = Januar des Startjahres)"), PruefStil::kopfLinks);
    setzeWert(b, 3, 0, std::string("Monat"), PruefStil::kopfLinks);
    setzeWert(b, 4, 0, std::string("aktiv (ab Startmonat)"), PruefStil::kopfLinks);
    // k equals f because the axis begins in January even if the plan starts later in the year,
    // which makes each calendar year a block of twelve columns. The offset 3 leaves A to C for
    // labels.
    for (int k = 0; k < bau.monate; ++k) {
        const std::string c = monatsSpalte(k);
        setzeWert(b, 2, k + 3, static_cast<double>(k), PruefStil::kopf);
        setzeWert(b, 3, k + 3, monatsSchluessel(bau.januarStartjahr + k), PruefStil::kopf);
        // Startmonat counts from 1 and f from 0, hence the -1: a start in April (4) makes f = 3
        // the first active month, and January to March get 0. There is no upper end, so later
        // years are active throughout.
        setzeFormel(b, 4, k + 3, "IF(" + c + "2>=Startmonat-1,1,0)", PruefStil::zahl);
    }
    fixiereZeilen(b, 4);
    fixiereSpalten(b, 1);
}

} // namespace kwx::pruef
