/*
 * Clicks on cards and tabs through them. The optional action decides whether a card responds and
 * which cursor it shows, and the border colour tells whether it has the keyboard focus.
 */
#include "shell/karte.h"

#include "thema_test_hilfen.h"

#include "shell/farben.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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
    // The click on the card without an action must do nothing, so the count below comes from the
    // other card alone.
    QTest::mouseClick(&still, Qt::LeftButton);
    QTest::mouseClick(&tippbar, Qt::LeftButton);
    EXPECT_EQ(getippt, 1);
    EXPECT_EQ(tippbar.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(KarteTest, TastaturFokusIstSichtbar)
{
    QWidget fenster;
    auto* spalte = new QVBoxLayout(&fenster);
    auto* feld = new QLineEdit;
    auto* tippbar = new Karte(etikett("tippbar"), [] {});
    spalte->addWidget(feld);
    spalte->addWidget(tippbar);
    fenster.show();
    // Widgets receive the focus only in an active window, so this has to come before setFocus.
    QApplication::setActiveWindow(&fenster);
    feld->setFocus();
    EXPECT_EQ(tippbar->rand(), farbe::kartenRand);
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_TRUE(tippbar->hasFocus());
    EXPECT_EQ(tippbar->rand(), farbe::blau);
    // Tabbing back shows that the border returns to normal when the focus leaves.
    QTest::keyClick(tippbar, Qt::Key_Backtab);
    EXPECT_EQ(tippbar->rand(), farbe::kartenRand);
}

} // namespace
} // namespace kwx
