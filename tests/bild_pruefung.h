// What a screenshot must show, checked on the widgets the picture is taken of.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <cstdlib>

namespace kwx::test {

// Whether `w` is shown inside `wurzel`, not empty, and cut off by none of its parents up to `wurzel`.
inline bool ganzSichtbar(const QWidget* wurzel, const QWidget* w)
{
    if (!w || !w->isVisibleTo(wurzel) || w->width() <= 0 || w->height() <= 0) return false;
    QRect r = w->rect();
    for (const QWidget* p = w; p != wurzel; p = p->parentWidget()) {
        if (!p->parentWidget()) return false; // not below `wurzel`
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r)) return false;
    }
    return true;
}

// Whether `text` fits on one line across `w` in its font, so it is not cut off.
inline bool textPasst(const QWidget* w, const QString& text)
{
    return w && w->fontMetrics().horizontalAdvance(text) <= w->width();
}

// The visible push buttons below `wurzel` that are cut off or whose text does not fit, by text. A
// button that a scroll area's viewport hides in part or whole can be scrolled to, so it counts
// only when the rest of its way up cuts it.
inline QStringList abgeschnitteneKnoepfe(const QWidget* wurzel)
{
    auto abgeschnitten = [wurzel](const QPushButton* k) {
        QRect r = k->rect();
        for (const QWidget* p = k; p != wurzel; p = p->parentWidget()) {
            const QWidget* eltern = p->parentWidget();
            if (!eltern) return true;
            r.translate(p->pos());
            const auto* rolle = qobject_cast<const QAbstractScrollArea*>(eltern->parentWidget());
            if (rolle && rolle->viewport() == eltern) {
                r = r.intersected(eltern->rect());
                if (r.isEmpty()) return false;
            } else if (!eltern->rect().contains(r)) {
                return true;
            }
        }
        return false;
    };
    QStringList namen;
    for (const QPushButton* k : wurzel->findChildren<QPushButton*>())
        if (k->isVisibleTo(wurzel) && (abgeschnitten(k) || !textPasst(k, k->text())))
            namen << (k->text().isEmpty() ? k->objectName() : k->text());
    return namen;
}

// Where `w` lies in `wurzel`'s coordinates.
inline QRect rechteckIn(const QWidget* wurzel, const QWidget* w)
{
    return QRect(w->mapTo(wurzel, QPoint(0, 0)), w->size());
}

// How many pixels of `bild` within `bereich` are within `toleranz` of `farbe` in every channel.
inline int pixelInFarbe(const QImage& bild, const QRect& bereich, const QColor& farbe, int toleranz = 12)
{
    int n = 0;
    const QRect r = bereich.intersected(bild.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) <= toleranz &&
                std::abs(c.green() - farbe.green()) <= toleranz &&
                std::abs(c.blue() - farbe.blue()) <= toleranz)
                ++n;
        }
    return n;
}

} // namespace kwx::test
