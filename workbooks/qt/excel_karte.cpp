#include "workbooks/qt/excel_karte.h"

#include "core/diagnose.h"
#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "core/uebersetzung.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/hilfe.h"
#include "shell/karte.h"
#include "shell/symbole.h"
#include "workbooks/excel_export.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace kwx {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QWidget* ueberschriftsZeile(const Kontext& kontext, const std::string& titel, const char* hilfeSchluessel)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(q(titel));
    text->setTextFormat(Qt::PlainText);
    text->setFont(themaSchrift(16, QFont::DemiBold));
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, farbe::dunkelblau);
    text->setPalette(p);
    reihe->addWidget(text, 1);
    reihe->addWidget(new HilfeKnopf(kontext, titel, {hilfeSchluessel}));
    return zeile;
}

QLabel* notiz(const std::string& text)
{
    auto* label = new QLabel(q(text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(themaSchrift(12));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe::grau);
    label->setPalette(p);
    return label;
}

} // namespace

void speichereExcelExport(const TeilenUmgebung& umgebung, const Plan& plan)
{
    std::string bytes;
    try {
        bytes = erstelleExcelExport(plan);
    } catch (const std::exception& e) {
        protokolliere("Excel-Export fehlgeschlagen", e.what());
        if (umgebung.zeigeMeldung)
            umgebung.zeigeMeldung(uebersetze("Die Excel-Datei konnte nicht erstellt werden."));
        return;
    }
    teileOderSpeichere(umgebung, bytes, excelDateiName(plan), uebersetze("Excel-Datei gespeichert."),
                       uebersetze("Excel-Datei speichern"));
}

void excelDateiErstellenAktion(const Kontext& kontext, const PlanPtr& plan)
{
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
    spalte->addWidget(ueberschriftsZeile(k, uebersetze("Excel"), "info.105"));
    auto* knopf = gefuellterKnopf(q(uebersetze("Excel-Datei erstellen")));
    knopf->setObjectName(QStringLiteral("excel_export"));
    knopf->setIcon(symbolIcon(Symbol::tabelle, Qt::white, 22));
    knopf->setIconSize(QSize(22, 22));
    spalte->addWidget(knopf);
    spalte->addWidget(notiz(uebersetze("GuV und Liquiditätsplan je Jahr und je Monat, Darlehen, Steuern und "
                                       "Kennzahlen als Zahlen zum Weiterrechnen (.xlsx).")));
    QObject::connect(knopf, &QPushButton::clicked, knopf, [k, plan] { excelDateiErstellenAktion(k, plan); });
    return karte;
}

} // namespace kwx
