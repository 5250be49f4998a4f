#include "shell/karte.h"

#include "thema_test_hilfen.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::etikett;

class KarteTest : public test::ThemaTest
{
};

TEST_F(KarteTest, KarteReagiertNurMitAktion)
{
    int getippt = 0;
    Karte still(etikett("still"));
    Karte tippbar(etikett("tippbar"), [&] { ++getippt; });
    still.resize(300, 80);
    tippbar.resize(300, 80);
    EXPECT_FALSE(still.istTippbar());
    EXPECT_EQ(still.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&still, Qt::LeftButton);
    QTest::mouseClick(&tippbar, Qt::LeftButton);
    EXPECT_EQ(getippt, 1);
    EXPECT_EQ(tippbar.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace kwx
