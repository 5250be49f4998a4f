/*
 * Changes the time span of a plan: its start, or its duration by shortening or extending. Each
 * sheet keeps the user's choice in shared state, which the controls change and a result function
 * reads on applying; the final handler then changes the document, provided the page still lives.
 * Moving the start and extending go through `aendere`, which shows a refusal as a message.
 * Shortening talks to the plan store directly, since a backup copy has to succeed first.
 * Throughout, the start year counts as the first year, so the last one is start year + duration -
 * 1.
 */
#include "input/laufzeit_dialoge.h"

#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/plan_zeitraum.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "input/listen_zeile.h"
#include "input/zeilen_bausteine.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kwx {

namespace {

// With start year 2026 and n = 5 the text ends in 2030, because 2026 is itself the first of the
// five years.
std::string laufzeitText(int startJahr, int n)
{
    return uebersetze("{0} Jahre", {std::to_string(n)}) + " (" +
           uebersetze("bis {0}", {std::to_string(startJahr + n - 1)}) + ")";
}

// Runs a plan update whose document operation may refuse the document; the refusal is shown.
bool aendere(const Plan& plan, const Kontext& kontext, const std::function<void(Json&)>& bearbeite)
{
    // The exception has to stop here: the callers run inside Qt's signal handling, which does not
    // support exceptions passing through it.
    try {
        bearbeitePlan(plan, kontext, bearbeite);
        return true;
    } catch (const std::exception& fehler) {
        zeigeMeldung(kontext, fehler.what());
        return false;
    }
}

} // namespace

// The first part of each pair is the key under which an increase reaches
// `verlaengerePlanDokument`, and also the end of the field's object name; only the second part is
// shown. The labels are translated anew on each call. The order decides the places in the grid of
// the extension sheet.
std::vector<std::pair<std::string, std::string>> steigerungsBereiche()
{
    return {{"erloese", uebersetze("Erlöse")},
            {"sonstigeErtraege", uebersetze("Sonstige Erträge")},
            {"wareneinkauf", uebersetze("Wareneinkauf")},
            {"fremdleistungen", uebersetze("Fremdleistungen")},
            {"kosten", uebersetze("Betriebliche Kosten")},
            {"personal", uebersetze("Personal")}};
}

std::string kuerzungsWarnung(const Json& dokument, int startJahr, int jahre)
{
    // The preview works on a constant document, so it can be repeated for every duration the user
    // tries out.
    const KuerzungsFolgen f = vorschauKuerzung(dokument, jahre);
    std::string text =
        uebersetze("Achtung: Alle Werte nach Dezember {0} werden gelöscht ({1} Monate).",
                   {std::to_string(startJahr + jahre - 1), std::to_string(f.geloeschteMonate)});
    if (f.betroffenePositionen > 0)
        text += " " + uebersetze("Betroffene Positionen mit Werten: {0}.",
                                 {std::to_string(f.betroffenePositionen)});
    // Three kinds of removed entries are reported as one sum: 1 payment, 0 loans and 2 tax
    // assessments give 3 and the plural sentence. Exactly 1 has its own singular sentence, and 0
    // adds nothing.
    const int eintraege = f.entfernteZahlungen + f.geleerteDarlehen + f.entfernteSteuerbescheide;
    if (eintraege == 1)
        text += " " + uebersetze("Ganz entfernt wird 1 Eintrag (eine Zahlung, ein Darlehen oder ein "
                                 "Steuerbescheid mit Datum nach dem Planende).");
    else if (eintraege > 0)
        text += " " +
                uebersetze("Ganz entfernt werden {0} Einträge (Zahlungen, Darlehen oder Steuerbescheide mit "
                           "Datum nach dem Planende).",
                           {std::to_string(eintraege)});
    return text;
}

