/*
 * Builds the card that offers the check workbook and connects its button to the export. A click
 * passes the card itself as the page widget to the action, which wraps it and a message callback
 * into the environment that speicherePruefmappe works with.
 */
#include "checkbook/qt/pruefmappen_karte.h"

#include "checkbook/pruefmappe_speichern.h"
#include "core/qt/meldung.h"
#include "core/qt/teilen_dialog.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/karte.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx::pruef {

void pruefmappeErstellenAktion(QWidget* seite, const Kontext& kontext, const Plan& plan)
{
    // The callback holds its own copy of the context, so it does not depend on the caller's
    // reference staying alive.
    const Kontext k = kontext;
    speicherePruefmappe(teilenUmgebungFuer(seite, [k](const std::string& text) { zeigeMeldung(k, text); }),
                        plan);
}

QWidget* pruefmappenKarte(const Kontext& kontext, PlanPtr plan, QWidget* eltern)
{
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);

    auto* titel = new QLabel(QStringLiteral("Prüfung"));
    titel->setObjectName(QStringLiteral("pruefmappe_titel"));
    titel->setFont(themaSchrift(16, QFont::DemiBold));
    // A label hands out its palette read-only, so a copy is changed and set again.
    QPalette farben = titel->palette();
    farben.setColor(QPalette::WindowText, farbe::dunkelblau);
    titel->setPalette(farben);
    spalte->addWidget(titel);

    QPushButton* knopf = umrandeterKnopf(QStringLiteral("Prüfmappe (Excel)"));
    knopf->setObjectName(QStringLiteral("pruefmappe_export"));
    // Maximum keeps the button from growing beyond its preferred width in the wide card.
    knopf->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    spalte->addWidget(knopf, 0, Qt::AlignLeft);

    auto* hinweis =
        new QLabel(QStringLiteral("Rechnet den Plan mit sichtbaren Excel-Formeln nach (Rechenlogik 3.4.6) "
                                  "und vergleicht Monat für Monat mit "
                                  "der App: GuV, Steuern, Umsatzsteuer, Liquidität und Kontostand."));
    hinweis->setObjectName(QStringLiteral("pruefmappe_hinweis"));
    hinweis->setTextFormat(Qt::PlainText);
    hinweis->setWordWrap(true);
    hinweis->setFont(themaSchrift(12));
    QPalette grau = hinweis->palette();
    grau.setColor(QPalette::WindowText, farbe::grau);
    hinweis->setPalette(grau);
    spalte->addWidget(hinweis);

    auto* karte = new Karte(inhalt, nullptr, QMargins(16, 16, 16, 16), eltern);
    karte->setObjectName(QStringLiteral("pruefmappe_karte"));
    // The click comes long after this function has returned, so context and plan are captured by
    // value. With the card as receiver, Qt drops the connection when the card is destroyed.
    QObject::connect(knopf, &QPushButton::clicked, karte, [karte, kontext, plan] {
        // Without a plan the button stays visible but does nothing.
        if (plan) pruefmappeErstellenAktion(karte, kontext, *plan);
    });
    return karte;
}

} // namespace kwx::pruef
