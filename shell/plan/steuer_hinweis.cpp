/*
 * Builds the disclaimer box: a warning symbol on the left and, beside it, a bold title above the
 * longer text.
 */
#include "shell/plan/steuer_hinweis.h"

#include "core/uebersetzung.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/link_text.h"
#include "shell/bausteine/symbole.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kwx {

SteuerHinweis::SteuerHinweis(QWidget* eltern) : Flaeche(farbe::hellbernstein, QColor(), 10, eltern)
{
    setObjectName(QStringLiteral("steuer_hinweis"));
    // A copy of the shared colour, so the 40 percent opacity applies to the border only; symbol
    // and texts keep the full dark orange.
    QColor rand = farbe::dunkelorange;
    rand.setAlphaF(0.4f);
    setzeRand(rand, 1.0);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(12, 12, 12, 12);
    zeile->setSpacing(10);
    auto* symbol = new SymbolAnzeige(Symbol::warnung, farbe::dunkelorange, 20);
    zeile->addWidget(symbol, 0, Qt::AlignTop);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(4);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* titel = new LinkText(steuerHinweisTitel(), TextStil{.farbe = farbe::dunkelorange, .fett = true});
    titel->setObjectName(QStringLiteral("steuer_hinweis_titel"));
    auto* text =
        new LinkText(steuerHinweisText(), TextStil{.farbe = farbe::dunkelorange, .zeilenHoehe = 1.35});
    text->setObjectName(QStringLiteral("steuer_hinweis_text"));
    spalte->addWidget(titel);
    spalte->addWidget(text);
    // Stretch 1 against the symbol's 0 gives the text column the width left over, while the symbol
    // keeps its own size.
    zeile->addLayout(spalte, 1);
}

} // namespace kwx
