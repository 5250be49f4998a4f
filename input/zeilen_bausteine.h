#pragma once

#include "core/qt/symbole.h"
#include "shell/bausteine/seiten_inhalt.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kwx {

// The rows and small texts that the company, investments and personal costs pages share.

// A list row with a bold title, an optional subtitle and a glyph at its end; with `beiTippen` the
// row reacts to taps. Both texts are shown as given.
QWidget* tippZeile(const std::string& titel, const std::string& untertitel, std::optional<Symbol> ende,
                   std::function<void()> beiTippen, const QString& schluessel = QString());

// Small text in grey (or in `farbe`), wrapped, shown as plain text.
QLabel* kleinerText(const std::string& text, const QColor& farbe = QColor(), int groesse = 13);

// The widgets one below the other, `abstand` apart (the input forms' spacing unless given); null
// entries are skipped.
inline QWidget* untereinander(const std::vector<QWidget*>& kinder, int abstand = 14)
{
    return spalteAus(kinder, abstand);
}
// A field label above the control, as the dialogs show it.
QWidget* mitBezeichnung(const std::string& bezeichnung, QWidget* feld);

// The widget with space around it, e.g. a switch row inside a card.
QWidget* imRand(QWidget* inhalt, const QMargins& rand);

// Two widgets side by side in equal widths.
QWidget* nebeneinander(QWidget* links, QWidget* rechts);

} // namespace kwx
