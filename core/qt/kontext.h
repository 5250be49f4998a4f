#pragma once

#include "core/qt/bereiche.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kwx {

// What a screen element knows of the tree above it. The root fills it and hands it down by value;
// every element passes it on to the elements it builds.
struct Kontext
{
    QPointer<PlanSpeicherBereich> planSpeicherBereich;
    QPointer<SprachBereich> sprachBereich;
    // The main window: its message area shows short messages, sheets open over it.
    QPointer<QWidget> fenster;
    // The element whose build uses this context (a BildschirmElement); scopes looked up through
    // the context rebuild it.
    QPointer<QWidget> element;
    // Pushes a page route above the current page (the page closes itself). When empty, pages open
    // as windows of their own.
    std::function<void(QWidget* seite)> zeigeSeite;

    // The same context for another building element.
    Kontext fuer(QWidget* anderes) const
    {
        Kontext k = *this;
        k.element = anderes;
        return k;
    }
};

// The window of the context: the given one, else the building element's.
inline QWidget* fensterVon(const Kontext& kontext)
{
    if (kontext.fenster) return kontext.fenster.data();
    return kontext.element ? kontext.element->window() : nullptr;
}

} // namespace kwx
