/*
 * Records the focused widget as a path of child steps, finds the widget at that path in a rebuilt
 * tree, and lists the Tab stops of an area. merkeFokus has to run while the old tree still stands,
 * stelleFokusWieder once the new one is complete. Both count siblings with passt, so an index
 * means the same on both sides.
 */
#include "core/qt/fokus_pfad.h"

#include <QWidget>

#include <cstring>

namespace kwx {

namespace {

// The class must be exactly the same; a subclass does not match. The widget test also makes the
// cast in stelleFokusWieder valid.
bool passt(const QObject* kind, const FokusPfad::Schritt& s)
{
    return kind->isWidgetType() && kind->objectName() == s.schluessel &&
           std::strcmp(kind->metaObject()->className(), s.klasse) == 0;
}

} // namespace

FokusPfad merkeFokus(const QWidget* wurzel)
{
    FokusPfad pfad;
    if (!wurzel) return pfad;
    const QWidget* fokus = wurzel->window()->focusWidget();
    if (!fokus || fokus == wurzel || !wurzel->isAncestorOf(fokus)) return pfad;
    for (const QWidget* w = fokus; w && w != wurzel; w = w->parentWidget()) {
        FokusPfad::Schritt s{w->objectName(), w->metaObject()->className(), 0};
        // Counts the matching siblings before this one: the third of three alike gets index 2.
        for (const QObject* geschwister : w->parentWidget()->children()) {
            if (geschwister == w) break;
            if (passt(geschwister, s)) ++s.index;
        }
        pfad.schritte.insert(pfad.schritte.begin(), s);
    }
    return pfad;
}

bool stelleFokusWieder(QWidget* wurzel, const FokusPfad& pfad)
{
    if (!wurzel || pfad.schritte.empty()) return false;
    QWidget* w = wurzel;
    for (const FokusPfad::Schritt& s : pfad.schritte) {
        QWidget* naechstes = nullptr;
        int index = 0;
        // The counter moves only on a match, so index 2 passes over two matches and takes the
        // third.
        for (QObject* kind : w->children())
            if (passt(kind, s) && index++ == s.index) {
                naechstes = static_cast<QWidget*>(kind);
                break;
            }
        if (!naechstes) return false;
        w = naechstes;
    }
    if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

std::vector<QWidget*> tabStopps(QWidget* bereich)
{
    std::vector<QWidget*> stopps;
    if (!bereich) return stopps;
    // The focus chain is a ring, so coming back to the area ends the walk.
    for (QWidget* w = bereich->nextInFocusChain(); w && w != bereich; w = w->nextInFocusChain())
        if (bereich->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(bereich) &&
            w->isEnabled())
            stopps.push_back(w);
    return stopps;
}

} // namespace kwx