QDialog* oeffneStartDesUnternehmens(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const PlanModell& m = plan->modell();
    struct Zustand
    {
        int monat = 1;
        int jahr = 2026;
    };
    // Starts with the plan's present start, so applying without a change is recognised below and
    // writes nothing.
    auto z = std::make_shared<Zustand>(Zustand{m.startDate.monat, m.startDate.jahr});
    const int jahre = m.years;
    const int heute = QDate::currentDate().year();
    // The list runs from last year to four years ahead, widened where needed to include the
    // present start year. If today is in 2026, a start in 2020 gives 2020 to 2030 and a start in
    // 2035 gives 2025 to 2035. Without the widening, `findData` below could return -1 and leave
    // the box without a selection.
    const int vonJahr = std::min(heute - 1, m.startDate.jahr);
    const int bisJahr = std::max(heute + 4, m.startDate.jahr);

    BlattInhalt inhalt = [z, jahre, vonJahr, bisJahr](const Kontext& k, std::function<void()>) -> QWidget* {
        auto* monat = mitRadNurMitFokus(new QComboBox);
        monat->setObjectName(QStringLiteral("start_monat"));
        const auto& namen = monatsnamen();
        // Each item carries its month number 1 to 12 as data, while the index runs from 0 to 11;
        // hence the - 1 when the present month is selected. The name is passed with its length, so
        // it needs no terminating null.
        for (int i = 0; i < 12; ++i)
            monat->addItem(
                QString::fromUtf8(namen[static_cast<std::size_t>(i)].data(),
                                  static_cast<qsizetype>(namen[static_cast<std::size_t>(i)].size())),
                i + 1);
        monat->setCurrentIndex(z->monat - 1);
        auto* jahr = mitRadNurMitFokus(new QComboBox);
        jahr->setObjectName(QStringLiteral("start_jahr"));
        for (int y = vonJahr; y <= bisJahr; ++y)
            jahr->addItem(QString::number(y), y);
        jahr->setCurrentIndex(jahr->findData(z->jahr));

        auto* notiz = kleinerText({}, QColor(), 14);
        notiz->setObjectName(QStringLiteral("start_notiz"));
        // A start year of 2027 with 5 years names December 2031. The month does not enter the
        // text, so only the year box refreshes it.
        auto zeigeNotiz = [z, jahre, notiz] {
            notiz->setText(QString::fromStdString(uebersetze(
                "Alle Werte und Zahlungen wandern mit dem Start mit. Die Laufzeit bleibt {0} Jahre "
                "(bis Dezember {1}).",
                {std::to_string(jahre), std::to_string(z->jahr + jahre - 1)})));
        };
        // The first text has to be set by hand, because the signals are connected only after the
        // initial selection.
        zeigeNotiz();
        QObject::connect(monat, &QComboBox::currentIndexChanged, monat,
                         [z, monat](int) { z->monat = monat->currentData().toInt(); });
        QObject::connect(jahr, &QComboBox::currentIndexChanged, jahr, [z, jahr, zeigeNotiz](int) {
            z->jahr = jahr->currentData().toInt();
            zeigeNotiz();
        });
        auto* zeile = nebeneinander(mitBezeichnung(uebersetze("Startmonat"), monat),
                                    mitBezeichnung(uebersetze("Startjahr"), jahr));
        return untereinander({new FeldMitHilfe(k, zeile, uebersetze("Startmonat"), {"info.2"}), notiz});
    };
    QPointer<QWidget> lebt(seite);
    const Datum bisher = m.startDate;
    return zeigeFormularBlatt<Datum>(
        kontext, inhalt, uebersetze("Start des Unternehmens"),
        [z]() -> std::optional<Datum> {
            // A start is always the first day of its month.
            return Datum{z->jahr, z->monat, 1};
        },
        [lebt, kontext, plan, bisher](std::optional<Datum> neu) {
            if (!neu || !lebt) return;
            // Only year and month are compared: the sheet always returns day 1, so comparing the
            // day as well could report a change that the user never made.
            if (neu->jahr == bisher.jahr && neu->monat == bisher.monat) return;
            // `verschiebeStart` returns a complete document that replaces the old one, so the
            // values and the start date change together.
            aendere(*plan, kontext, [&](Json& d) { d = verschiebeStart(d, *neu); });
        });
}

