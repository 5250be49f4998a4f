/*
 * Turns a monthly benefit and a few choices into dated grant payments and writes them into the
 * plan document. The sheet collects its input in one shared state, from which both the hint and
 * the result are read. When a result arrives and the page still exists, bearbeitePlan is given a
 * change that calls wendeGruendungszuschussAn, which has the full series built first and then
 * keeps the months inside the plan. The series itself depends on no plan and no widget.
 */
#include "input/gruendungszuschuss_rechner.h"

#include "core/datum.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/form_elemente.h"
#include "input/positions_editor.h"
#include "input/zahlungs_listen.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/schalter_zeile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kwx {

// A benefit of 1500 without a notice amount gives six payments of 1800, then with the second phase
// nine of 300, so 15 entries in month order. The plan end is not applied here; the caller cuts the
// list.
Json gruendungszuschussZahlungen(const Datum& erstesDatum, double arbeitslosengeld,
                                 std::optional<double> phase1Betrag, bool zweitePhase)
{
    // A notice amount of 0 or less counts as not given, the same as nullopt: the sheet passes 0
    // for an empty field, and that must not produce payments of 0.
    const double erstePhase =
        phase1Betrag && *phase1Betrag > 0 ? *phase1Betrag : arbeitslosengeld + zuschussSozialversicherung;
    const int anfang = erstesDatum.absoluterMonat();
    Json zahlungen = Json::array();
    const int ende = monatePhase1 + (zweitePhase ? monatePhase2 : 0);
    for (int i = 0; i < ende; ++i)
        zahlungen.push_back(Json{{"datum", Datum::ausAbsolutemMonat(anfang + i).alsText()},
                                 {"betrag", i < monatePhase1 ? erstePhase : zuschussPhase2}});
    return zahlungen;
}

// The existing list is replaced as a whole, even when no payment falls inside the plan, so
// applying twice does not double the entries.
void wendeGruendungszuschussAn(Json& dokument, const Plan& plan, const GruendungszuschussAngaben& angaben)
{
    // A negative month index is raised to 0. If the date text cannot be read, the document stays
    // untouched, since nothing has been written yet.
    const std::optional<Datum> erstes = leseIsoDatum(plan.datumAusMonat(std::max(0, angaben.ersterMonat)));
    if (!erstes) return;
    // phase1Betrag is a plain double and so arrives as a filled optional; the test for above 0 in
    // the called function is what tells an empty field from an amount.
    const Json alle = gruendungszuschussZahlungen(*erstes, angaben.arbeitslosengeld, angaben.phase1Betrag,
                                                  angaben.zweitePhase);
    // Month indexes inside the plan run from 0 to planMonate - 1. With 3 years that is 36: a grant
    // starting at index 33 keeps the payments for 33 to 35 and loses the others.
    const int planMonate = plan.modell().years * 12;
    Json bleiben = Json::array();
    // A date without a month index is given planMonate, which fails the comparison, so it is
    // dropped like the payments after the plan end.
    for (const Json& z : alle)
        if (monatVonDatum(plan, z["datum"]).value_or(planMonate) < planMonate) bleiben.push_back(z);
    dokument["gruenderzuschuss"] = std::move(bleiben);
    if (angaben.privatkostenUebernehmen) dokument["privatUebernehmen"] = true;
}

