#include "shell/bausteine/rad_seitwaerts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace kwx {

namespace {

class SeitwaertsRad : public QObject
{
  public:
    SeitwaertsRad(QAbstractScrollArea* flaeche, QScrollBar* leiste)
        : QObject(flaeche), flaeche_(flaeche), leiste_(leiste)
    {
    }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() != QEvent::Wheel) return QObject::eventFilter(objekt, ereignis);
        auto* rad = static_cast<QWheelEvent*>(ereignis);
        const QPoint d = rad->angleDelta();
        if (std::abs(d.x()) > std::abs(d.y())) return false; // a sideways wheel: the area's own
        if (rad->modifiers() & Qt::ShiftModifier) {
            QScrollBar* leiste = leiste_ ? leiste_.data() : flaeche_->horizontalScrollBar();
            leiste->setValue(leiste->value() -
                             d.y() * leiste->singleStep() * QApplication::wheelScrollLines() / 120);
            rad->accept();
            return true;
        }
        // Not taken here: the event goes on to the page around the area.
        rad->ignore();
        return true;
    }

  private:
    QAbstractScrollArea* flaeche_;
    QPointer<QScrollBar> leiste_;
};

} // namespace

void radSeitwaerts(QAbstractScrollArea* flaeche, QScrollBar* leiste)
{
    if (!flaeche) return;
    // Over the content and over the scroll bars: a horizontal bar takes a vertical wheel as well.
    auto* filter = new SeitwaertsRad(flaeche, leiste);
    flaeche->viewport()->installEventFilter(filter);
    flaeche->horizontalScrollBar()->installEventFilter(filter);
    if (leiste) leiste->installEventFilter(filter);
}

} // namespace kwx
