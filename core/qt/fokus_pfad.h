#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace kwx {

// Where the keyboard focus sits inside a tree of widgets that is about to be built anew: each
// step down from the root names the child by its key (objectName), class and place among its
// siblings of that key and class. A rebuilt tree of the same shape gives the focus back to the
// control at the same place.
struct FokusPfad
{
    struct Schritt
    {
        QString schluessel;
        const char* klasse = nullptr;
        int index = 0;
    };
    std::vector<Schritt> schritte;
};

// The path of the focus of `wurzel`'s window when it lies below `wurzel` (the window's last focus
// widget, so also while a closing sheet still holds the active focus); empty otherwise.
FokusPfad merkeFokus(const QWidget* wurzel);

// Gives the focus to the control at `pfad` below `wurzel`, when there is such a control that can
// take it; returns whether it did.
bool stelleFokusWieder(QWidget* wurzel, const FokusPfad& pfad);

// The controls below `bereich` that Tab can reach now (shown, enabled, taking Tab focus), in the
// order of the focus chain.
std::vector<QWidget*> tabStopps(QWidget* bereich);

} // namespace kwx
