/*
 * Clicks one segment twice and checks that a single segment stays chosen and only a real change is
 * reported.
 */
#include "shell/bausteine/segment_auswahl.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(SegmentAuswahl, GenauEinSegmentGewaehlt)
{
    std::vector<int> gemeldet;
    SegmentAuswahl a({"2. Jahr (2028)", "3. Jahr (2029)"}, 0, [&](int i) { gemeldet.push_back(i); });
    a.show();
    QTest::mouseClick(a.segment(1), Qt::LeftButton);
    QTest::mouseClick(a.segment(1), Qt::LeftButton);
    EXPECT_EQ(gemeldet, std::vector<int>{1});
    EXPECT_EQ(a.gewaehlt(), 1);
    EXPECT_FALSE(a.segment(0)->isChecked());
    EXPECT_TRUE(a.segment(1)->isChecked());
    // Two labels give the indices 0 and 1; beyond them comes null.
    EXPECT_EQ(a.segment(2), nullptr);
}

} // namespace
} // namespace kwx
