#include "shell/bausteine/unten_blatt.h"

#include "core/qt/fokus_pfad.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kwx {

namespace {
constexpr int eckRadius = 24;
constexpr int zugSchwelle = 60; // pixels dragged down that close the sheet
constexpr char ersterFokus[] = "kwx_erster_fokus";
} // namespace

void UntenBlatt::nimmtErstenFokus(QWidget* steuerelement)
{
    if (steuerelement) steuerelement->setProperty(ersterFokus, true);
}

UntenBlatt::UntenBlatt(QWidget* fenster, double hoechstAnteil, int untenAbstand)
    : QDialog(fenster ? fenster->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      fenster_(fenster ? fenster->window() : nullptr), hoechstAnteil_(hoechstAnteil)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFocusPolicy(Qt::ClickFocus);

    rolle_ = new QScrollArea(this);
    rolle_->setWidgetResizable(true);
    rolle_->setFrameShape(QFrame::NoFrame);
    rolle_->setFocusPolicy(Qt::NoFocus); // its fields are the stops, not the area around them
    rolle_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolle_->viewport()->setAutoFillBackground(false);
    inhalt_ = new QWidget;
    inhalt_->setObjectName(QStringLiteral("blatt_inhalt"));
    inhalt_->setAttribute(Qt::WA_TranslucentBackground);
    spalte_ = new QVBoxLayout(inhalt_);
    spalte_->setContentsMargins(20, 0, 20, untenAbstand);
    spalte_->setSpacing(0);
    // Below a content that shrank while shown the room stays empty instead of spreading it out.
    spalte_->setAlignment(Qt::AlignTop);
    rolle_->setWidget(inhalt_);
    inhalt_->installEventFilter(this);
    if (fenster_) fenster_->installEventFilter(this);
}

void UntenBlatt::ordneAn()
{
    if (fenster_) {
        const QRect ziel(fenster_->mapToGlobal(QPoint(0, 0)), fenster_->size());
        if (geometry() != ziel) setGeometry(ziel); // resizeEvent arranges again
    }
    const int breite = std::min(hoechstBreite, width());
    int oben = 0;
    if (oben_ && oben_->second == height()) {
        // Shown: the top edge stays where it is while the content grows or shrinks, so the field
        // being typed into does not move under the pointer; more content scrolls inside.
        oben = oben_->first;
    } else {
        const int hoechstHoehe = std::max(griffHoehe + 40, static_cast<int>(height() * hoechstAnteil_));
        const int bedarf = griffHoehe + (spalte_->hasHeightForWidth() ? spalte_->totalHeightForWidth(breite)
                                                                      : inhalt_->sizeHint().height());
        oben = height() - std::min(hoechstHoehe, std::max(bedarf, griffHoehe + 40));
        if (gezeigt_) oben_ = std::pair(oben, height());
    }
    blatt_ = QRect((width() - breite) / 2, oben, breite, height() - oben);
    rolle_->setGeometry(blatt_.adjusted(0, griffHoehe, 0, 0));
    update();
}

void UntenBlatt::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.fillRect(rect(), QColor(0x0B, 0x1B, 0x2B, 110));
    QPainterPath blatt;
    const QRectF f(blatt_);
    blatt.addRoundedRect(f.adjusted(0, 0, 0, eckRadius), eckRadius, eckRadius);
    maler.setClipRect(f);
    maler.fillPath(blatt, Qt::white);
    maler.setClipping(false);
    // Drag handle: 32 x 4, centred in the top strip.
    maler.setPen(Qt::NoPen);
    maler.setBrush(QColor(0x9A, 0xA9, 0xB5));
    maler.drawRoundedRect(QRectF(f.center().x() - 16, f.top() + 16, 32, 4), 2, 2);
}

void UntenBlatt::mousePressEvent(QMouseEvent* ereignis)
{
    const QPoint p = ereignis->position().toPoint();
    if (!blatt_.contains(p)) {
        reject();
        return;
    }
    if (p.y() < blatt_.top() + griffHoehe) zugStart_ = p.y();
    QDialog::mousePressEvent(ereignis);
}

void UntenBlatt::mouseMoveEvent(QMouseEvent* ereignis)
{
    if (zugStart_ >= 0 && ereignis->position().y() - zugStart_ > zugSchwelle) {
        zugStart_ = -1;
        reject();
        return;
    }
    QDialog::mouseMoveEvent(ereignis);
}

void UntenBlatt::mouseReleaseEvent(QMouseEvent* ereignis)
{
    zugStart_ = -1;
    QDialog::mouseReleaseEvent(ereignis);
}

void UntenBlatt::done(int ergebnis)
{
    QDialog::done(ergebnis);
    // The keys go back to the window the sheet came from, to the control that opened it.
    if (fenster_) fenster_->activateWindow();
}

void UntenBlatt::resizeEvent(QResizeEvent* ereignis)
{
    QDialog::resizeEvent(ereignis);
    ordneAn();
}

void UntenBlatt::showEvent(QShowEvent* ereignis)
{
    gezeigt_ = true;
    oben_.reset();
    ordneAn();
    QDialog::showEvent(ereignis);
    // The keys go to the sheet: the control it names, else its first control, takes the focus,
    // and a sheet without one (the help sheet) takes it itself, so Escape closes it.
    activateWindow();
    QPointer<UntenBlatt> selbst(this);
    QTimer::singleShot(0, this, [selbst] {
        if (!selbst || !selbst->isVisible()) return;
        if (selbst->focusWidget() && selbst->focusWidget() != selbst) return;
        const std::vector<QWidget*> stopps = tabStopps(selbst);
        if (stopps.empty()) {
            selbst->setFocus(Qt::OtherFocusReason);
            return;
        }
        const auto genannt = std::find_if(stopps.begin(), stopps.end(),
                                          [](QWidget* w) { return w->property(ersterFokus).toBool(); });
        (genannt != stopps.end() ? *genannt : stopps.front())->setFocus(Qt::TabFocusReason);
    });
}

bool UntenBlatt::eventFilter(QObject* objekt, QEvent* ereignis)
{
    const auto art = ereignis->type();
    if ((objekt == fenster_ && (art == QEvent::Move || art == QEvent::Resize)) ||
        (objekt == inhalt_ && art == QEvent::LayoutRequest))
        ordneAn();
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace kwx
