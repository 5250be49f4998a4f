/*
 * Draws a rounded, filled surface in two layers: the widget fills its shape beneath its children,
 * and an overlay child of the same size paints corners, veil and border above them. The overlay
 * reads colours, radius and widths from the surface, so a change to the border or the veil must
 * also repaint it. Resize and child events keep it the same size as the surface and on top.
 */
#include "shell/bausteine/flaeche.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace kwx {

// Paints, above all children, the corners outside the rounded outline in the colour behind the
// surface and the border itself.
class FlaechenRand : public QWidget
{
  public:
    explicit FlaechenRand(Flaeche* flaeche) : QWidget(flaeche), flaeche_(flaeche)
    {
        // The overlay covers the whole surface, so without this it would take the clicks meant for
        // the children below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        const QRectF aussen(rect());
        // A pen paints half its width on either side of the path. With a width of 2 the path moves
        // in by 1 and the stroke fills the outer 2 pixels instead of being cut off at the edge.
        const double halb = flaeche_->randBreite_ / 2.0;
        QPainterPath innen;
        innen.addRoundedRect(aussen.adjusted(halb, halb, -halb, -halb), flaeche_->radius_, flaeche_->radius_);
        QPainterPath ecken;
        ecken.addRect(aussen);
        ecken = ecken.subtracted(innen);
        // Covers the square corners of children that reach past the rounding.
        maler.fillPath(ecken, farbeDahinter());
        if (flaeche_->schleier_ > 0) maler.fillPath(innen, QColor(0x17, 0x40, 0x6D, flaeche_->schleier_));
        if (flaeche_->rand_.alpha() > 0 && flaeche_->randBreite_ > 0) {
            maler.setPen(QPen(flaeche_->rand_, flaeche_->randBreite_));
            maler.setBrush(Qt::NoBrush);
            maler.drawPath(innen);
        }
    }

  private:
    // The colour that shows around the surface: the nearest surface or filled widget above it.
    QColor farbeDahinter() const
    {
        for (const QWidget* w = flaeche_->parentWidget(); w; w = w->parentWidget()) {
            if (const auto* f = dynamic_cast<const Flaeche*>(w)) return f->fuellung_;
            if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
        }
        return palette().color(QPalette::Window);
    }

    Flaeche* flaeche_;
};

Flaeche::Flaeche(QColor fuellung, QColor rand, double radius, QWidget* eltern)
    : QWidget(eltern), fuellung_(fuellung), rand_(rand), radius_(radius)
{
    ueberlagerung_ = new FlaechenRand(this);
    ueberlagerung_->raise();
}

void Flaeche::setzeRand(const QColor& rand, double breite)
{
    rand_ = rand;
    randBreite_ = breite;
    update();
    ueberlagerung_->update();
}

void Flaeche::setzeSchleier(int alpha)
{
    schleier_ = alpha;
    ueberlagerung_->update();
}

void Flaeche::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    const double halb = randBreite_ / 2.0;
    pfad.addRoundedRect(QRectF(rect()).adjusted(halb, halb, -halb, -halb), radius_, radius_);
    maler.fillPath(pfad, fuellung_);
}

void Flaeche::resizeEvent(QResizeEvent* ereignis)
{
    ueberlagerung_->setGeometry(rect());
    ueberlagerung_->raise();
    QWidget::resizeEvent(ereignis);
}

// The overlay's own creation arrives here before its pointer is assigned. Raising waits for the
// event loop, and the timer is dropped if the overlay is destroyed first.
void Flaeche::childEvent(QChildEvent* ereignis)
{
    // A child added later must not cover the border.
    if (ereignis->added() && ueberlagerung_ && ereignis->child() != ueberlagerung_)
        QTimer::singleShot(0, ueberlagerung_, [u = ueberlagerung_] { u->raise(); });
    QWidget::childEvent(ereignis);
}

} // namespace kwx
