/*
 * Builds the Excel card and carries a click on its button through to a saved workbook. The click
 * runs the action, which turns the card's context into a sharing environment and passes it on with
 * the plan; the shared save routine then builds the bytes and offers them.
 */
#include "workbooks/qt/excel_karte.h"

#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/symbole.h"
#include "workbooks/excel_export.h"
#include "workbooks/qt/karten_teile.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void speichereExcelExport(const TeilenUmgebung& umgebung, const Plan& plan)
{
    // The lambda may hold the plan by reference because it is called before this call returns.
    speichereExcelDatei(
        umgebung, [&plan] { return erstelleExcelExport(plan); }, excelDateiName(plan),
        "Excel-Export fehlgeschlagen");
}

void excelDateiErstellenAktion(const Kontext& kontext, const PlanPtr& plan)
{
    // Without a plan a click does nothing; the dereference below relies on this check.
    if (!plan) return;
    speichereExcelExport(
        teilenUmgebungFuer(kontext.element,
                           [kontext](const std::string& text) { zeigeMeldung(kontext, text); }),
        *plan);
}

QWidget* baueExcelKarte(const Kontext& kontext, const PlanPtr& plan)
{
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto* karte = new Karte(inhalt);
    karte->setObjectName(QStringLiteral("excel_karte"));
    const Kontext k = kontext.fuer(karte);
    spalte->addWidget(kartenUeberschrift(k, uebersetze("Excel"), "info.105"));
    auto* knopf = gefuellterKnopf(q(uebersetze("Excel-Datei erstellen")));
    knopf->setObjectName(QStringLiteral("excel_export"));
    knopf->setIcon(symbolIcon(Symbol::tabelle, Qt::white, 22));
    knopf->setIconSize(QSize(22, 22));
    spalte->addWidget(knopf);
    spalte->addWidget(
        kartenNotiz(uebersetze("GuV und Liquiditätsplan je Jahr und je Monat, Darlehen, Steuern und "
                               "Kennzahlen als Zahlen zum Weiterrechnen (.xlsx).")));
    // Context and plan pointer are captured by value, since the reference parameters may be gone
    // by the time of a click. With the button as receiver, the connection ends when it is
    // destroyed.
    QObject::connect(knopf, &QPushButton::clicked, knopf, [k, plan] { excelDateiErstellenAktion(k, plan); });
    return karte;
}

} // namespace kwx
