/*
 * Builds the scrolling body of a page and exchanges contents without losing focus or scroll
 * position. The scroll area holds a carrier widget whose `MittelSpalte` layout centres a single
 * column, and the children are stacked in that column. `tauscheSeitenInhalt` wraps
 * `tauscheInhalt`: it reads the scroll value before the exchange and restores it afterwards.
 */
#include "shell/bausteine/seiten_inhalt.h"

#include "core/qt/fokus_pfad.h"

#include <QLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kwx {

namespace {

// Places its one item centred and at most `hoechst` wide; the height follows the width.
class MittelSpalte : public QLayout
{
  public:
    MittelSpalte(QWidget* eltern, int hoechst) : QLayout(eltern), hoechst_(hoechst) {}
    // Only the layout item is owned here; the widget inside it belongs to its parent widget.
    ~MittelSpalte() override { delete item_; }

    void addItem(QLayoutItem* item) override
    {
        // There is one slot, so adding a second item discards the first.
        delete item_;
        item_ = item;
    }
    int count() const override { return item_ ? 1 : 0; }
    QLayoutItem* itemAt(int i) const override { return i == 0 ? item_ : nullptr; }
    QLayoutItem* takeAt(int i) override
    {
        if (i != 0) return nullptr;
        QLayoutItem* item = item_;
        // Ownership passes to the caller; the slot must be cleared or the destructor would delete
        // the item again.
        item_ = nullptr;
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override
    {
        const QMargins m = contentsMargins();
        if (!item_) return m.top() + m.bottom();
        // With margins of 20, a width of 600 leaves 560 for the column, and 1200 leaves 1160,
        // which is cut to 960.
        const int innen = std::min(hoechst_, std::max(0, breite - m.left() - m.right()));
        const int hoehe =
            item_->hasHeightForWidth() ? item_->heightForWidth(innen) : item_->sizeHint().height();
        return hoehe + m.top() + m.bottom();
    }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const QSize innen = item_ ? item_->sizeHint() : QSize();
        return {std::min(hoechst_, innen.width()) + m.left() + m.right(),
                innen.height() + m.top() + m.bottom()};
    }
    QSize minimumSize() const override
    {
        const QMargins m = contentsMargins();
        const QSize innen = item_ ? item_->minimumSize() : QSize();
        // The height is what the content needs at the present width, so wrapped text is not
        // squeezed. Before the first layout pass the width is 0 and the hint's width stands in.
        return {std::min(hoechst_, innen.width()) + m.left() + m.right(),
                heightForWidth(geometry().width() > 0 ? geometry().width() : sizeHint().width())};
    }
    void setGeometry(const QRect& flaeche) override
    {
        // The base class stores the rectangle that `minimumSize` reads back through geometry().
        QLayout::setGeometry(flaeche);
        if (!item_) return;
        const QRect innen = flaeche.marginsRemoved(contentsMargins());
        const int breite = std::min(hoechst_, innen.width());
        const int hoehe =
            item_->hasHeightForWidth() ? item_->heightForWidth(breite) : item_->sizeHint().height();
        // In an area 1200 wide the column starts at 20 + (1160 - 960) / 2 = 120. It gets the
        // height it needs, not the height available; the rest stays empty below.
        item_->setGeometry(
            QRect(innen.left() + (innen.width() - breite) / 2, innen.top(), breite, std::max(hoehe, 0)));
    }

  private:
    QLayoutItem* item_ = nullptr;
    int hoechst_;
};

} // namespace

SeitenInhalt::SeitenInhalt(const std::vector<QWidget*>& kinder, QWidget* eltern) : QScrollArea(eltern)
{
    setObjectName(QStringLiteral("seiten_inhalt"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* traeger = new QWidget;
    traeger->setObjectName(QStringLiteral("seiten_traeger"));
    auto* mitte = new MittelSpalte(traeger, hoechstBreite);
    mitte->setContentsMargins(rand, rand, rand, rand);
    spalte_ = new QWidget;
    spalte_->setObjectName(QStringLiteral("seiten_spalte"));
    auto* liste = new QVBoxLayout(spalte_);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(abstand);
    for (QWidget* kind : kinder)
        if (kind) liste->addWidget(kind);
    mitte->addWidget(spalte_);
    setWidget(traeger);
}

void tauscheInhalt(QLayout* layout, QWidget*& alt, QWidget* neu)
{
    // Must come first: hiding the old content takes the focus away from its controls.
    const FokusPfad fokus = merkeFokus(alt);
    if (alt) {
        // replaceWidget hands back the old layout item, which the caller must delete; the widget
        // itself survives this.
        delete layout->replaceWidget(alt, neu);
        alt->hide();
        alt->deleteLater();
    } else {
        layout->addWidget(neu);
    }
    alt = neu;
    // Shown now rather than by the layout in the next event round, so the control that had the
    // focus in the old content gets it back in the new one.
    if (layout->parentWidget() && layout->parentWidget()->isVisible() &&
        !neu->testAttribute(Qt::WA_WState_ExplicitShowHide))
        neu->show();
    stelleFokusWieder(neu, fokus);
}

void tauscheSeitenInhalt(QLayout* layout, SeitenInhalt*& alt, SeitenInhalt* neu)
{
    const int stand = alt ? alt->verticalScrollBar()->value() : 0;
    // A QWidget*& cannot bind to a SeitenInhalt*, so a local pointer goes in and `alt` is updated
    // separately.
    QWidget* bisher = alt;
    tauscheInhalt(layout, bisher, neu);
    alt = neu;
    // With `neu` as context the call is dropped if `neu` is destroyed first. A body shorter than
    // the old one ends at its own maximum, since the scroll bar clamps the value.
    if (stand > 0) QTimer::singleShot(0, neu, [neu, stand] { neu->verticalScrollBar()->setValue(stand); });
}

QWidget* spalteAus(const std::vector<QWidget*>& kinder, int abstand)
{
    // Created without a parent, so the caller has to put it into a layout or give it one.
    auto* spalte = new QWidget;
    auto* layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(abstand);
    for (QWidget* kind : kinder)
        if (kind) layout->addWidget(kind);
    return spalte;
}

} // namespace kwx
