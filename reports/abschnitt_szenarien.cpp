/*
 * Lays out the scenario comparison: a table of assumptions per category, the balance chart and, on
 * a new page, the yearly comparison. One flag governs the what-if note, header cell, row values
 * and delay row together, so that header and rows keep the same number of cells. The what-if
 * settings are read from the base plan, while the worst and best deviations come from the plan
 * passed in.
 */
#include "calc/szenarien.h"
#include "calc/szenario_rechner.h"
#include "core/uebersetzung.h"
#include "reports/bericht_abschnitte.h"
#include "reports/bericht_diagramme.h"
#include "reports/bericht_tabellen.h"

namespace kwx {

using namespace pdf;

std::vector<ElementPtr> abschnittPlanungsszenarien(const Plan& plan, bool folgtAufAnderes)
{
    // A plan without a base plan is its own base.
    const Plan& basis = plan.basisPlan ? *plan.basisPlan : plan;
    const bool mitWasWaereWenn = wasWaereWennPlan(basis) != nullptr;
    const Szenarien& szenarien = plan.szenarioEinstellungen();
    const SzenarioRechnerEinstellung& rechner = basis.wasWaereWennEinstellung();
    const SzenarioAbweichungen wasWaereWenn = abweichungenAusSzenarioRechner(rechner);

    std::vector<ElementPtr> inhalt;
    // The break comes first in the list and only when another section precedes this one, so the
    // report does not open with an empty page. erstelleBericht looks for such a leading break
    // after the charts.
    if (folgtAufAnderes) inhalt.push_back(seitenumbruch());
    inhalt.push_back(abschnittsUeberschrift(uebersetze("Planungsszenarien")));
    const TextStil hinweis = berichtStil(8.5, false, berichtFarbe::grau);
    inhalt.push_back(
        absatz(uebersetze("Worst Case und Best Case weichen je Kategorie prozentual vom Base Case (der "
                          "regulären Planung) ab. Jedes Szenario ist vollständig neu berechnet, "
                          "einschließlich Steuern, Zinsen und Kontostand."),
               hinweis));
    if (mitWasWaereWenn)
        inhalt.push_back(
            absatz(uebersetze("„Was wäre wenn?“ zeigt den Plan mit den Einstellungen der Schieberegler "
                              "(Szenariorechnung aktiv)."),
                   hinweis));
    inhalt.push_back(abstand(8));

    std::vector<EinfacheZelle> kopf{uebersetze("Annahmen"), uebersetze("Worst Case"),
                                    uebersetze("Best Case")};
    if (mitWasWaereWenn) kopf.push_back(uebersetze("Was wäre wenn?"));
    std::vector<std::vector<EinfacheZelle>> zeilen;
    for (const SzenarioKategorie& k : szenarioKategorien(plan)) {
        std::vector<EinfacheZelle> z{k.bezeichnung,
                                     formatiereAbweichung(abweichungFuer(szenarien.worst, k.schluessel)),
                                     formatiereAbweichung(abweichungFuer(szenarien.best, k.schluessel))};
        if (mitWasWaereWenn) z.push_back(formatiereAbweichung(abweichungFuer(wasWaereWenn, k.schluessel)));
        zeilen.push_back(std::move(z));
    }
    // The delay exists only in the what-if settings, so the worst and best columns show a dash. A
    // delay of 1 uses the singular text, 3 gives "3 Monate", and 0 drops the row.
    if (mitWasWaereWenn && rechner.verzug != 0)
        zeilen.push_back(
            {uebersetze("Kunden zahlen später"), std::string("\u2013"), std::string("\u2013"),
             rechner.verzug == 1 ? uebersetze("1 Monat") : uebersetze("{0} Monate", {rechner.verzug})});
    EinfacheTabellenOptionen o;
    o.zellAbstand = innenAbstand(4, 3, 4, 3);
    BoxOptionen breite;
    breite.breite = mitWasWaereWenn ? 440 : 330;
    // The alignment for column 3 takes effect only when the what-if column is there.
    inhalt.push_back(
        box(einfacheTabelle({{1, mitteRechts}, {2, mitteRechts}, {3, mitteRechts}}, berichtStil(8.5), zeilen,
                            berichtStil(8.5, true, berichtFarbe::dunkelblau), kopf, o),
            breite));
    inhalt.push_back(abstand(14));
    inhalt.push_back(szenarioKontostandDiagramm(plan));
    inhalt.push_back(seitenumbruch());
    BetragsTabellenOptionen t;
    // From ten years on the smaller font is used, since each year adds a column.
    t.schriftGroesse = plan.modell().years < 10 ? 8.5 : 7.5;
    inhalt.push_back(betragsTabelle(jahresSpalten(plan), szenarioVergleichsZeilen(plan), t));
    inhalt.push_back(abstand(18));
    return inhalt;
}

} // namespace kwx
