/*
 * Shows a row of year buttons that scrolls sideways, with the chosen year checked. The constructor
 * builds the chips once and names them by index, which is how they are found again later. A click
 * reports its index to the callback and leaves the check mark where it was; a resize scrolls the
 * chosen chip into view.
 */
#include "shell/bausteine/jahres_auswahl.h"

#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/rad_seitwaerts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

namespace kwx {

namespace {
constexpr int chipHoehe = 34;
}

// `gewaehlt` is an index, not a year: with startJahr 2025 the value 2 checks 2027. An index
// outside the row checks no chip.
JahresAuswahl::JahresAuswahl(int startJahr, int anzahlJahre, int gewaehlt,
                             std::function<void(int)> beiAuswahl, QWidget* eltern)
    : QScrollArea(eltern), beiAuswahl_(std::move(beiAuswahl)), gewaehlt_(gewaehlt)
{
    setObjectName(QStringLiteral("jahres_auswahl"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the row grow to the visible width, while its minimum size still makes it scroll when
    // the chips do not fit.
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    radSeitwaerts(this);
    setFocusPolicy(Qt::NoFocus); // the chips take the focus, the row itself is no stop

    auto* reihe = new QWidget;
    auto* layout = new QHBoxLayout(reihe);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString stil = QStringLiteral("QPushButton { border: none; border-radius: 8px; padding: 0 14px; "
                                        "font-size: 14px; font-weight: 600;"
                                        " color: %1; background: white; }"
                                        "QPushButton:hover { background: #E8F1F9; }"
                                        "QPushButton:checked { background: %1; color: white; }")
                             .arg(farbe::dunkelblau.name());
    for (int i = 0; i < anzahlJahre; ++i) {
        auto* chip = new QPushButton(QString::number(startJahr + i));
        chip->setObjectName(QStringLiteral("jahr_%1").arg(i));
        chip->setCheckable(true);
        chip->setChecked(i == gewaehlt);
        chip->setFixedHeight(chipHoehe);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(themaSchrift(14, QFont::DemiBold));
        chip->setStyleSheet(stil);
        // The chip shows the caller's choice, not the tap: the caller rebuilds with its new index.
        connect(chip, &QPushButton::clicked, this, [this, chip, i, gewaehlt] {
            // A checkable button has already toggled when clicked arrives. With index 2 chosen, a
            // tap on chip 4 is unchecked again here, and a tap on chip 2 is checked again.
            chip->setChecked(i == gewaehlt);
            if (beiAuswahl_) {
                // The callback may destroy this widget and beiAuswahl_ with it; the local copy
                // keeps the running function alive.
                auto aktion = beiAuswahl_;
                aktion(i);
            }
        });
        layout->addWidget(chip);
        layout->addSpacing(6);
    }
    layout->addStretch(1);
    setWidget(reihe);
    // Room for the chips and, when they do not fit, the sideways scroll bar below them.
    setFixedHeight(chipHoehe + horizontalScrollBar()->sizeHint().height() + 2);
}

void JahresAuswahl::resizeEvent(QResizeEvent* ereignis)
{
    QScrollArea::resizeEvent(ereignis);
    // Comes after the base class has handled the new size, as scrolling depends on it.
    if (QPushButton* gewaehlt = chip(gewaehlt_)) ensureWidgetVisible(gewaehlt, 0, 0);
}

// Null while no row is set or when no chip has this index, so callers must test the result.
QPushButton* JahresAuswahl::chip(int i) const
{
    return widget() ? widget()->findChild<QPushButton*>(QStringLiteral("jahr_%1").arg(i)) : nullptr;
}

} // namespace kwx
