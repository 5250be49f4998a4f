/*
 * Draws the input pages' symbols as vector strokes, so they stay sharp at different sizes and take
 * whatever colour the caller passes. One drawing routine serves two outputs: a widget that paints
 * itself directly, and a QIcon made from pixmaps rendered beforehand.
 */
#include "input/eingabe_symbole.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kwx {

namespace {

// The shapes are laid out on a grid of 24 by 24 units, and the stroke scales with them. In a 48
// pixel wide area e is 2, so the pen is 4 wide and pt(12, 5) lands at (24, 10). Both axes scale by
// the width, so f should be square.
void male(QPainter& p, EingabeSymbol s, const QRectF& f, const QColor& farbe)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double e = f.width() / 24.0;
    QPen stift(farbe, 2.0 * e, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    const auto pt = [&](double x, double y) { return QPointF(f.left() + x * e, f.top() + y * e); };
    switch (s) {
    case EingabeSymbol::plus:
        p.drawLine(pt(12, 5), pt(12, 19));
        p.drawLine(pt(5, 12), pt(19, 12));
        break;
    case EingabeSymbol::stift: {
        QPainterPath w;
        w.moveTo(pt(4, 20));
        w.lineTo(pt(5, 15.5));
        w.lineTo(pt(15.5, 5));
        w.lineTo(pt(19, 8.5));
        w.lineTo(pt(8.5, 19));
        w.closeSubpath();
        p.drawPath(w);
        p.drawLine(pt(13, 7.5), pt(16.5, 11));
        break;
    }
    case EingabeSymbol::notiz:
        p.drawRoundedRect(QRectF(pt(5, 3), pt(19, 21)), 2 * e, 2 * e);
        p.drawLine(pt(8.5, 8), pt(15.5, 8));
        p.drawLine(pt(8.5, 12), pt(15.5, 12));
        p.drawLine(pt(8.5, 16), pt(13, 16));
        break;
    case EingabeSymbol::aufklappen:
        p.drawPolyline(QList<QPointF>{pt(6, 9), pt(12, 15), pt(18, 9)});
        break;
    case EingabeSymbol::zuklappen:
        p.drawPolyline(QList<QPointF>{pt(6, 15), pt(12, 9), pt(18, 15)});
        break;
    case EingabeSymbol::aufteilen:
        p.drawLine(pt(4, 12), pt(10, 12));
        p.drawPolyline(QList<QPointF>{pt(20, 5), pt(14, 5), pt(10, 12), pt(14, 19), pt(20, 19)});
        break;
    case EingabeSymbol::raster:
        p.drawRoundedRect(QRectF(pt(4, 4), pt(20, 20)), 2 * e, 2 * e);
        p.drawLine(pt(4, 9.5), pt(20, 9.5));
        p.drawLine(pt(4, 14.5), pt(20, 14.5));
        p.drawLine(pt(9.5, 4), pt(9.5, 20));
        p.drawLine(pt(14.5, 4), pt(14.5, 20));
        break;
    case EingabeSymbol::weiter:
        p.drawPolyline(QList<QPointF>{pt(9, 6), pt(15, 12), pt(9, 18)});
        break;
    case EingabeSymbol::plusKreis:
        p.drawEllipse(QRectF(pt(3, 3), pt(21, 21)));
        p.drawLine(pt(12, 8), pt(12, 16));
        p.drawLine(pt(8, 12), pt(16, 12));
        break;
    case EingabeSymbol::minusKreis:
        p.drawEllipse(QRectF(pt(3, 3), pt(21, 21)));
        p.drawLine(pt(8, 12), pt(16, 12));
        break;
    case EingabeSymbol::aussen:
        p.drawPolyline(QList<QPointF>{pt(11, 5), pt(5, 5), pt(5, 19), pt(19, 19), pt(19, 13)});
        p.drawLine(pt(11, 13), pt(19, 5));
        p.drawPolyline(QList<QPointF>{pt(14, 5), pt(19, 5), pt(19, 10)});
        break;
    // The two curves mirror each other around x = 12 and meet in the tip at (12, 21); change them
    // together to keep the outline symmetrical.
    case EingabeSymbol::schutz: {
        QPainterPath w;
        w.moveTo(pt(12, 3));
        w.lineTo(pt(19.5, 6));
        w.cubicTo(pt(19.5, 13), pt(17, 18), pt(12, 21));
        w.cubicTo(pt(7, 18), pt(4.5, 13), pt(4.5, 6));
        w.closeSubpath();
        p.drawPath(w);
        p.drawLine(pt(12, 8.5), pt(12, 15.5));
        p.drawLine(pt(8.5, 12), pt(15.5, 12));
        break;
    }
    }
}

QPixmap bild(EingabeSymbol s, const QColor& farbe, int groesse, qreal verhaeltnis)
{
    // A size of 20 at ratio 2.0 gives 40 pixels; the lower bound of 1 avoids a null pixmap, which
    // can't be painted on.
    const int pixel = std::max(1, qRound(groesse * verhaeltnis));
    QPixmap b(pixel, pixel);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    b.fill(Qt::transparent);
    {
        QPainter p(&b);
        male(p, s, QRectF(0, 0, pixel, pixel), farbe);
    }
    // Set only after painting, because male() was given device pixels. Set earlier, the painter
    // would scale by the ratio as well, and at 2.0 the symbol would be twice too large and cut
    // off.
    b.setDevicePixelRatio(verhaeltnis);
    return b;
}

} // namespace

EingabeSymbolAnzeige::EingabeSymbolAnzeige(EingabeSymbol symbol, const QColor& farbe, int groesse,
                                           QWidget* eltern)
    : QWidget(eltern), symbol_(symbol), farbe_(farbe)
{
    setFixedSize(groesse, groesse);
    // Clicks pass through to the widget underneath, so the symbol can sit on a row or button
    // without blocking it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EingabeSymbolAnzeige::setzeSymbol(EingabeSymbol symbol)
{
    symbol_ = symbol;
    update();
}

void EingabeSymbolAnzeige::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    male(p, symbol_, QRectF(rect()), farbe_);
}

QIcon eingabeSymbolIcon(EingabeSymbol symbol, const QColor& farbe, int groesse)
{
    // Holds the symbol at single and double density, and Qt picks the pixmap that suits the
    // screen.
    QIcon icon;
    icon.addPixmap(bild(symbol, farbe, groesse, 1.0));
    icon.addPixmap(bild(symbol, farbe, groesse, 2.0));
    return icon;
}

} // namespace kwx
