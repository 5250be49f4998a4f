/*
 * Shows short messages in a bar floating above the bottom edge of a window. zeigeMeldung finds or
 * creates the window's bar through leisteVon, and zeige fills, places and raises it and starts its
 * timer. The bar is a child of the window and watches the window's events to keep its place and
 * stay on top. A timeout, a click on the action or verbergeMeldung only hides it, so the next
 * message reuses it.
 */
#include "core/qt/meldung.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kwx {

namespace {

// Name of the property that marks the bar among the window's children. The object name cannot
// serve for this, since it changes with the key of each message.
const char* const bereichsName = "kwx_meldungsbereich";

// The bar itself: dark, rounded, floating above the bottom edge of the window.
class MeldungsLeiste : public QWidget
{
  public:
    explicit MeldungsLeiste(QWidget* fenster) : QWidget(fenster)
    {
        setAttribute(Qt::WA_StyledBackground, false);
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(18, 12, 10, 12);
        zeile->setSpacing(12);
        text_ = new QLabel(this);
        text_->setObjectName(QStringLiteral("meldung_text"));
        // Messages name plans and files: their text is never markup.
        text_->setTextFormat(Qt::PlainText);
        text_->setWordWrap(true);
        text_->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));
        zeile->addWidget(text_, 1);
        aktion_ = new QPushButton(this);
        aktion_->setObjectName(QStringLiteral("meldung_aktion"));
        aktion_->setCursor(Qt::PointingHandCursor);
        aktion_->setFlat(true);
        aktion_->setStyleSheet(
            QStringLiteral("QPushButton { color: #7FD3FF; font-size: 14px; font-weight: bold; border: none;"
                           " background: transparent; padding: 6px 10px; min-height: 0px; min-width: 0px; }"
                           "QPushButton:hover { background: rgba(255,255,255,30); border-radius: 8px; }"));
        zeile->addWidget(aktion_);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { hide(); });
        QObject::connect(aktion_, &QPushButton::clicked, this, [this] {
            // The action may show a message of its own, which would replace ausfuehren_ while it
            // is still running, so a copy is called. Hiding comes first, or it would hide that new
            // message.
            auto ausfuehren = ausfuehren_;
            hide();
            if (ausfuehren) ausfuehren();
        });
        fenster->installEventFilter(this);
        // An explicit hide keeps the empty bar out of sight when the window itself is shown later.
        hide();
    }

    // Text and button must be set before ordneAn, because the height depends on them. Starting the
    // timer again drops what was left of the previous message's time.
    void zeige(const std::string& text, MeldungsOptionen optionen)
    {
        setObjectName(QString::fromStdString(optionen.schluessel.empty() ? "meldung" : optionen.schluessel));
        text_->setText(QString::fromStdString(text));
        ausfuehren_ = optionen.aktion ? optionen.aktion->ausfuehren : nullptr;
        aktion_->setVisible(optionen.aktion.has_value());
        if (optionen.aktion) aktion_->setText(QString::fromStdString(optionen.aktion->text));
        // A given duration comes first: 12000 ms stays 12000 ms even with an action. Without one,
        // an action gives 3000 ms and plain text 4000 ms.
        const auto dauer =
            optionen.dauer ? *optionen.dauer : (optionen.aktion ? meldungsDauerMitAktion : meldungsDauer);
        ordneAn();
        show();
        raise();
        timer_.start(dauer);
    }

    void verberge()
    {
        timer_.stop();
        hide();
    }

  protected:
    // The filter only watches; returning false lets the window handle the event as usual.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (objekt == parentWidget() &&
            (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::LayoutRequest))
            ordneAn();
        // A new child is stacked above the bar, and this event arrives while that child is still
        // being set up. Raising therefore waits for the event loop, and is dropped if the bar is
        // gone by then.
        if (objekt == parentWidget() && ereignis->type() == QEvent::ChildAdded && isVisible())
            QTimer::singleShot(0, this, [this] { raise(); });
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        maler.fillPath(pfad, QColor(0x1F, 0x2D, 0x3A));
    }

  private:
    // Centres the bar 16 pixels above the bottom edge. A window 1000 wide and 700 high gives the
    // full width of 600, so x is 200, and with the least height of 48 y is 636. A window 400 wide
    // gives 368.
    void ordneAn()
    {
        QWidget* fenster = parentWidget();
        const int rand = 16;
        const int breite = std::min(600, std::max(120, fenster->width() - 2 * rand));
        // Makes the layout take in the new text now, since the height is asked for in the next
        // step. The wrapped label needs more height the narrower the bar is.
        layout()->activate();
        const int hoehe = std::max(48, layout()->hasHeightForWidth() ? layout()->heightForWidth(breite)
                                                                     : sizeHint().height());
        setGeometry((fenster->width() - breite) / 2, fenster->height() - rand - hoehe, breite, hoehe);
    }

    QLabel* text_ = nullptr;
    QPushButton* aktion_ = nullptr;
    QTimer timer_{this};
    // Action of the message shown last; empty when it had none.
    std::function<void()> ausfuehren_;
};

// Goes up to the top-level window first, so every widget of one window leads to the same bar. The
// cast relies on the marker property being set on bars alone.
MeldungsLeiste* leisteVon(QWidget* fenster, bool anlegen)
{
    if (!fenster) return nullptr;
    fenster = fenster->window();
    for (QObject* kind : fenster->children())
        if (kind->property(bereichsName).toBool()) return static_cast<MeldungsLeiste*>(kind);
    if (!anlegen) return nullptr;
    auto* leiste = new MeldungsLeiste(fenster);
    leiste->setProperty(bereichsName, true);
    return leiste;
}

} // namespace

void zeigeMeldung(const Kontext& kontext, const std::string& text, MeldungsOptionen optionen)
{
    if (auto* leiste = leisteVon(fensterVon(kontext), true)) leiste->zeige(text, std::move(optionen));
}

void verbergeMeldung(QWidget* fenster)
{
    if (auto* leiste = leisteVon(fenster, false)) leiste->verberge();
}

// A hidden bar still exists but counts as no message; so does a bar whose window is not shown.
QWidget* aktuelleMeldung(QWidget* fenster)
{
    auto* leiste = leisteVon(fenster, false);
    return leiste && leiste->isVisible() ? leiste : nullptr;
}

} // namespace kwx
