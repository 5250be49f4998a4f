#include "shell/bausteine/dialog_schicht.h"

#include "core/qt/fokus_pfad.h"
#include "shell/bausteine/farben.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace kwx {

namespace {

constexpr int randAbstand = 24; // the least room between the dialog and the window's edge
constexpr int eckRadius = 16;

class DialogSchicht : public QWidget
{
  public:
    DialogSchicht(QDialog* dialog, QWidget* fenster) : QWidget(fenster), dialog_(dialog)
    {
        setObjectName(QStringLiteral("dialog_schicht"));
        setFocusPolicy(Qt::NoFocus);
        dialog->setParent(this, Qt::Widget);
        // The layer keeps the page from input; a modal state of Qt's would apply to windows only.
        dialog->setWindowModality(Qt::NonModal);
        dialog->installEventFilter(this);
        fenster->installEventFilter(this);
        // The page stays enabled, so it keeps its look; the focus may only go to the dialog.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
            if (neu && dialog_ && dialog_->isVisible() && parentWidget() &&
                parentWidget()->isAncestorOf(neu) && !isAncestorOf(neu))
                dialog_->setFocus(Qt::OtherFocusReason);
        });
        ordneAn();
        show();
        raise();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.fillRect(rect(), QColor(0x0B, 0x1B, 0x2B, 110));
        if (!dialog_ || !dialog_->isVisible()) return;
        QPainterPath grund;
        grund.addRoundedRect(QRectF(dialog_->geometry()), eckRadius, eckRadius);
        maler.setPen(QPen(farbe::kartenRand, 1));
        maler.fillPath(grund, Qt::white);
        maler.drawPath(grund);
    }
    // Clicks, drags and the wheel outside the dialog end here, not on the page below.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent*) override {}
    // Tab and Backtab go round the dialog's controls; the window would pass them on to the page.
    bool focusNextPrevChild(bool vor) override
    {
        if (!dialog_) return false;
        const std::vector<QWidget*> stopps = tabStopps(dialog_);
        if (stopps.empty()) return false;
        const auto jetzt = std::find(stopps.begin(), stopps.end(), QApplication::focusWidget());
        std::size_t i = 0;
        if (jetzt != stopps.end()) {
            const auto n = static_cast<std::size_t>(jetzt - stopps.begin());
            i = vor ? (n + 1) % stopps.size() : (n + stopps.size() - 1) % stopps.size();
        } else if (!vor) {
            i = stopps.size() - 1;
        }
        stopps[i]->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        const auto art = ereignis->type();
        if (objekt == parentWidget() && art == QEvent::Resize) ordneAn();
        if (objekt == dialog_ && art == QEvent::LayoutRequest) ordneAn();
        // Hidden by its close, which comes before `finished`: what the answer opens next finds the
        // page free. A hidden window (minimized) hides the dialog only along with it.
        if (objekt == dialog_ && art == QEvent::Hide && dialog_->isHidden()) gibFrei();
        return QWidget::eventFilter(objekt, ereignis);
    }

  private:
    void ordneAn()
    {
        if (!parentWidget()) return;
        setGeometry(parentWidget()->rect());
        if (!dialog_) return;
        const int hoechstBreite = std::max(1, width() - 2 * randAbstand);
        const int breite =
            std::clamp(dialog_->sizeHint().width(), std::min(dialog_->minimumWidth(), hoechstBreite),
                       std::min(dialog_->maximumWidth(), hoechstBreite));
        const int hoehe = std::min(dialog_->hasHeightForWidth() ? dialog_->heightForWidth(breite)
                                                                : dialog_->sizeHint().height(),
                                   std::max(1, height() - 2 * randAbstand));
        dialog_->setGeometry((width() - breite) / 2, (height() - hoehe) / 2, breite, hoehe);
        update();
    }

    void gibFrei()
    {
        if (frei_) return;
        frei_ = true;
        if (parentWidget()) parentWidget()->removeEventFilter(this);
        hide();
        deleteLater(); // with the dialog, which WA_DeleteOnClose may already have asked for
    }

    QPointer<QDialog> dialog_;
    bool frei_ = false;
};

} // namespace

void zeigeInFenster(QDialog* dialog, QWidget* fenster)
{
    if (!dialog) return;
    if (!fenster) {
        dialog->open();
        return;
    }
    new DialogSchicht(dialog, fenster);
    dialog->setResult(0);
    dialog->show();
    // The keys go to the dialog (its focus proxy), the page below holds none any more.
    dialog->setFocus(Qt::OtherFocusReason);
}

} // namespace kwx
