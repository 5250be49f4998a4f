/*
 * Clicks and resizes a scrollable row of year buttons and reads back the check marks and
 * positions. The row is built from the first year, the number of years, the chosen index and a
 * callback that receives the index of each tap. Layout and scrolling are examined after
 * processEvents has delivered the pending events.
 */
#include "shell/bausteine/jahres_auswahl.h"

#include "thema_test_hilfen.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class JahresAuswahlTest : public test::ThemaTest
{
};

TEST_F(JahresAuswahlTest, JahresAuswahlMeldetJedenTippUndWaehltNichtSelbst)
{
    std::vector<int> getippt;
    // Chip i shows 2026 + i, so the last of the 14, index 13, reads 2039.
    JahresAuswahl auswahl(2026, 14, 2, [&](int i) { getippt.push_back(i); });
    auswahl.resize(400, auswahl.height());
    auswahl.show();
    QApplication::processEvents();
    EXPECT_EQ(auswahl.chip(0)->text(), QStringLiteral("2026"));
    EXPECT_EQ(auswahl.chip(13)->text(), QStringLiteral("2039"));
    EXPECT_TRUE(auswahl.chip(2)->isChecked());
    EXPECT_GT(auswahl.horizontalScrollBar()->maximum(), 0); // 14 years do not fit in 400
    QTest::mouseClick(auswahl.chip(5), Qt::LeftButton);
    // Tapping the year already chosen is reported too, and the mark stays on index 2 whatever was
    // tapped.
    QTest::mouseClick(auswahl.chip(2), Qt::LeftButton);
    EXPECT_EQ(getippt, (std::vector<int>{5, 2}));
    EXPECT_FALSE(auswahl.chip(5)->isChecked());
    EXPECT_TRUE(auswahl.chip(2)->isChecked());

    // Index 7 lies outside 0 to 2, so no chip is marked; a null callback is accepted.
    JahresAuswahl ausserhalb(2026, 3, 7, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ausserhalb.chip(i)->isChecked());
}

// A window made narrower keeps the chosen year in view.
TEST_F(JahresAuswahlTest, GewaehltesJahrBleibtBeimVerkleinernSichtbar)
{
    JahresAuswahl auswahl(2026, 14, 12, nullptr);
    auswahl.resize(1200, auswahl.height());
    auswahl.show();
    QApplication::processEvents();
    auswahl.resize(400, auswahl.height());
    QApplication::processEvents();
    QPushButton* chip = auswahl.chip(12);
    // In viewport coordinates the whole chip must lie inside, not just a part of it.
    const QRect sichtbar(chip->mapTo(auswahl.viewport(), QPoint(0, 0)), chip->size());
    EXPECT_TRUE(auswahl.viewport()->rect().contains(sichtbar))
        << sichtbar.x() << " in " << auswahl.viewport()->width();
}

} // namespace
} // namespace kwx
