/*
 * Paints a blue frame over the focused control while the keyboard was used last. One filter on the
 * whole application notes key and mouse presses, follows the focus through focusChanged and draws
 * after the control's own painting. Its state is a keyboard flag and the current target; a change
 * of either requests a repaint, which shows or clears the frame.
 */
#include "shell/bausteine/fokus_rahmen.h"

#include "shell/bausteine/farben.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace kwx {

namespace {

// A widget without the property yields false here, so a control of another type is framed unless
// it opts out.
bool hatEigenenFokus(const QWidget* w)
{
    // A window holding the focus itself (a sheet without fields) is no control to frame.
    return w->isWindow() || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || w->property("kwxEigenerFokus").toBool();
}

class FokusRahmen : public QObject
{
  public:
    explicit FokusRahmen(QApplication& anwendung) : QObject(&anwendung)
    {
        connect(&anwendung, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* neu) { setzeZiel(neu); });
        // focusChanged reports later changes only; this picks up a focus that is already set.
        setzeZiel(QApplication::focusWidget());
    }

    bool zeigt(const QWidget* w) const { return tastatur_ && ziel_ && ziel_ == w; }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        switch (ereignis->type()) {
        case QEvent::KeyPress:
            if (!tastatur_) {
                tastatur_ = true;
                aktualisiere();
            }
            break;
        case QEvent::MouseButtonPress:
            if (tastatur_) {
                tastatur_ = false;
                aktualisiere();
            }
            break;
        case QEvent::Paint:
            // Calling event() directly does not pass through this application filter again, as
            // sending the event would. Returning true stops the regular delivery, whose second
            // painting would cover the frame.
            if (tastatur_ && ziel_ && objekt == malFlaeche()) {
                // The control paints itself first; the frame goes over it.
                objekt->event(ereignis);
                male();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(objekt, ereignis);
    }

  private:
    QWidget* malFlaeche() const
    {
        if (auto* rolle = qobject_cast<QAbstractScrollArea*>(ziel_.data())) return rolle->viewport();
        return ziel_;
    }
    // Both calls are needed: the first requests a repaint of the old target, which loses its
    // frame, the second one of the new target. update() only schedules, so the painting already
    // sees the new ziel_.
    void setzeZiel(QWidget* neu)
    {
        aktualisiere();
        ziel_ = neu && !hatEigenenFokus(neu) ? neu : nullptr;
        aktualisiere();
    }
    void aktualisiere()
    {
        if (QWidget* w = ziel_ ? malFlaeche() : nullptr) w->update();
    }
    void male()
    {
        QWidget* w = malFlaeche();
        QPainter maler(w);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(QPen(farbe::blau, 2));
        maler.setBrush(Qt::NoBrush);
        const QRectF r = QRectF(w->rect()).adjusted(1, 1, -1, -1);
        // Half the shorter side caps the radius: a control 34 high leaves 32 and keeps 10, one 16
        // high leaves 14 and gets 7.
        const qreal radius = std::min<qreal>(10, std::min(r.width(), r.height()) / 2);
        maler.drawRoundedRect(r, radius, radius);
    }

    bool tastatur_ = false;
    // Turns null when the control is destroyed, so a late event finds no target instead of a
    // dangling one.
    QPointer<QWidget> ziel_;
};

FokusRahmen*& rahmen()
{
    static FokusRahmen* r = nullptr;
    return r;
}

} // namespace

void zeigeTastaturFokus(QApplication& anwendung)
{
    if (rahmen()) return;
    rahmen() = new FokusRahmen(anwendung);
    anwendung.installEventFilter(rahmen());
}

bool zeigtFokusRahmen(const QWidget* w)
{
    return rahmen() && rahmen()->zeigt(w);
}

} // namespace kwx
