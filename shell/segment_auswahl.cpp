/*
 * Builds a row of checkable buttons of which one at a time is chosen, and reports a change of
 * choice through a callback. Each button's index is also its group id, so a click leads straight
 * from the group to `gewaehlt_` and the callback.
 */
#include "shell/segment_auswahl.h"

#include "shell/app_thema.h"
#include "shell/farben.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace kwx {

SegmentAuswahl::SegmentAuswahl(const std::vector<std::string>& beschriftungen, int gewaehlt,
                               std::function<void(int)> beiAuswahl, QWidget* eltern)
    : QWidget(eltern)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(6);
    auto* gruppe = new QButtonGroup(this);
    gruppe->setExclusive(true);
    const int n = static_cast<int>(beschriftungen.size());
    // A choice out of range moves to the nearest segment: with three labels, 7 becomes 2 and -3
    // becomes 0. Without labels the upper bound would lie below the lower one, which std::clamp
    // does not allow, so -1 then stands for no choice.
    gewaehlt_ = n > 0 ? std::clamp(gewaehlt, 0, n - 1) : -1;
    for (int i = 0; i < n; ++i) {
        auto* k = new QPushButton(QString::fromStdString(beschriftungen[static_cast<std::size_t>(i)]));
        k->setObjectName(QStringLiteral("segment_%1").arg(i));
        k->setCheckable(true);
        k->setChecked(i == gewaehlt_);
        k->setCursor(Qt::PointingHandCursor);
        k->setFont(themaSchrift(14, QFont::DemiBold));
        k->setFixedHeight(36);
        k->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-radius: 10px; padding: 0 14px; color: %1;"
                           " background: #E8F1F9; }"
                           "QPushButton:hover { background: #D6E7F5; }"
                           "QPushButton:checked { background: %2; color: white; }")
                .arg(farbe::dunkelblau.name(), farbe::blau.name()));
        gruppe->addButton(k, i);
        zeile->addWidget(k, 1);
        segmente_.push_back(k);
    }
    QObject::connect(gruppe, &QButtonGroup::idClicked, this,
                     [this, beiAuswahl = std::move(beiAuswahl)](int i) {
                         // A click on the segment already checked emits idClicked too and must not
                         // count as a change. `gewaehlt_` is set before the callback, which thus
                         // sees the new choice.
                         if (i == gewaehlt_) return;
                         gewaehlt_ = i;
                         if (beiAuswahl) beiAuswahl(i);
                     });
}

QPushButton* SegmentAuswahl::segment(int i) const
{
    return i >= 0 && i < static_cast<int>(segmente_.size()) ? segmente_[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

} // namespace kwx
