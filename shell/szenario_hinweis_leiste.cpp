/*
 * Shows a banner while a plan's scenario calculation is on, with a summary and a button to switch
 * it off. The banner does not alter the plan itself: the button hands `schalteWasWaereWennAus` to
 * the plan store, which applies it to the plan with that id. Its texts are read once, in the
 * constructor, so a changed setting or language needs a new banner.
 */
#include "shell/szenario_hinweis_leiste.h"

#include "calc/szenario_rechner.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/symbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx {

// Changes the flag alone and keeps the other scenario settings. A document whose entry is missing
// or not an object stays as it is; no entry is created.
void schalteWasWaereWennAus(Json& dokument)
{
    auto it = dokument.find("szenarioRechner");
    if (it != dokument.end() && it->is_object()) (*it)["aktiv"] = false;
}

SzenarioHinweisLeiste::SzenarioHinweisLeiste(const Kontext& kontext, PlanPtr plan, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan))
{
    setObjectName(QStringLiteral("szenario_hinweis"));
    // Without this attribute a plain QWidget subclass does not paint the background from its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the background from being applied to the child widgets.
    setStyleSheet(QStringLiteral("#szenario_hinweis { background: %1; }").arg(farbe::bernstein.name()));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(16, 8, 8, 8);
    zeile->setSpacing(0);
    zeile->addWidget(new SymbolAnzeige(Symbol::regler, Qt::white, 20), 0, Qt::AlignVCenter);
    zeile->addSpacing(10);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(2);
    auto* titel = new QLabel(QString::fromStdString(uebersetze("Szenariorechnung aktiv")));
    titel->setObjectName(QStringLiteral("szenario_hinweis_titel"));
    titel->setTextFormat(Qt::PlainText);
    titel->setFont(themaSchrift(14, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: white;"));
    spalte->addWidget(titel);
    // A null plan is allowed: the summary is then empty and the button does nothing.
    const std::string zusammenfassung =
        plan_ ? szenarioRechnerText(plan_->wasWaereWennEinstellung()) : std::string();
    auto* text = new QLabel(QString::fromStdString(zusammenfassung));
    text->setObjectName(QStringLiteral("szenario_hinweis_text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(themaSchrift(13));
    text->setStyleSheet(QStringLiteral("color: white;"));
    text->setVisible(!zusammenfassung.empty());
    spalte->addWidget(text);
    // The stretch gives the text column the spare width and keeps the button at the right edge.
    zeile->addLayout(spalte, 1);
    auto* aus = new QPushButton(QString::fromStdString(uebersetze("Ausschalten")));
    aus->setObjectName(QStringLiteral("szenario_ausschalten"));
    aus->setCursor(Qt::PointingHandCursor);
    aus->setStyleSheet(
        QStringLiteral("QPushButton { color: white; font-weight: 700; border: none; background: "
                       "transparent; padding: 6px 10px; min-height: 0px; }"));
    zeile->addWidget(aus, 0, Qt::AlignVCenter);
    connect(aus, &QPushButton::clicked, this, [this] {
        if (!plan_) return;
        // The store's notification rebuilds the plan view, which drops this banner.
        planSpeicherVon(kontext_).aktualisierePlan(plan_->planId(), schalteWasWaereWennAus);
    });
}

} // namespace kwx
