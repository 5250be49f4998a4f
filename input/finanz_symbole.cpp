/*
 * Draws a small set of line glyphs, either directly in a widget or into pixmaps for a QIcon. Both
 * routes end in the same drawing function, which scales a 24-unit grid to the target square.
 */
#include "input/finanz_symbole.h"

#include <QPainter>
#include <QPixmap>

namespace kwx {

namespace {

void male(QPainter& p, FinanzSymbol s, const QRectF& f, const QColor& farbe)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Size of one grid unit: a square 48 pixels wide gives e = 2, so pt(5, 2.5) lies 10 right of
    // and 5 below its corner and the pen is 4 wide. Only the width counts, so the rectangle has to
    // be square.
    const double e = f.width() / 24.0;
    p.setPen(QPen(farbe, 2.0 * e, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const auto pt = [&](double x, double y) { return QPointF(f.left() + x * e, f.top() + y * e); };
    switch (s) {
    case FinanzSymbol::rechner:
        p.drawRoundedRect(QRectF(pt(5, 2.5), pt(19, 21.5)), 2 * e, 2 * e);
        p.drawRect(QRectF(pt(8, 5.5), pt(16, 9.5)));
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        for (double y : {13.0, 17.5})
            for (double x : {8.5, 12.0, 15.5})
                p.drawEllipse(pt(x, y), 1.3 * e, 1.3 * e);
        break;
    case FinanzSymbol::pfeilRechts:
        p.drawPolyline(QList<QPointF>{pt(9, 5), pt(16, 12), pt(9, 19)});
        break;
    case FinanzSymbol::loeschen:
        p.drawLine(pt(4, 6.5), pt(20, 6.5));
        p.drawPolyline(QList<QPointF>{pt(9, 6.5), pt(9.5, 3.5), pt(14.5, 3.5), pt(15, 6.5)});
        p.drawPolyline(QList<QPointF>{pt(6, 6.5), pt(7, 20.5), pt(17, 20.5), pt(18, 6.5)});
        p.drawLine(pt(10.2, 10), pt(10.2, 17));
        p.drawLine(pt(13.8, 10), pt(13.8, 17));
        break;
    }
}

} // namespace

FinanzSymbolAnzeige::FinanzSymbolAnzeige(FinanzSymbol symbol, const QColor& farbe, int groesse,
                                         QWidget* eltern)
    : QWidget(eltern), symbol_(symbol), farbe_(farbe)
{
    setFixedSize(groesse, groesse);
    // Lets a tap on the glyph reach the widget below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FinanzSymbolAnzeige::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    male(p, symbol_, QRectF(rect()), farbe_);
}

QIcon finanzSymbolIcon(FinanzSymbol symbol, const QColor& farbe, int groesse)
{
    QIcon icon;
    // One pixmap per density: groesse 20 gives 20 and 40 pixels.
    for (qreal verhaeltnis : {1.0, 2.0}) {
        const int pixel = qRound(groesse * verhaeltnis);
        QPixmap b(pixel, pixel);
        b.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is altered and added to the icon.
            QPainter p(&b);
            male(p, symbol, QRectF(0, 0, pixel, pixel), farbe);
        }
        // Set after painting, because the drawing above uses raw pixel coordinates.
        b.setDevicePixelRatio(verhaeltnis);
        icon.addPixmap(b);
    }
    return icon;
}

} // namespace kwx
