/*
 * Draws the icons as vector shapes, so they stay sharp at different sizes. The shapes are defined
 * once on a small grid; `maleSymbol` maps that grid onto a target rectangle, and the pixmap, the
 * icon and the widget all go through it. A change to a shape therefore shows in each of these
 * forms.
 */
#include "shell/symbole.h"

#include <QPainter>
#include <QPainterPath>

namespace kwx {

namespace {

// Coordinates below are on a 24 x 24 grid.
void maleAufRaster(QPainter& m, Symbol symbol, const QColor& farbe)
{
    // The pen width is in grid units too and scales with the icon: 2 units become 4 pixels at a
    // size of 48. Cases that fill shapes switch pen and brush themselves.
    QPen stift(farbe, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m.setPen(stift);
    m.setBrush(Qt::NoBrush);
    // There is no default branch: a value without a case paints nothing, so a new symbol needs its
    // own case here.
    switch (symbol) {
    case Symbol::info: {
        m.drawEllipse(QRectF(3, 3, 18, 18));
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawEllipse(QRectF(10.8, 6.6, 2.4, 2.4));
        m.drawRoundedRect(QRectF(10.9, 10.4, 2.2, 7.4), 1.0, 1.0);
        break;
    }
    case Symbol::mehr: {
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        for (double y : {5.0, 12.0, 19.0})
            m.drawEllipse(QPointF(12, y), 2.0, 2.0);
        break;
    }
    case Symbol::warnung: {
        QPainterPath dreieck;
        dreieck.moveTo(12, 2.5);
        dreieck.lineTo(22.5, 20.5);
        dreieck.lineTo(1.5, 20.5);
        dreieck.closeSubpath();
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawPath(dreieck);
        // The mark is painted white over the filled triangle, whatever `farbe` is, so it must come
        // after it.
        m.setBrush(Qt::white);
        m.drawRoundedRect(QRectF(10.9, 8.2, 2.2, 6.6), 1.0, 1.0);
        m.drawEllipse(QPointF(12, 17.3), 1.3, 1.3);
        break;
    }
    case Symbol::haken: {
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawEllipse(QRectF(2, 2, 20, 20));
        QPen weiss(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m.setPen(weiss);
        m.setBrush(Qt::NoBrush);
        QPainterPath haken;
        haken.moveTo(7.2, 12.4);
        haken.lineTo(10.6, 15.6);
        haken.lineTo(16.8, 8.8);
        m.drawPath(haken);
        break;
    }
    case Symbol::buch: {
        QPainterPath buch;
        buch.moveTo(12, 6);
        buch.cubicTo(9.5, 4.4, 6, 4.2, 3, 5);
        buch.lineTo(3, 19);
        buch.cubicTo(6, 18.2, 9.5, 18.4, 12, 20);
        buch.cubicTo(14.5, 18.4, 18, 18.2, 21, 19);
        buch.lineTo(21, 5);
        buch.cubicTo(18, 4.2, 14.5, 4.4, 12, 6);
        buch.closeSubpath();
        m.drawPath(buch);
        // The spine joins the two points where the left and right pages meet.
        m.drawLine(QPointF(12, 6), QPointF(12, 20));
        break;
    }
    case Symbol::schule: {
        QPainterPath hut;
        hut.moveTo(12, 4);
        hut.lineTo(23, 9.5);
        hut.lineTo(12, 15);
        hut.lineTo(1, 9.5);
        hut.closeSubpath();
        m.setBrush(farbe);
        m.drawPath(hut);
        // The brush is cleared first, because a filled painter path is closed implicitly and the
        // open curve below would become a solid area.
        m.setBrush(Qt::NoBrush);
        QPainterPath kappe;
        kappe.moveTo(6, 12.5);
        kappe.lineTo(6, 17);
        kappe.cubicTo(9, 20.5, 15, 20.5, 18, 17);
        kappe.lineTo(18, 12.5);
        m.drawPath(kappe);
        m.drawLine(QPointF(21.5, 10.5), QPointF(21.5, 16));
        break;
    }
    case Symbol::zurueck: {
        m.drawLine(QPointF(20, 12), QPointF(4.5, 12));
        QPainterPath spitze;
        spitze.moveTo(11, 5);
        spitze.lineTo(4, 12);
        spitze.lineTo(11, 19);
        m.drawPath(spitze);
        break;
    }
    case Symbol::speichern: {
        m.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        QPainterPath pfeil;
        pfeil.moveTo(6.5, 10);
        pfeil.lineTo(12, 15.5);
        pfeil.lineTo(17.5, 10);
        m.drawPath(pfeil);
        QPainterPath schale;
        schale.moveTo(4, 16);
        schale.lineTo(4, 20);
        schale.lineTo(20, 20);
        schale.lineTo(20, 16);
        m.drawPath(schale);
        break;
    }
    case Symbol::tabelle: {
        // A spreadsheet grid: header row and first column set off.
        m.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2.0, 2.0);
        m.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        m.drawLine(QPointF(3.5, 14.5), QPointF(20.5, 14.5));
        m.drawLine(QPointF(9.5, 4.5), QPointF(9.5, 19.5));
        break;
    }
    }
}

} // namespace

// Maps the grid to `feld`: in a field of 48 x 48 at (10, 10) the factor is 2, and the grid point
// (12, 12) lands at (34, 34). Width and height scale separately, so a field that is not square
// distorts the icon. Save and restore keep the caller's pen, brush and transform intact.
void maleSymbol(QPainter& maler, Symbol symbol, const QRectF& feld, const QColor& farbe)
{
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    // Move first, then scale; the other way round the field's offset would be scaled as well.
    maler.translate(feld.topLeft());
    maler.scale(feld.width() / 24.0, feld.height() / 24.0);
    maleAufRaster(maler, symbol, farbe);
    maler.restore();
}

QPixmap symbolBild(Symbol symbol, const QColor& farbe, int groesse, qreal pixelVerhaeltnis)
{
    // A size of 20 at ratio 1.5 gives 30 device pixels. The lower limit of 1 avoids a null pixmap,
    // on which no painter can start.
    const int pixel = std::max(1, qRound(groesse * pixelVerhaeltnis));
    QPixmap bild(pixel, pixel);
    bild.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and returned.
        QPainter maler(&bild);
        maleSymbol(maler, symbol, QRectF(0, 0, pixel, pixel), farbe);
    }
    // Set only after painting: earlier, the painter would count in logical units and the field of
    // `pixel` units would reach beyond the image.
    bild.setDevicePixelRatio(pixelVerhaeltnis);
    return bild;
}

// Holds the image at single and double density, so Qt can pick the fitting one on high-resolution
// screens.
QIcon symbolIcon(Symbol symbol, const QColor& farbe, int groesse)
{
    QIcon icon;
    icon.addPixmap(symbolBild(symbol, farbe, groesse, 1.0));
    icon.addPixmap(symbolBild(symbol, farbe, groesse, 2.0));
    return icon;
}

SymbolAnzeige::SymbolAnzeige(Symbol symbol, const QColor& farbe, int groesse, QWidget* eltern)
    : QWidget(eltern), symbol_(symbol), farbe_(farbe)
{
    setFixedSize(groesse, groesse);
    // Mouse events pass through to the widget beneath, so an icon placed on a clickable area does
    // not swallow clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolAnzeige::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maleSymbol(maler, symbol_, QRectF(rect()), farbe_);
}

} // namespace kwx
