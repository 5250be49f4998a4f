#pragma once

#include <QIcon>
#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace kwx {

// The parts of a page's title bar, for pages that add buttons of their own.
struct TitelLeiste
{
    QWidget* leiste = nullptr;
    QHBoxLayout* kopf = nullptr;
    QToolButton* zurueck = nullptr; // closes the page
    QLabel* titel = nullptr;
};

// Lays out `seite` as a page route: the 56-pixel title bar with the back button and the title,
// then `inhalt` filling the rest. Element keys default to "seite_zurueck" and "seite_titel".
TitelLeiste setzeTitelRahmen(QWidget* seite, const QString& titel, QWidget* inhalt, const QIcon& zurueckSymbol,
                             const QString& zurueckHinweis);

// A round 40-pixel button of the title bar.
QToolButton* titelLeistenKnopf(const QIcon& symbol, const QString& hinweis, const QString& schluessel);

} // namespace kwx