QDialog* berechneGruendungszuschuss(const Kontext& kontext, QWidget* seite, const PlanPtr& plan)
{
    struct Werte
    {
        GruendungszuschussAngaben angaben;
        std::string alg, phase1;
    };
    auto werte = std::make_shared<Werte>();
    // startDate.monat counts from 1, the index from 0: a plan starting in April gives 3.
    werte->angaben.ersterMonat = plan->modell().startDate.monat - 1;
    // The switch is left out when the plan already has the setting. privatkostenUebernehmen then
    // keeps its default true, and applying writes the value that is already there.
    const bool privatSchalter = !plan->modell().privatUebernehmen;
    const bool hatEintraege = !plan->modell().gruenderzuschuss.empty();

    BlattInhalt inhalt = [plan, werte, privatSchalter, hatEintraege](const Kontext& blattKontext,
                                                                     std::function<void()> auffrischen) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("gz_dialog"));
        auto* spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        spalte->addWidget(new FeldMitHilfe(
            blattKontext,
            // An information, not a confirmation: no success mark on a condition of eligibility.
            infoBox(uebersetze("Der Gründungszuschuss ist eine Ermessensleistung der Arbeitsagentur. "
                               "Voraussetzung ist unter anderem ein Restanspruch auf Arbeitslosengeld von "
                               "mindestens 150 Tagen (§ 93 SGB III)."),
                    QStringLiteral("gz_voraussetzung")),
            uebersetze("Gründungszuschuss berechnen"), {"info.82"}));
        spalte->addSpacing(12);
        const std::string symbol(waehrungsSymbol(aktuelleWaehrung()));
        auto* alg = new ZahlFeld(uebersetze("Arbeitslosengeld je Monat"), symbol, werte->alg);
        alg->eingabe()->setObjectName(QStringLiteral("gz_alg"));
        spalte->addWidget(
            new FeldMitHilfe(blattKontext, alg, uebersetze("Arbeitslosengeld je Monat"), {"info.46"}));
        spalte->addSpacing(12);
        auto* phase1 =
            new ZahlFeld(uebersetze("Phase 1 je Monat laut Bescheid (optional)"), symbol, werte->phase1);
        phase1->eingabe()->setObjectName(QStringLiteral("gz_phase1"));
        auto* erklaerung = new QLabel(q(uebersetze("Leer = Arbeitslosengeld plus 300 €")));
        erklaerung->setTextFormat(Qt::PlainText);
        erklaerung->setFont(themaSchrift(12));
        erklaerung->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        // The cast is unchecked and relies on ZahlFeld having a QVBoxLayout; with another layout
        // type it would be undefined behaviour.
        static_cast<QVBoxLayout*>(phase1->layout())->addWidget(erklaerung);
        spalte->addWidget(new FeldMitHilfe(
            blattKontext, phase1, uebersetze("Phase 1 je Monat laut Bescheid (optional)"), {"info.47"}));
        QLineEdit* phase1Eingabe = phase1->eingabe();
        // Shows the amount that an empty phase 1 field stands for: a benefit of 1500 gives the
        // placeholder 1800. Without a benefit above 0 the placeholder is empty.
        auto platzhalter = [werte, phase1Eingabe] {
            const double b = leseEingabezahl(werte->alg);
            phase1Eingabe->setPlaceholderText(b > 0 ? q(zahlAlsEingabetext(b + zuschussSozialversicherung))
                                                    : QString());
        };
        platzhalter();
        QObject::connect(alg->eingabe(), &QLineEdit::textChanged, w,
                         [werte, platzhalter, auffrischen](const QString& t) {
                             // The new text must be stored first, because platzhalter and the hint
                             // read werte->alg and not the field.
                             werte->alg = t.toStdString();
                             platzhalter();
                             auffrischen();
                         });
        QObject::connect(phase1Eingabe, &QLineEdit::textChanged, w, [werte, auffrischen](const QString& t) {
            werte->phase1 = t.toStdString();
            auffrischen();
        });
        spalte->addSpacing(12);
        spalte->addWidget(new FeldMitHilfe(
            blattKontext,
            new MonatsAuswahl(*plan, uebersetze("Erster Monat der Förderung"), werte->angaben.ersterMonat, 0,
                              [werte](int m) { werte->angaben.ersterMonat = m; }),
            uebersetze("Erster Monat der Förderung"), {"info.48"}));
        auto* zweite = new SchalterZeile(uebersetze("Zweite Phase: 9 weitere Monate mit 300 €"), {},
                                         werte->angaben.zweitePhase,
                                         [werte](bool an) { werte->angaben.zweitePhase = an; });
        zweite->setObjectName(QStringLiteral("gz_verlaengert"));
        spalte->addWidget(new FeldMitHilfe(
            blattKontext, zweite, uebersetze("Zweite Phase: 9 weitere Monate mit 300 €"), {"info.49"}));
        if (privatSchalter) {
            auto* privat = new SchalterZeile(
                uebersetze("Persönliche Kosten in die Liquiditätsplanung übernehmen"),
                uebersetze("Die Arbeitsagentur erwartet, dass der Plan auch die Lebenshaltung trägt."),
                werte->angaben.privatkostenUebernehmen,
                [werte](bool an) { werte->angaben.privatkostenUebernehmen = an; });
            privat->setObjectName(QStringLiteral("gz_privat"));
            spalte->addWidget(new FeldMitHilfe(
                blattKontext, privat, uebersetze("Persönliche Kosten in die Liquiditätsplanung übernehmen"),
                {"info.83"}));
        }
        std::string text =
            uebersetze("Phase 1: 6 Monate Arbeitslosengeld plus 300 € für die soziale Absicherung. "
                       "Phase 2: 9 Monate 300 €, wenn du die Geschäftstätigkeit nachweist.");
        if (hatEintraege)
            text += "\n" +
                    uebersetze("Die bisherigen Einträge unter „Gründungszuschuss aus ALG 1“ werden ersetzt.");
        auto* erlaeuterung = new QLabel(q(text));
        erlaeuterung->setObjectName(QStringLiteral("gz_erlaeuterung"));
        erlaeuterung->setTextFormat(Qt::PlainText);
        erlaeuterung->setWordWrap(true);
        erlaeuterung->setFont(themaSchrift(13));
        erlaeuterung->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        spalte->addWidget(erlaeuterung);
        return w;
    };
    FormularBlattExtras<GruendungszuschussAngaben> extras;
    // One amount is enough: a notice amount takes the place of benefit plus 300 in phase 1, so the
    // benefit may then stay empty.
    extras.hinweis = [werte]() -> std::optional<std::string> {
        if (leseEingabezahl(werte->alg) > 0 || leseEingabezahl(werte->phase1) > 0) return std::nullopt;
        return uebersetze("Bitte das monatliche Arbeitslosengeld eingeben.");
    };
    QPointer<QWidget> s(seite);
    return zeigeFormularBlatt<GruendungszuschussAngaben>(
        kontext, inhalt, uebersetze("Gründungszuschuss berechnen"),
        [werte]() -> std::optional<GruendungszuschussAngaben> {
            GruendungszuschussAngaben a = werte->angaben;
            a.arbeitslosengeld = leseEingabezahl(werte->alg);
            a.phase1Betrag = leseEingabezahl(werte->phase1);
            return a;
        },
        [s, kontext, plan](std::optional<GruendungszuschussAngaben> ergebnis) {
            // s turns null when the page is destroyed, and an empty ergebnis carries no input; in
            // both cases the plan stays as it is.
            if (!ergebnis || !s) return;
            // The lambda captures by reference, so it must run before bearbeitePlan returns.
            bearbeitePlan(*plan, kontext, [&](Json& d) { wendeGruendungszuschussAn(d, *plan, *ergebnis); });
        },
        std::move(extras));
}

} // namespace kwx
