/*
 * Turns a calculated plan into an Excel workbook. excelExportBlaetter prepares the year and month
 * columns once, then describes each sheet as a task: overview, profit and loss, liquidity, loans,
 * taxes, key figures and the plan-actual sheets. The tasks run in parallel and only read the plan,
 * so whatever the plan calculates on first use has to be ready beforehand. Each result goes into
 * its own slot, which keeps the sheet order independent of which task finishes first.
 * erstelleExcelExport hands the finished list to the workbook writer together with plan name,
 * currency and the choice about cents.
 */
#include "workbooks/excel_export.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/kennzahlen.h"
#include "calc/plan_ergebnis.h"
#include "calc/steuer_zeilen.h"
#include "calc/szenario_rechner.h"
#include "calc/zeitraum.h"
#include "core/adressen.h"
#include "core/datei_ablage.h"
#include "core/formatierung.h"
#include "core/parallel.h"
#include "core/programm_version.h"
#include "core/steuer_hinweis_text.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "workbooks/jahres_monats_blatt.h"
#include "workbooks/plan_ist.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace kwx {

namespace {

std::string zweistellig(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The tax disclaimer as the overview and the tax sheet show it.
std::string steuerHinweisZeile()
{
    return steuerHinweisTitel() + ": " + steuerHinweisText();
}

void wertZeile(Blatt& blatt, const std::string& bezeichnung, const std::string& wert)
{
    blatt.zeilen.push_back({{{bezeichnung, Stil::gruppe}, {wert, Stil::normal}}});
}

// The time is a parameter, so the caller decides what "Erstellt am" shows. Rows are only appended
// and never addressed by number, which lets the scenario row come and go without shifting any
// reference here.
Blatt uebersichtsBlatt(const Plan& plan, std::chrono::system_clock::time_point jetzt)
{
    const PlanModell& m = plan.modell();
    const std::string iso(isoCode(waehrungDesPlans(plan)));
    Blatt b(uebersetze("Übersicht"), {34, 60});
    fuegeZeileHinzu(b, plan.planName(), Stil::titel);
    const int startJahr = plan.planStartJahr();
    // The plan starts in its founding month but ends with a calendar year: a start in April 2025
    // with 3 years reads April 2025 to December 2027, so the first year may be shorter than twelve
    // months.
    fuegeZeileHinzu(b, uebersetze("Finanzplan {0} bis {1}", {monatMitJahr(startJahr, m.startDate.monat),
                                                             monatMitJahr(startJahr + m.years - 1, 12)}));
    leerzeile(b);
    wertZeile(b, uebersetze("Rechtsform"),
              m.kapitalgesellschaft ? uebersetze("Kapitalgesellschaft")
                                    : uebersetze("Einzelunternehmen/Personengesellschaft"));
    wertZeile(b, uebersetze("Währung"), iso);
    // If the local time cannot be determined, the sheet is still built, with the default values of
    // LokaleZeit as its date and time.
    const LokaleZeit lokal = lokaleZeit(jetzt).value_or(LokaleZeit{});
    const Datum heute{lokal.jahr, lokal.monat, lokal.tag};
    wertZeile(b, uebersetze("Erstellt am"),
              formatiereDatum(heute) + " " + zweistellig(lokal.stunde) + ":" + zweistellig(lokal.minute));
    wertZeile(b, uebersetze("Erstellt mit"), std::string(programmName) + " " + std::string(programmVersion));
    if (plan.istWasWaereWenn)
        wertZeile(b, uebersetze("Szenariorechnung aktiv"),
                  szenarioRechnerText(plan.wasWaereWennEinstellung()));
    leerzeile(b);
    fuegeZeileHinzu(
        b,
        uebersetze("Alle Beträge in {0}. Summen und Kontostände sind als Formeln hinterlegt; "
                   "Einzelposten lassen sich über die Gliederung am linken Rand ein- und ausblenden.",
                   {iso}),
        Stil::grau);
    fuegeZeileHinzu(
        b,
        uebersetze("Plan-Ist-Vergleich: In den Blättern „Plan-Ist“ trägst du je Monat deine Ist-Werte "
                   "in die gelben Felder ein, etwa aus deiner BWA oder vom Kontoauszug. Summen, "
                   "Abweichungen und Hochrechnung rechnet Excel aus."),
        Stil::grau);
    fuegeZeileHinzu(b, steuerHinweisZeile(), Stil::grau);
    fuegeZeileHinzu(b, "Orvanta KWX UG (haftungsbeschränkt) · " + std::string(herstellerAdresse), Stil::grau);
    return b;
}

// Writes one row per key figure and one column per entry of `jahre`, after a wide label column.
// The header and the value rows both follow the order of `jahre`, so they stay aligned.
Blatt kennzahlenBlatt(const Plan& plan, const std::vector<Zeitraum>& jahre)
{
    std::vector<double> breiten(jahre.size() + 1, 14.0);
    breiten[0] = 42.0;
    Blatt b(uebersetze("Kennzahlen"), std::move(breiten));
    fuegeZeileHinzu(b, uebersetze("Kennzahlen") + " · " + plan.planName(), Stil::titel);
    leerzeile(b);
    BlattZeile kopf;
    kopf.zellen.push_back({uebersetze("Kennzahl"), Stil::kopf});
    for (const auto& j : jahre)
        kopf.zellen.push_back({j.bezeichnung, Stil::kopf});
    b.zeilen.push_back(std::move(kopf));

    // The position in `jahre` is passed on as the plan year, so entry 0 must be the first plan
    // year and none may be left out. Calculating once per year here saves repeating it for each
    // row below.
    std::vector<Kennzahlen> werte;
    for (std::size_t j = 0; j < jahre.size(); ++j)
        werte.push_back(berechneKennzahlen(plan, static_cast<int>(j)));
    using Feld = std::function<std::optional<double>(const Kennzahlen&)>;
    // Each entry holds label, getter and cell style; a new key figure needs just one more line.
    // The getters return an optional, so figures that may be absent and plain numbers go through
    // the same loop.
    const std::tuple<std::string, Feld, Stil> zeilen[] = {
        {uebersetze("Umsatz"), [](const Kennzahlen& k) { return k.umsatz; }, Stil::betrag},
        {"EBIT", [](const Kennzahlen& k) { return k.ebit; }, Stil::betrag},
        {uebersetze("EBIT-Marge"), [](const Kennzahlen& k) { return k.ebitMarge; }, Stil::prozent},
        {"EBITDA", [](const Kennzahlen& k) { return k.ebitda; }, Stil::betrag},
        {uebersetze("EBITDA-Marge"), [](const Kennzahlen& k) { return k.ebitdaMarge; }, Stil::prozent},
        {uebersetze("Umsatzrentabilität"), [](const Kennzahlen& k) { return k.umsatzrentabilitaet; },
         Stil::prozent},
        {uebersetze("Deckungsbeitragsquote"), [](const Kennzahlen& k) { return k.deckungsbeitragsquote; },
         Stil::prozent},
        {uebersetze("Break-even-Umsatz je Monat"), [](const Kennzahlen& k) { return k.breakEvenUmsatz; },
         Stil::betrag},
        {uebersetze("Kapitaldienst"), [](const Kennzahlen& k) { return k.kapitaldienst; }, Stil::betrag},
        {uebersetze("Kapitaldienstdeckung (DSCR)"), [](const Kennzahlen& k) { return k.dscr; }, Stil::zahl},
    };
    for (const auto& [bezeichnung, feld, stil] : zeilen) {
        BlattZeile z;
        z.zellen.emplace_back(bezeichnung, Stil::normal);
        for (const auto& k : werte) {
            // Tests whether a value exists, not whether it is zero: 0.0 is written as a number. A
            // missing figure still gets an empty cell, otherwise the later years would move one
            // column to the left.
            if (const auto w = feld(k))
                z.zellen.emplace_back(*w, stil);
            else
                z.zellen.emplace_back(std::monostate{}, stil);
        }
        b.zeilen.push_back(std::move(z));
    }
    return b;
}

} // namespace

// Returns the sheets in workbook order. Year and month versions of a table share one builder and
// differ only in the columns and headings passed to it.
std::vector<Blatt> excelExportBlaetter(const Plan& plan, std::chrono::system_clock::time_point jetzt)
{
    const std::string name = plan.planName();
    const int startJahr = plan.planStartJahr();
    const int jahre = plan.modell().years;
    const std::vector<Zeitraum> j = jahresSpalten(plan);
    std::vector<Zeitraum> m;
    // Joins the months of the plan years into one continuous list, the column set of the two
    // monthly sheets.
    for (int k = 0; k < jahre; ++k)
        for (auto& z : monatsSpalten(k))
            m.push_back(std::move(z));
    std::vector<std::string> jahresKoepfe, monatsKoepfe;
    for (const auto& z : j)
        jahresKoepfe.push_back(z.bezeichnung);
    // `vonMonat` counts on across the years, so dividing by 12 gives the plan year: with a start
    // in 2025, month 14 gives 14 / 12 = 1 and the heading says 2026. Headings and columns must
    // keep the same order and length.
    for (const auto& z : m)
        monatsKoepfe.push_back(z.bezeichnung + " " + std::to_string(startJahr + z.vonMonat / 12));

    // These adapters bind the plan, so that jahresMonatsBlatt can be given different tables
    // through one signature that takes only the columns.
    auto guv = [&plan](const std::vector<Zeitraum>& z) { return guvTabelle(plan, z); };
    auto liquiditaet = [&plan](const std::vector<Zeitraum>& z) { return liquiditaetsTabelle(plan, z); };
    auto darlehen = [&plan](const std::vector<Zeitraum>& z) { return darlehensZeilen(plan, z); };
    auto steuern = [&plan](const std::vector<Zeitraum>& z) { return steuerAbstimmungsZeilen(plan, z); };

    // The sheets only read the plan; what it builds on first use is built here, on this thread, so that
    // they can be built side by side.
    (void)plan.modell();
    (void)plan.ergebnis();
    // Same condition as in uebersichtsBlatt, which asks for the setting only in this case. A new
    // sheet that uses another lazily built part of the plan needs that part requested here as
    // well.
    if (plan.istWasWaereWenn) (void)plan.wasWaereWennEinstellung();

    using Aufgabe = std::function<std::optional<Blatt>()>;
    // The order in this list is the order of the sheets in the workbook. The tasks refer to local
    // variables such as `name`, `j` and `m`, so none of them may outlive this call.
    std::vector<Aufgabe> aufgaben{
        [&] { return uebersichtsBlatt(plan, jetzt); },
        [&] {
            return jahresMonatsBlatt(uebersetze("GuV je Jahr"), name, guv, j, jahresKoepfe, Formeln::guv);
        },
        [&] {
            return jahresMonatsBlatt(uebersetze("GuV je Monat"), name, guv, m, monatsKoepfe, Formeln::guv);
        },
        [&] {
            return jahresMonatsBlatt(uebersetze("Liquidität je Jahr"), name, liquiditaet, j, jahresKoepfe,
                                     Formeln::liquiditaet);
        },
        [&] {
            return jahresMonatsBlatt(uebersetze("Liquidität je Monat"), name, liquiditaet, m, monatsKoepfe,
                                     Formeln::liquiditaet);
        },
        [&] { return jahresMonatsBlatt(uebersetze("Darlehen"), name, darlehen, j, jahresKoepfe); },
        [&] {
            return jahresMonatsBlatt(uebersetze("Steuern"), name, steuern, j, jahresKoepfe, Formeln::keine,
                                     steuerHinweisZeile());
        },
        [&] { return kennzahlenBlatt(plan, j); },
    };
    // `k` is captured by value because the tasks run after the loop has ended; a reference would
    // point to a variable that no longer exists.
    for (int k = 0; k < jahre; ++k)
        aufgaben.push_back([&plan, k] { return planIstBlaetter(plan, k); });
    // The slots exist before the tasks start, and task i writes only to slot i. The vector
    // therefore never grows during the run, and the tasks need no lock among themselves.
    std::vector<std::optional<Blatt>> gebaut(aufgaben.size());
    fuerJedenParallel(
        aufgaben.size(), [&aufgaben, &gebaut](std::size_t i) { gebaut[i] = aufgaben[i](); }, 1);
    std::vector<Blatt> blaetter;
    // A task may deliver no sheet; its slot is skipped and the following sheets move up.
    for (auto& b : gebaut)
        if (b) blaetter.push_back(std::move(*b));
    return blaetter;
}

std::string erstelleExcelExport(const Plan& plan)
{
    const auto& dokument = plan.dokument();
    // Cents are left out only when `excelOhneCent` is stored as a true boolean. A missing key or
    // another type counts as not set, and checking the type before `get` avoids a failed
    // conversion. The writer expects the opposite meaning, hence the negation below.
    const auto schalter = dokument.find("excelOhneCent");
    const bool ohneCent = schalter != dokument.end() && schalter->is_boolean() && schalter->get<bool>();
    return schreibeArbeitsmappe(excelExportBlaetter(plan, std::chrono::system_clock::now()), plan.planName(),
                                waehrungDesPlans(plan), !ohneCent);
}

std::string excelDateiName(const Plan& plan)
{
    return DateiAblage::dateiNameFuerPlan(plan.planId(), plan.planName()) + ".xlsx";
}

} // namespace kwx
