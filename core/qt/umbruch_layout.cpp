/*
 * Lays items out in rows and breaks to a new row when the next item no longer fits. One routine,
 * ordneAn, serves both measuring and placing, so the height reported for a width matches the rows
 * later set at that width. Empty items, such as hidden widgets, take no space and no gap. The
 * layout owns its items until takeAt hands one out.
 */
#include "core/qt/umbruch_layout.h"

#include <algorithm>

namespace kwx {

UmbruchLayout::UmbruchLayout(QWidget* eltern, int abstandWaagrecht, int abstandSenkrecht, bool dehnen)
    : QLayout(eltern), waagrecht_(abstandWaagrecht), senkrecht_(abstandSenkrecht), dehnen_(dehnen)
{
    setContentsMargins(0, 0, 0, 0);
}

UmbruchLayout::~UmbruchLayout()
{
    // Deletes the layout items only; the widgets behind them belong to their parent widget.
    for (QLayoutItem* item : items_)
        delete item;
}

void UmbruchLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
}

int UmbruchLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* UmbruchLayout::itemAt(int i) const
{
    return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

QLayoutItem* UmbruchLayout::takeAt(int i)
{
    // Null for an index out of range is what Qt's layout code relies on to find the end. After a
    // successful take the caller owns the item, and later items move down by one index.
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(i)];
    items_.erase(items_.begin() + i);
    return item;
}

Qt::Orientations UmbruchLayout::expandingDirections() const
{
    return dehnen_ ? Qt::Horizontal : Qt::Orientations();
}

int UmbruchLayout::heightForWidth(int breite) const
{
    return ordneAn(QRect(0, 0, breite, 0), false);
}

QSize UmbruchLayout::sizeHint() const
{
    // The preferred size is one single row without wrapping: hints of 40 and 60 with a gap of 8
    // give a width of 108, and the tallest item gives the height.
    int breite = 0;
    int hoehe = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize h = item->sizeHint();
        breite += (breite > 0 ? waagrecht_ : 0) + h.width();
        hoehe = std::max(hoehe, h.height());
    }
    return {breite, hoehe};
}

QSize UmbruchLayout::minimumSize() const
{
    // Narrow enough for one item a row; the height follows the width (heightForWidth).
    int breite = 0;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            breite = std::max(breite, dehnen_ ? item->minimumSize().width() : item->sizeHint().width());
    // At the width it has, its rows need their height: a column around it must not squeeze them
    // (a drop-down of the last row would be cut or pushed out of sight).
    return {breite, geometry().width() > 0 ? heightForWidth(geometry().width()) : 0};
}

void UmbruchLayout::setGeometry(const QRect& flaeche)
{
    QLayout::setGeometry(flaeche);
    ordneAn(flaeche, true);
}

// Returns the height used by all rows. With `setzen` false no item is touched, which lets the
// const size queries call it.
int UmbruchLayout::ordneAn(const QRect& flaeche, bool setzen) const
{
    std::vector<QLayoutItem*> sichtbar;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) sichtbar.push_back(item);
    int y = flaeche.y();
    std::size_t i = 0;
    while (i < sichtbar.size()) {
        // As many items as fit (at least one) form a row.
        std::size_t ende = i;
        int belegt = 0;
        while (ende < sichtbar.size()) {
            const int w = sichtbar[ende]->sizeHint().width();
            const int neu = belegt + (ende > i ? waagrecht_ : 0) + w;
            // The first item of a row is taken even if it is too wide, otherwise the outer loop
            // would never advance. At width 100 and gap 8, three items of 40 need 40, then 88,
            // then 136, so the third starts a new row.
            if (ende > i && neu > flaeche.width()) break;
            belegt = neu;
            ++ende;
        }
        const int anzahl = static_cast<int>(ende - i);
        int zeilenHoehe = 0;
        for (std::size_t k = i; k < ende; ++k)
            zeilenHoehe = std::max(zeilenHoehe, sichtbar[k]->sizeHint().height());
        if (setzen) {
            // What the row has left for its items once the gaps are taken off; max keeps it from
            // going negative in a very narrow area.
            const int frei = dehnen_ ? std::max(0, flaeche.width() - waagrecht_ * (anzahl - 1)) : 0;
            int x = flaeche.x();
            for (std::size_t k = i; k < ende; ++k) {
                // The first items take one pixel each of the division's remainder, so the row ends
                // flush. At width 102, gap 8 and three items, 86 is shared as 29, 29 and 28.
                const int rest = static_cast<int>(k - i) < frei % std::max(1, anzahl) ? 1 : 0;
                const int w = dehnen_ ? frei / anzahl + rest
                                      : std::min(sichtbar[k]->sizeHint().width(), flaeche.width());
                sichtbar[k]->setGeometry(QRect(x, y, w, zeilenHoehe));
                x += w + waagrecht_;
            }
        }
        y += zeilenHoehe + senkrecht_;
        i = ende;
    }
    // Each row added a gap below itself, so the last one is taken off again: two rows of 20 with a
    // gap of 6 give 46.
    return sichtbar.empty() ? 0 : y - senkrecht_ - flaeche.y();
}

} // namespace kwx
