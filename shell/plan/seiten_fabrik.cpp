#include "shell/plan/seiten_fabrik.h"

#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/plan/eingaben_seite.h"
#include "shell/plan/ueberblick_seite.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace kwx {

namespace {

std::array<SeitenBauer, allePlanSeiten.size()>& bauer()
{
    // Created at its first use, so a builder can be set even while another source file's statics
    // are being initialised. The slots are indexed by the numeric value of the page, so these
    // values must start at 0 and have no gaps.
    static std::array<SeitenBauer, allePlanSeiten.size()> tabelle;
    return tabelle;
}

QWidget* eigeneSeite(PlanSeite seite, const Kontext& kontext, const PlanPtr& plan,
                     const OeffneSeite& oeffneSeite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
        return new UeberblickSeite(kontext, plan, oeffneSeite);
    case PlanSeite::eingaben:
        return new EingabenUebersicht(kontext, plan, oeffneSeite);
    default:
        return platzhalterSeite(seite);
    }
}

} // namespace

void setzeSeitenBauer(PlanSeite seite, SeitenBauer neu)
{
    bauer()[static_cast<std::size_t>(seite)] = std::move(neu);
}

QWidget* baueSeite(PlanSeite seite, const Kontext& kontext, const PlanPtr& plan,
                   const OeffneSeite& oeffneSeite, SeitenZustandPtr zustand)
{
    if (!zustand) zustand = std::make_shared<SeitenZustand>();
    // A copy: a builder may replace the table while it runs.
    const SeitenBauer b = bauer()[static_cast<std::size_t>(seite)];
    QWidget* w = b ? b(kontext, plan, oeffneSeite, zustand) : nullptr;
    return w ? w : eigeneSeite(seite, kontext, plan, oeffneSeite);
}

QWidget* platzhalterSeite(PlanSeite seite)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("seite_nicht_verfuegbar"));
    auto* spalte = new QVBoxLayout(w);
    spalte->addStretch(1);
    auto* titel = new QLabel(QString::fromStdString(planSeitenLabel(seite)));
    titel->setAlignment(Qt::AlignCenter);
    titel->setFont(themaSchrift(18, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    auto* text = new QLabel(QString::fromStdString(uebersetze("Noch nicht verfügbar")));
    text->setObjectName(QStringLiteral("platzhalter_text"));
    text->setAlignment(Qt::AlignCenter);
    text->setFont(themaSchrift(14));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    spalte->addWidget(titel);
    spalte->addWidget(text);
    spalte->addStretch(1);
    return w;
}

} // namespace kwx
