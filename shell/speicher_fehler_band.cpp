/*
 * Shows a warning band while the plan store holds a save failure and takes no room otherwise. Each
 * build asks the store anew and sets the visibility of the outer element to match, then returns
 * either the finished band or null.
 */
#include "shell/speicher_fehler_band.h"

#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/symbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kwx {

SpeicherFehlerBand::SpeicherFehlerBand(const Kontext& kontext, QWidget* eltern)
    : BildschirmElement(kontext, eltern)
{
    setObjectName(QStringLiteral("speicherfehler_band_rahmen"));
    neuAufbauen();
}

QWidget* SpeicherFehlerBand::baue()
{
    // Visibility and content follow from this one reading, so they cannot disagree within a build.
    // After hide() the element stays away even when its parent is shown, so a later failure needs
    // the explicit show().
    const bool fehler = planSpeicherVon(kontext()).speicherFehler().has_value();
    // Never show() a widget without a parent: it would become a window of its own.
    if (!fehler)
        hide();
    else if (isHidden() && parentWidget())
        show();
    if (!fehler) return nullptr;
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("speicherfehler_band"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The rule names the band's id so that the background and the bottom line stay off the labels
    // inside, which would inherit a rule without a selector.
    band->setStyleSheet(
        QStringLiteral("#speicherfehler_band { background: %1; border-bottom: 1px solid #F3C1BE; }")
            .arg(farbe::hellrot.name()));
    auto* zeile = new QHBoxLayout(band);
    zeile->setContentsMargins(20, 12, 20, 12);
    zeile->setSpacing(12);
    zeile->addWidget(new SymbolAnzeige(Symbol::warnung, farbe::dunkelrot, 22), 0, Qt::AlignTop);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(2);
    auto* titel = new QLabel(QString::fromStdString(uebersetze("Nicht gespeichert")));
    titel->setFont(themaSchrift(15, QFont::Bold));
    titel->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelrot.name()));
    auto* text = new QLabel(QString::fromStdString(uebersetze(
        "Der Plan konnte auf diesem Computer nicht gespeichert werden, zum Beispiel weil der "
        "Speicherplatz voll ist. Ungesicherte Änderungen gehen beim Schließen des Programms verloren. "
        "Bitte sichere den Plan jetzt als Datei.")));
    text->setWordWrap(true);
    text->setFont(themaSchrift(14));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelrot.name()));
    spalte->addWidget(titel);
    spalte->addWidget(text);
    // The labels were created without a parent; joining the band's layout makes them its children.
    zeile->addLayout(spalte, 1);
    return band;
}

} // namespace kwx
