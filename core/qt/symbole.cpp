/*
 * Draws the symbols as vector shapes and turns them into pixmaps, icons and a small widget.
 * maleSymbol maps a 24 x 24 grid onto the target field, sets pen and brush and lets maleAufRaster
 * draw the chosen symbol; every other way to a symbol goes through it, so the shapes are defined
 * in one place. Icons get images for pixel ratios 1 and 2, each with a fainter one for the
 * disabled state.
 */
#include "core/qt/symbole.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kwx {

namespace {

void zeile(QPainter& m, double x1, double y1, double x2, double y2)
{
    m.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// The line stays open: last and first point are not joined. The points of an initializer list lie
// side by side in memory, so begin() can serve as the array that drawPolyline reads.
void linienzug(QPainter& m, std::initializer_list<QPointF> punkte)
{
    m.drawPolyline(punkte.begin(), static_cast<int>(punkte.size()));
}

// Closed outline; filled with the painter's brush when one is set.
void vieleck(QPainter& m, std::initializer_list<QPointF> punkte)
{
    m.drawPolygon(punkte.begin(), static_cast<int>(punkte.size()));
}

// A sheet with its top right corner folded.
void maleBlatt(QPainter& m)
{
    QPainterPath blatt;
    blatt.moveTo(6, 2.5);
    blatt.lineTo(14, 2.5);
    blatt.lineTo(19, 7.5);
    blatt.lineTo(19, 21.5);
    blatt.lineTo(6, 21.5);
    blatt.closeSubpath();
    m.drawPath(blatt);
    // The outline cuts the corner diagonally from (14, 2.5) to (19, 7.5); these two lines complete
    // the triangle of the fold.
    zeile(m, 14, 2.5, 14, 7.5);
    zeile(m, 14, 7.5, 19, 7.5);
}

// Coordinates below are on a 24 x 24 grid; the pen is set, the brush is empty.
void maleAufRaster(QPainter& m, Symbol symbol, const QColor& farbe)
{
    // Shared by the cases that need a path; it starts empty on each call. A case may leave pen,
    // brush or transformation changed, because maleSymbol restores the painter afterwards.
    QPainterPath pfad;
    switch (symbol) {
    case Symbol::info:
        m.drawEllipse(QRectF(3, 3, 18, 18));
        // The ring needs the pen, the letter does not: without an outline the dot and the bar keep
        // exactly the size given, not one unit more on each side.
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawEllipse(QRectF(10.8, 6.6, 2.4, 2.4));
        m.drawRoundedRect(QRectF(10.9, 10.4, 2.2, 7.4), 1.0, 1.0);
        break;
    case Symbol::mehr:
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        for (double y : {5.0, 12.0, 19.0})
            m.drawEllipse(QPointF(12, y), 2.0, 2.0);
        break;
    case Symbol::warnung:
        pfad.moveTo(12, 2.5);
        pfad.lineTo(22.5, 20.5);
        pfad.lineTo(1.5, 20.5);
        pfad.closeSubpath();
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawPath(pfad);
        // The mark is white whatever the colour of the triangle, so it shows only against a colour
        // other than white.
        m.setBrush(Qt::white);
        m.drawRoundedRect(QRectF(10.9, 8.2, 2.2, 6.6), 1.0, 1.0);
        m.drawEllipse(QPointF(12, 17.3), 1.3, 1.3);
        break;
    case Symbol::haken: {
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        m.drawEllipse(QRectF(2, 2, 20, 20));
        // The tick gets a pen of its own, white and a little thicker than the usual 2 units, to
        // stand out on the filled disc.
        m.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m.setBrush(Qt::NoBrush);
        linienzug(m, {{7.2, 12.4}, {10.6, 15.6}, {16.8, 8.8}});
        break;
    }
    case Symbol::zurueck:
        // The shaft stops at 4.5, short of the tip at 4. Its round cap reaches 3.5 and so stays
        // inside the rounded corner of the head, which reaches 3.
        zeile(m, 20, 12, 4.5, 12);
        linienzug(m, {{11, 5}, {4, 12}, {11, 19}});
        break;
    case Symbol::chevronRechts:
        linienzug(m, {{9, 5}, {16, 12}, {9, 19}});
        break;
    case Symbol::rueckgaengig:
    case Symbol::wiederherstellen:
        // Both symbols share one drawing. The shift and the negative scale turn x into 24 - x, so
        // the arrow tip at 5 lands at 19 and points the other way. The shift must come first.
        if (symbol == Symbol::wiederherstellen) {
            m.translate(24, 0);
            m.scale(-1, 1);
        }
        pfad.moveTo(5, 10);
        pfad.lineTo(15, 10);
        // The curve leaves and returns at x = 15 and bulges to about 20.25, not to its control
        // points at 22.
        pfad.cubicTo(22, 10, 22, 20, 15, 20);
        pfad.lineTo(9, 20);
        m.drawPath(pfad);
        zeile(m, 5, 10, 9, 6);
        zeile(m, 5, 10, 9, 14);
        break;
    case Symbol::extern_:
        // The frame stays open at its upper right corner, where the arrow passes out.
        linienzug(m, {{11, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 13}});
        zeile(m, 13, 4, 20, 4);
        zeile(m, 20, 4, 20, 11);
        zeile(m, 20, 4, 10, 14);
        break;
    case Symbol::aufklappen:
        linienzug(m, {{6, 9}, {12, 15}, {18, 9}});
        break;
    case Symbol::zuklappen:
        linienzug(m, {{6, 15}, {12, 9}, {18, 15}});
        break;
    case Symbol::aufteilen:
        zeile(m, 4, 12, 10, 12);
        linienzug(m, {{20, 5}, {14, 5}, {10, 12}, {14, 19}, {20, 19}});
        break;
    case Symbol::notiz:
        m.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        zeile(m, 8.5, 8, 15.5, 8);
        zeile(m, 8.5, 12, 15.5, 12);
        zeile(m, 8.5, 16, 13, 16);
        break;
    case Symbol::raster:
        m.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        zeile(m, 4, 9.5, 20, 9.5);
        zeile(m, 4, 14.5, 20, 14.5);
        zeile(m, 9.5, 4, 9.5, 20);
        zeile(m, 14.5, 4, 14.5, 20);
        break;
    case Symbol::plus:
        zeile(m, 12, 4.8, 12, 19.2);
        zeile(m, 4.8, 12, 19.2, 12);
        break;
    case Symbol::speichern:
        zeile(m, 12, 3.5, 12, 15);
        linienzug(m, {{6.5, 10}, {12, 15.5}, {17.5, 10}});
        linienzug(m, {{4, 16}, {4, 20}, {20, 20}, {20, 16}});
        break;
    case Symbol::teilen:
        // The top edge is left open between 8 and 16 to let the arrow through.
        linienzug(m, {{8, 10}, {5, 10}, {5, 21}, {19, 21}, {19, 10}, {16, 10}});
        zeile(m, 12, 3, 12, 15);
        zeile(m, 12, 3, 8.5, 6.5);
        zeile(m, 12, 3, 15.5, 6.5);
        break;
    case Symbol::drucken:
        linienzug(m, {{7, 9}, {7, 3.5}, {17, 3.5}, {17, 9}});
        m.drawRoundedRect(QRectF(3.5, 9, 17, 8), 2, 2);
        m.drawRect(QRectF(7, 14, 10, 6.5));
        break;
    case Symbol::kopieren:
        m.drawRoundedRect(QRectF(8.5, 7.5, 11.5, 13.5), 2, 2);
        // Of the rear sheet only the left and top edges are drawn. With no brush set, a full
        // outline would show through the front sheet.
        pfad.moveTo(5, 16.5);
        pfad.lineTo(5, 5);
        pfad.quadTo(5, 3, 7, 3);
        pfad.lineTo(15.5, 3);
        m.drawPath(pfad);
        break;
    case Symbol::loeschen:
        zeile(m, 4, 6.5, 20, 6.5);
        linienzug(m, {{9, 6.5}, {9, 3.5}, {15, 3.5}, {15, 6.5}});
        linienzug(m, {{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}});
        zeile(m, 10, 10.5, 10, 16.5);
        zeile(m, 14, 10.5, 14, 16.5);
        break;
    case Symbol::sprache:
        m.drawEllipse(QRectF(3.4, 3.4, 17.2, 17.2));
        // The narrow ellipse has the height and centre of the circle, so the two touch at top and
        // bottom.
        m.drawEllipse(QRectF(8.2, 3.4, 7.6, 17.2));
        zeile(m, 3.4, 12, 20.6, 12);
        break;
    case Symbol::buch:
        pfad.moveTo(12, 6);
        // The two pages mirror each other about x = 12, so matching x values add up to 24, such as
        // 9.5 and 14.5. A change on one side needs its counterpart on the other.
        pfad.cubicTo(9.5, 4.4, 6, 4.2, 3, 5);
        pfad.lineTo(3, 19);
        pfad.cubicTo(6, 18.2, 9.5, 18.4, 12, 20);
        pfad.cubicTo(14.5, 18.4, 18, 18.2, 21, 19);
        pfad.lineTo(21, 5);
        pfad.cubicTo(18, 4.2, 14.5, 4.4, 12, 6);
        pfad.closeSubpath();
        m.drawPath(pfad);
        zeile(m, 12, 6, 12, 20);
        break;
    case Symbol::schule: {
        QPainterPath hut;
        hut.moveTo(12, 4);
        hut.lineTo(23, 9.5);
        hut.lineTo(12, 15);
        hut.lineTo(1, 9.5);
        hut.closeSubpath();
        m.setBrush(farbe);
        m.drawPath(hut);
        // The painter fills open paths too, as if they were closed, so the brush must go before
        // the lower part is drawn as a line.
        m.setBrush(Qt::NoBrush);
        pfad.moveTo(6, 12.5);
        pfad.lineTo(6, 17);
        pfad.cubicTo(9, 20.5, 15, 20.5, 18, 17);
        pfad.lineTo(18, 12.5);
        m.drawPath(pfad);
        zeile(m, 21.5, 10.5, 21.5, 16);
        break;
    }
    case Symbol::pdf: {
        maleBlatt(m);
        QFont schrift = m.font();
        // The font size is in grid units and grows with the field: 6 pixels high in a field of 24,
        // 12 in one of 48. The text box spans the width of the sheet, from 6 to 19.
        schrift.setPixelSize(6);
        schrift.setBold(true);
        m.setFont(schrift);
        m.drawText(QRectF(6, 11, 13, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case Symbol::dokument:
        maleBlatt(m);
        for (double y : {11.0, 14.5, 18.0})
            zeile(m, 9, y, 16, y);
        break;
    case Symbol::datei:
        maleBlatt(m);
        break;
    case Symbol::tabelle:
        m.drawRoundedRect(QRectF(3.4, 4.3, 17.2, 15.4), 1.9, 1.9);
        zeile(m, 3.4, 9.6, 20.6, 9.6);
        zeile(m, 3.4, 14.6, 20.6, 14.6);
        zeile(m, 9.6, 4.3, 9.6, 19.7);
        break;
    case Symbol::hammer:
        // Turn and fill apply to the head alone; the handle and the ground line below use plain
        // grid coordinates again. Turned by 45 degrees about (12, 12), the head's centre (0, -5.5)
        // lands near (8.1, 8.1), to the upper left.
        m.save();
        m.translate(12, 12);
        m.rotate(-45);
        m.setBrush(farbe);
        m.drawRoundedRect(QRectF(-7, -8.5, 14, 6), 1.5, 1.5);
        m.restore();
        zeile(m, 12.5, 10.5, 20, 18);
        zeile(m, 3, 21, 12, 21);
        break;
    case Symbol::dashboard: // four panes
        // Each column runs from 3 to 21 with a gap of 2: heights 10 and 6 on the left, 6 and 10 on
        // the right.
        m.drawRoundedRect(QRectF(3, 3, 8, 10), 1.5, 1.5);
        m.drawRoundedRect(QRectF(13, 3, 8, 6), 1.5, 1.5);
        m.drawRoundedRect(QRectF(3, 15, 8, 6), 1.5, 1.5);
        m.drawRoundedRect(QRectF(13, 11, 8, 10), 1.5, 1.5);
        break;
    case Symbol::stift:
        vieleck(m, {{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}});
        zeile(m, 14, 6, 18, 10);
        break;
    case Symbol::buero:
        m.drawRect(QRectF(5, 3, 14, 18));
        for (int y : {7, 11, 15}) {
            zeile(m, 9, y, 10, y);
            zeile(m, 14, y, 15, y);
        }
        break;
    case Symbol::geldscheine:
        m.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        m.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case Symbol::lagerkiste:
        m.drawRect(QRectF(3, 4, 18, 5));
        m.drawRect(QRectF(4, 9, 16, 11));
        zeile(m, 10, 13, 14, 13);
        break;
    case Symbol::laden:
        zeile(m, 3, 9, 21, 9);
        linienzug(m, {{3, 9}, {5, 4}, {19, 4}, {21, 9}});
        m.drawRect(QRectF(5, 9, 14, 11));
        m.drawRect(QRectF(10, 14, 4, 6));
        break;
    case Symbol::gruppe:
        m.drawEllipse(QPointF(8, 8), 3, 3);
        m.drawEllipse(QPointF(16, 8), 3, 3);
        // Arc angles count in sixteenths of a degree, so 180 * 16 is the upper half. This one runs
        // from (14, 19) over (8, 13) to (2, 19), centred below the head at x = 8.
        m.drawArc(QRectF(2, 13, 12, 12), 0, 180 * 16);
        m.drawArc(QRectF(10, 13, 12, 12), 0, 180 * 16);
        break;
    case Symbol::maschine:
        m.drawRect(QRectF(3, 11, 18, 9));
        m.drawRect(QRectF(6, 5, 5, 6));
        m.drawEllipse(QPointF(15, 15.5), 2.5, 2.5);
        break;
    case Symbol::sparschwein:
        m.drawEllipse(QRectF(4, 7, 15, 11));
        zeile(m, 8, 18, 8, 21);
        zeile(m, 15, 18, 15, 21);
        zeile(m, 10, 10, 13, 10);
        zeile(m, 19, 12, 21, 12);
        break;
    case Symbol::person:
        m.drawEllipse(QPointF(12, 8), 4, 4);
        m.drawArc(QRectF(5, 14, 14, 14), 0, 180 * 16);
        break;
    case Symbol::balkendiagramm:
        zeile(m, 3, 21, 21, 21);
        // Top and height of each bar add up to 21, so all three stand on the base line: 12 + 9, 6
        // + 15 and 9 + 12.
        m.drawRect(QRectF(5, 12, 3, 9));
        m.drawRect(QRectF(10.5, 6, 3, 15));
        m.drawRect(QRectF(16, 9, 3, 12));
        break;
    case Symbol::beleg:
        vieleck(m, {{6, 2}, {18, 2}, {18, 22}, {15, 20}, {12, 22}, {9, 20}, {6, 22}});
        for (int y : {7, 11, 15})
            zeile(m, 9, y, 15, y);
        break;
    case Symbol::bank:
        vieleck(m, {{3, 9}, {12, 3}, {21, 9}});
        for (int x : {6, 10, 14, 18})
            zeile(m, x, 11, x, 18);
        zeile(m, 3, 21, 21, 21);
        break;
    case Symbol::abzweig:
        zeile(m, 12, 22, 12, 12);
        zeile(m, 12, 12, 6, 4);
        zeile(m, 12, 12, 18, 4);
        break;
    case Symbol::checkliste:
        for (int y : {6, 12, 18}) {
            // Each moveTo starts a separate stroke, so the three ticks gather in one path that is
            // drawn once after the loop.
            pfad.moveTo(3, y);
            pfad.lineTo(5, y + 2);
            pfad.lineTo(8, y - 2);
            zeile(m, 11, y, 21, y);
        }
        m.drawPath(pfad);
        break;
    case Symbol::fehler:
        m.drawEllipse(QRectF(3, 3, 18, 18));
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        // The info sign with bar and dot swapped; both signs fill the same height, from 6.6 to
        // 17.8.
        m.drawRoundedRect(QRectF(10.9, 6.6, 2.2, 7.4), 1.0, 1.0);
        m.drawEllipse(QRectF(10.8, 15.4, 2.4, 2.4));
        break;
    case Symbol::hakenKreis:
        m.drawEllipse(QRectF(3, 3, 18, 18));
        linienzug(m, {{8, 12.4}, {10.9, 15.2}, {16.2, 9.2}});
        break;
    case Symbol::regler:
        // Each pair holds the height of a line and the x position of its knob: the first line lies
        // at 6 with its knob at 15. Saving and restoring keeps the fill to the knob.
        for (auto [y, knopf] : {std::pair{6.0, 15.0}, std::pair{12.0, 8.0}, std::pair{18.0, 13.0}}) {
            zeile(m, 3, y, 21, y);
            m.save();
            m.setBrush(farbe);
            m.drawEllipse(QPointF(knopf, y), 2.4, 2.4);
            m.restore();
        }
        break;
    case Symbol::plusKreis:
        m.drawEllipse(QRectF(3, 3, 18, 18));
        zeile(m, 12, 8, 12, 16);
        zeile(m, 8, 12, 16, 12);
        break;
    case Symbol::minusKreis:
        m.drawEllipse(QRectF(3, 3, 18, 18));
        zeile(m, 8, 12, 16, 12);
        break;
    case Symbol::schutz: {
        QPainterPath schild;
        schild.moveTo(12, 3);
        schild.lineTo(19.5, 6);
        schild.cubicTo(19.5, 13, 17, 18, 12, 21);
        schild.cubicTo(7, 18, 4.5, 13, 4.5, 6);
        schild.closeSubpath();
        m.drawPath(schild);
        zeile(m, 12, 8.5, 12, 15.5);
        zeile(m, 8.5, 12, 15.5, 12);
        break;
    }
    case Symbol::rechner:
        m.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        m.drawRect(QRectF(8, 5.5, 8, 4));
        // Without the pen the six keys keep their radius of 1.3; an outline would add one unit all
        // round and nearly close the gaps between them.
        m.setPen(Qt::NoPen);
        m.setBrush(farbe);
        for (double y : {13.0, 17.5})
            for (double x : {8.5, 12.0, 15.5})
                m.drawEllipse(QPointF(x, y), 1.3, 1.3);
        break;
    }
}

// The image at the opacity of a disabled icon; applied to the whole image, so overlapping strokes
// do not add up to a brighter spot.
QPixmap blass(const QPixmap& bild)
{
    QPixmap ergebnis(bild.size());
    ergebnis.fill(Qt::transparent);
    {
        QPainter maler(&ergebnis);
        maler.setOpacity(symbolDeckkraftInaktiv);
        maler.drawPixmap(0, 0, bild);
    }
    ergebnis.setDevicePixelRatio(bild.devicePixelRatio());
    return ergebnis;
}

} // namespace

// Moving comes before scaling, so the offset counts in the caller's units. A field 48 wide gives a
// factor of 2, and the pen of 2 units becomes 4 wide. Width and height scale separately, so a
// field that is not square stretches the symbol.
void maleSymbol(QPainter& maler, Symbol symbol, const QRectF& feld, const QColor& farbe)
{
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.translate(feld.topLeft());
    maler.scale(feld.width() / 24.0, feld.height() / 24.0);
    maler.setPen(QPen(farbe, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    maler.setBrush(Qt::NoBrush);
    maleAufRaster(maler, symbol, farbe);
    maler.restore();
}

QPixmap symbolBild(Symbol symbol, const QColor& farbe, int groesse, qreal pixelVerhaeltnis)
{
    // Size 22 at ratio 2 gives 44 pixels. The lower bound of 1 keeps the image from being empty,
    // since a painter cannot draw on a null pixmap.
    const int pixel = std::max(1, qRound(groesse * pixelVerhaeltnis));
    QPixmap bild(pixel, pixel);
    bild.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is altered and returned.
        QPainter maler(&bild);
        maleSymbol(maler, symbol, QRectF(0, 0, pixel, pixel), farbe);
    }
    // Set only after drawing, which works in real pixels. With the ratio set earlier, the painter
    // would count in logical units and the symbol would come out too large by that ratio.
    bild.setDevicePixelRatio(pixelVerhaeltnis);
    return bild;
}

QIcon symbolIcon(Symbol symbol, const QColor& farbe, int groesse)
{
    QIcon icon;
    for (qreal verhaeltnis : {1.0, 2.0}) {
        const QPixmap bild = symbolBild(symbol, farbe, groesse, verhaeltnis);
        icon.addPixmap(bild, QIcon::Normal);
        icon.addPixmap(blass(bild), QIcon::Disabled);
    }
    return icon;
}

void setzeKnopfSymbol(QAbstractButton* knopf, Symbol symbol, const QColor& farbe, int groesse)
{
    // The glyph sits at the left of a wider transparent image; the rest is the gap.
    QIcon icon;
    for (qreal verhaeltnis : {1.0, 2.0}) {
        // At size 20 and ratio 2 the symbol fills the left 40 pixels of an image 40 pixels high;
        // the extra width is scaled as well, so the gap looks the same at both ratios.
        QPixmap bild(qRound((groesse + knopfSymbolAbstand) * verhaeltnis), qRound(groesse * verhaeltnis));
        bild.fill(Qt::transparent);
        {
            QPainter maler(&bild);
            maleSymbol(maler, symbol, QRectF(0, 0, groesse * verhaeltnis, groesse * verhaeltnis), farbe);
        }
        bild.setDevicePixelRatio(verhaeltnis);
        icon.addPixmap(bild, QIcon::Normal);
        icon.addPixmap(blass(bild), QIcon::Disabled);
    }
    knopf->setIcon(icon);
    // The icon size must include the gap, or the wide image would be shrunk to fit and the symbol
    // with it.
    knopf->setIconSize(QSize(groesse + knopfSymbolAbstand, groesse));
}

// Mouse events pass through to the widget beneath, so a symbol placed on something clickable does
// not block it.
SymbolAnzeige::SymbolAnzeige(Symbol symbol, const QColor& farbe, int groesse, QWidget* eltern)
    : QWidget(eltern), symbol_(symbol), farbe_(farbe)
{
    setFixedSize(groesse, groesse);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolAnzeige::setzeSymbol(Symbol symbol)
{
    symbol_ = symbol;
    // Only asks for a repaint; the new symbol appears when control is back in the event loop.
    update();
}

void SymbolAnzeige::paintEvent(QPaintEvent*)
{
    // Drawn directly at each paint rather than from a stored image, so it stays sharp at whatever
    // pixel ratio the screen has.
    QPainter maler(this);
    maleSymbol(maler, symbol_, QRectF(rect()), farbe_);
}

} // namespace kwx
