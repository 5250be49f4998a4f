/*
 * Hands the function slots of other modules the callbacks that save or read the fill-in workbook,
 * open a plan, build the plan pages and build the export cards. Nothing is built during the
 * wiring: a page or card comes into being when its callback is called with a context and a plan.
 * The lambdas capture nothing, so they keep no plan or screen alive between calls. AnwendungsStart
 * runs the wiring before it creates the main window, so the callbacks are in place when the first
 * screens are built.
 */
#include "app/verdrahtung.h"

#include "checkbook/qt/pruefmappen_karte.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/eingabe_seiten.h"
#include "input/finanzierung_seite.h"
#include "input/investitionen_seite.h"
#include "input/privat_seite.h"
#include "input/unternehmen_seite.h"
#include "reports/export_seite.h"
#include "reports/pdf_vorschau.h"
#include "results/auswertungs_seite.h"
#include "results/ergebnis_tabellen_seiten.h"
#include "results/plausibilitaets_liste.h"
#include "results/szenarien_pdf.h"
#include "results/szenario_seite.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/seiten_fabrik.h"
#include "shell/start/ausfuellhilfe_aktionen.h"
#include "shell/start/plan_oeffnen.h"
#include "workbooks/qt/ausfuell_aktionen.h"
#include "workbooks/qt/excel_karte.h"

#include <memory>

namespace kwx {

void verdrahteDienste()
{
    // Both actions are matched by position: the first only saves an empty workbook, the second
    // returns the plan it made from a filled one.
    setzeAusfuellhilfeAktionen({[](const Kontext& kontext) { speichereLeereAusfuellhilfeMappe(kontext); },
                                [](const Kontext& kontext) { return neuerPlanAusAusfuellhilfe(kontext); }});
    // A null plan opens nothing. Only the plan's id is passed on, not the pointer.
    setzePlanOeffner([](const Kontext& kontext, const PlanPtr& plan) {
        if (plan) oeffnePlanAnsicht(kontext, plan->planId());
    });
    verdrahteEingabeSeiten();
    // A page's own state struct lives in the plan view's page state, so it survives rebuilds.
    setzeSeitenBauer(PlanSeite::auswertung, [](const Kontext& kontext, const PlanPtr& plan,
                                               const OeffneSeite& oeffneSeite,
                                               const SeitenZustandPtr& zustand) {
        // The aliasing constructor makes `teil` point at the part inside `zustand` while sharing
        // ownership of the whole, so the part stays valid as long as the page holds it. `zustand`
        // is dereferenced here and must not be null.
        auto teil =
            std::shared_ptr<AuswertungsSeiteZustand>(zustand, &zustand->teil<AuswertungsSeiteZustand>());
        return new AuswertungsSeite(kontext, plan, oeffneSeite, std::move(teil));
    });
    // This page gets the whole page state, not a part of it. The page opener stays unnamed because
    // it is not passed on.
    setzeSeitenBauer(PlanSeite::guv,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr& zustand) { return new GuvSeite(kontext, plan, zustand); });
    setzeSeitenBauer(PlanSeite::liquiditaet, [](const Kontext& kontext, const PlanPtr& plan,
                                                const OeffneSeite&, const SeitenZustandPtr& zustand) {
        return new LiquiditaetsSeite(kontext, plan, zustand);
    });
    // The page state is left unnamed, so nothing this page holds itself is carried over a rebuild;
    // a page that needs that must take `zustand` as the others do.
    setzeSeitenBauer(PlanSeite::unternehmen,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr&) { return new UnternehmenSeite(kontext, plan); });
    setzeSeitenBauer(PlanSeite::investitionen,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr&) { return new InvestitionenSeite(kontext, plan); });
    setzeSeitenBauer(PlanSeite::privat,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr& zustand) { return new PrivatSeite(kontext, plan, zustand); });
    setzeSeitenBauer(PlanSeite::szenarien, [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                                              const SeitenZustandPtr& zustand) {
        return new SzenarioSeite(kontext, plan, zustand);
    });
    setzeSeitenBauer(PlanSeite::plausibilitaet, [](const Kontext& kontext, const PlanPtr& plan,
                                                   const OeffneSeite&, const SeitenZustandPtr& zustand) {
        // Shares ownership as for the evaluation page, here with the part that belongs to the hint
        // list.
        auto teil = std::shared_ptr<HinweisListeZustand>(zustand, &zustand->teil<HinweisListeZustand>());
        return new PlausibilitaetsSeite(kontext, plan, std::move(teil));
    });
    setzeSeitenBauer(PlanSeite::export_,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr& zustand) { return new ExportSeite(kontext, plan, zustand); });
    // A plain function goes in directly, so its signature has to fit the slot.
    setzeSzenarienAlsPdf(oeffneSzenarienPdf);
    setzeExportKarte(ExportKarte::excel, [](const Kontext& kontext, const PlanPtr& plan) {
        return baueExcelKarte(kontext, plan);
    });
    setzeExportKarte(ExportKarte::ausfuellhilfe, [](const Kontext& kontext, const PlanPtr& plan) {
        return ausfuellhilfeKarte(kontext, plan);
    });
    // The check card is the export page's only while the check mode is on; the page asks.
    setzeExportKarte(ExportKarte::pruefmappe, [](const Kontext& kontext, const PlanPtr& plan) {
        return pruef::pruefmappenKarte(kontext, plan);
    });
    setzeSeitenBauer(PlanSeite::finanzierung,
                     [](const Kontext& kontext, const PlanPtr& plan, const OeffneSeite&,
                        const SeitenZustandPtr&) { return new FinanzierungSeite(kontext, plan); });
}

} // namespace kwx