void oeffneLaufzeitMenue(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const int jahre = plan->modell().years;
    const bool laenger = jahre < laengsteLaufzeit;
    const bool kuerzer = jahre > kuerzesteLaufzeit;
    // At 4 years only extending is possible, at 14 only shortening. Since the lower limit is below
    // the upper one, at least one direction is always open, and exactly one of the two calls runs
    // here.
    if (!laenger || !kuerzer) {
        if (laenger) verlaengereLaufzeit(seite, kontext, plan);
        if (kuerzer) kuerzeLaufzeit(seite, kontext, plan);
        return;
    }
    auto* dialog = new QDialog(fensterVon(kontext));
    dialog->setObjectName(QStringLiteral("laufzeit_menue"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString::fromStdString(uebersetze("Planungszeitraum")));
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    auto* l = new QVBoxLayout(dialog);
    l->setContentsMargins(8, 16, 8, 12);
    l->setSpacing(2);
    auto* titel = new QLabel(QString::fromStdString(uebersetze("Planungszeitraum")));
    titel->setFont(themaSchrift(18, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    titel->setContentsMargins(16, 0, 16, 8);
    l->addWidget(titel);
    // 0 means closed without a choice, 1 extend, 2 shorten. It is shared because `open()` returns
    // at once and the choice is made later.
    auto wahl = std::make_shared<int>(0);
    const auto eintrag = [&](Symbol symbol, const char* text, const char* schluessel, int wert) {
        ListenZeile::Teile teile;
        teile.symbol = symbol;
        teile.symbolFarbe = farbe::blau;
        teile.titel = ListenZeile::fetterTitel(QString::fromStdString(uebersetze(text)));
        // The choice must be stored before `accept()`, which emits `finished`, where it is read.
        auto* zeile = new ListenZeile(teile, [dialog, wahl, wert] {
            *wahl = wert;
            dialog->accept();
        });
        zeile->setObjectName(QString::fromLatin1(schluessel));
        l->addWidget(zeile);
    };
    eintrag(Symbol::plusKreis, "Laufzeit verlängern", "laufzeit_laenger", 1);
    eintrag(Symbol::minusKreis, "Laufzeit verkürzen", "laufzeit_kuerzer", 2);
    QPointer<QWidget> lebt(seite);
    // The next sheet is opened from `finished`, so the menu is already closed by then. The
    // dialog's result code is ignored, since `wahl` already tells a cancelled menu from a choice.
    QObject::connect(dialog, &QDialog::finished, dialog, [wahl, lebt, kontext, plan](int) {
        if (!lebt || *wahl == 0) return;
        if (*wahl == 1)
            verlaengereLaufzeit(lebt, kontext, plan);
        else
            kuerzeLaufzeit(lebt, kontext, plan);
    });
    dialog->open();
}

QDialog* kuerzeLaufzeit(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const int jahre = plan->modell().years;
    const int startJahr = plan->planStartJahr();
    // Preselects the smallest cut. The plan must be longer than `kuerzesteLaufzeit`, as the menu
    // ensures; otherwise the list below would be empty.
    auto gewaehlt = std::make_shared<int>(jahre - 1);
    // Only for the note in the sheet. The copy itself is made by `dupliziere`, which gets just the
    // words in brackets, so a change to the wording has to be made in both places.
    const std::string kopieName = plan->planName() + " (" + uebersetze("vor Kürzung") + ")";

    BlattInhalt inhalt = [gewaehlt, plan, jahre, startJahr, kopieName](const Kontext& k,
                                                                       std::function<void()>) -> QWidget* {
        auto* auswahl = mitRadNurMitFokus(new QComboBox);
        auswahl->setObjectName(QStringLiteral("laufzeit_kuerzen_jahre"));
        // Longest first: a plan of 7 years offers 6, 5 and 4.
        for (int n = jahre - 1; n >= kuerzesteLaufzeit; --n)
            auswahl->addItem(QString::fromStdString(laufzeitText(startJahr, n)), n);
        auswahl->setCurrentIndex(auswahl->findData(*gewaehlt));
        auto* warnung = new HinweisBox(kuerzungsWarnung(plan->dokument(), startJahr, *gewaehlt), true,
                                       QStringLiteral("laufzeit_kuerzen_warnung"));
        auto* steuernNotiz = kleinerText({}, QColor(), 14);
        // Runs again for each selection, so the warning and the tax note always describe the
        // duration that would be applied.
        auto zeige = [gewaehlt, plan, startJahr, warnung, steuernNotiz] {
            // The label inside the box is found by its object name. If that name changed, the
            // warning would silently keep the text for the first selection.
            if (auto* t = warnung->findChild<QLabel*>(QStringLiteral("hinweis_text")))
                t->setText(QString::fromStdString(kuerzungsWarnung(plan->dokument(), startJahr, *gewaehlt)));
            steuernNotiz->setText(QString::fromStdString(uebersetze(
                "Steuern für das letzte Planjahr {0} (Nachzahlungen bzw. Erstattungen) werden erst im "
                "Folgejahr fällig und liegen dann außerhalb des Plans. Laufende Darlehen stehen mit "
                "ihrer Restschuld in der Schlussbilanz.",
                {std::to_string(startJahr + *gewaehlt - 1)})));
        };
        zeige();
        QObject::connect(auswahl, &QComboBox::currentIndexChanged, auswahl, [gewaehlt, auswahl, zeige](int) {
            *gewaehlt = auswahl->currentData().toInt();
            zeige();
        });
        return untereinander(
            {new FeldMitHilfe(k, mitBezeichnung(uebersetze("Neue Laufzeit"), auswahl),
                              uebersetze("Laufzeit verkürzen"), {"info.8"}),
             warnung, steuernNotiz,
             kleinerText(
                 uebersetze("Vorher legt die App automatisch eine Sicherheitskopie „{0}“ an.", {kopieName}),
                 QColor(), 14)});
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<int>(
        kontext, inhalt, uebersetze("Laufzeit verkürzen"),
        [gewaehlt]() -> std::optional<int> { return *gewaehlt; },
        [lebt, kontext, plan](std::optional<int> n) {
            if (!n || !lebt) return;
            // The order matters: shortening deletes values, so the copy is made first, and if it
            // cannot be saved the function returns before the plan is touched.
            PlanSpeicher& speicher = planSpeicherVon(kontext);
            try {
                speicher.dupliziere(plan->planId(), uebersetze("vor Kürzung"));
            } catch (const PlanDateiFehler&) {
                zeigeMeldung(kontext, uebersetze("Die Sicherheitskopie konnte nicht gespeichert werden. Die "
                                                 "Laufzeit bleibt unverändert."));
                return;
            }
            const int jahre = *n;
            try {
                // If the shortening is refused, its message is shown and the copy made just before
                // remains.
                speicher.aktualisierePlan(plan->planId(), [jahre](Json& d) { kuerzePlanDokument(d, jahre); });
            } catch (const std::exception& fehler) {
                zeigeMeldung(kontext, fehler.what());
                return;
            }
            // Checked again, because the page may have gone during the update.
            if (lebt)
                zeigeMeldung(kontext,
                             uebersetze("Laufzeit auf {0} Jahre verkürzt. Die Sicherheitskopie findest du "
                                        "in der Planübersicht.",
                                        {std::to_string(jahre)}));
        });
}

QDialog* verlaengereLaufzeit(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    const int jahre = plan->modell().years;
    const int startJahr = plan->planStartJahr();
    struct Zustand
    {
        int n = 0;
        // Pairs of area key and input field. The fields belong to the sheet, while this state can
        // outlive them, so they are held as guarded pointers.
        std::vector<std::pair<std::string, QPointer<QLineEdit>>> felder;
    };
    auto z = std::make_shared<Zustand>();
    // Preselects one year more. The plan must be shorter than `laengsteLaufzeit`; with 12 years
    // the list offers 13 and 14.
    z->n = jahre + 1;

    BlattInhalt inhalt = [z, jahre, startJahr](const Kontext& k, std::function<void()>) -> QWidget* {
        auto* auswahl = mitRadNurMitFokus(new QComboBox);
        auswahl->setObjectName(QStringLiteral("laufzeit_jahre"));
        for (int n = jahre + 1; n <= laengsteLaufzeit; ++n)
            auswahl->addItem(QString::fromStdString(laufzeitText(startJahr, n)), n);
        auswahl->setCurrentIndex(auswahl->findData(z->n));
        QObject::connect(auswahl, &QComboBox::currentIndexChanged, auswahl,
                         [z, auswahl](int) { z->n = auswahl->currentData().toInt(); });

        auto* raster = new QWidget;
        auto* gitter = new QGridLayout(raster);
        gitter->setContentsMargins(0, 0, 0, 0);
        gitter->setHorizontalSpacing(12);
        gitter->setVerticalSpacing(10);
        // Keeps fields of an earlier run out of the list should the content be built again.
        z->felder.clear();
        int i = 0;
        for (const auto& [bereich, bezeichnung] : steigerungsBereiche()) {
            // The field starts empty on purpose: empty means the remembered increase applies,
            // which is not the same as an entered 0.
            auto* feld = new ZahlFeld(bezeichnung, uebersetze("% p. a."), {}, true);
            feld->eingabe()->setObjectName(QString::fromStdString("laufzeit_steigerung_" + bereich));
            feld->eingabe()->setPlaceholderText(QString::fromStdString(uebersetze("wie gemerkt")));
            z->felder.emplace_back(bereich, feld->eingabe());
            // Two columns, filled row by row: the third area (i = 2) goes to row 1, column 0, the
            // sixth to row 2, column 1.
            gitter->addWidget(feld, i / 2, i % 2);
            ++i;
        }
        return untereinander(
            {new HinweisBox(uebersetze("Die bisherigen Jahre bleiben unverändert."), false),
             new FeldMitHilfe(k, mitBezeichnung(uebersetze("Neue Laufzeit"), auswahl),
                              uebersetze("Laufzeit verlängern"), {"info.8"}),
             kleinerText(
                 uebersetze("Die neuen Jahre übernehmen die Werte aus Dezember {0}. Optional steigen Preise, "
                            "Beträge und Gehälter je Bereich jährlich; leer bleibt die bei der Position "
                            "gemerkte Steigerung (sonst 0 %).",
                            {std::to_string(startJahr + jahre - 1)}),
                 QColor(), 14),
             raster,
             kleinerText(
                 uebersetze("Persönliche Kosten, Darlehen, Abschreibungen und Steuern laufen automatisch "
                            "weiter."))});
    };
    using Ergebnis = std::pair<int, std::map<std::string, double>>;
    // Unlike the year, the increases are not tracked by signals but read from the fields on
    // applying.
    auto sammle = [z]() -> std::optional<Ergebnis> {
        Ergebnis e{z->n, {}};
        for (const auto& [bereich, feld] : z->felder) {
            if (!feld) continue;
            const QString t = feld->text().trimmed();
            // An empty field gets no entry in the map, so the remembered increase stays in force.
            // An entered 0 does get one, and a 2 is passed on as 0.02.
            if (t.isEmpty()) continue;
            e.second[bereich] = leseEingabezahl(t.toStdString()) / 100.0;
        }
        return e;
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<Ergebnis>(
        kontext, inhalt, uebersetze("Laufzeit verlängern"), sammle,
        [lebt, kontext, plan](std::optional<Ergebnis> e) {
            if (!e || !lebt) return;
            aendere(*plan, kontext, [&](Json& d) { verlaengerePlanDokument(d, e->first, e->second); });
        });
}

} // namespace kwx
