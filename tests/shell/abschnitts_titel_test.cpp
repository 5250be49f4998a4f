/*
 * Checks a section heading in two respects: its help button depends on the help keys passed in and
 * on the texts loaded for them, and its label wraps when the width runs short. The help texts are
 * state outside the widgets, so the first test sets its own before building them and loads the
 * asset folder again at the end.
 */
#include "shell/abschnitts_titel.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "shell/hilfe.h"
#include "thema_test_hilfen.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class AbschnittsTitelTest : public test::ThemaTest
{
};

TEST_F(AbschnittsTitelTest, AbschnittsTitelZeigtHilfeNurMitText)
{
    test::BildschirmUmgebung u;
    setzeHilfetexte({{"info.1", std::vector<std::string>(11, "Text")}});
    AbschnittsTitel ohneSchluessel(u.kontext(), "Grunddaten", {});
    AbschnittsTitel ohneText(u.kontext(), "Grunddaten", {"fehlt"});
    AbschnittsTitel mitText(u.kontext(), "Grunddaten", {"fehlt", "info.1"});
    EXPECT_EQ(ohneSchluessel.findChild<QWidget*>(QStringLiteral("hilfe_knopf")), nullptr);
    ASSERT_NE(ohneText.findChild<QWidget*>(QStringLiteral("hilfe_knopf")), nullptr);
    // isHidden() reads the button's own state; isVisible() would be false for both headings, as
    // neither is shown.
    EXPECT_TRUE(ohneText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    EXPECT_FALSE(mitText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    ladeHilfetexteAusOrdner(KWX_ASSETS);
}

TEST_F(AbschnittsTitelTest, LangerTitelBrichtNurBeiPlatzmangelUm)
{
    test::BildschirmUmgebung u;
    AbschnittsTitel titel(u.kontext(), "Позики, власні кошти та субсидії на перші роки", {"info.1"});
    auto* text = titel.findChild<QLabel*>(QStringLiteral("abschnitts_titel_text"));
    ASSERT_NE(text, nullptr);
    const int zeile = text->fontMetrics().height();
    // The height is worked out again for each width, as wrapped text needs more of it when
    // narrower.
    titel.resize(900, titel.heightForWidth(900));
    titel.show();
    QApplication::processEvents();
    EXPECT_LT(text->height(), 2 * zeile);
    titel.resize(200, titel.heightForWidth(200));
    QApplication::processEvents();
    EXPECT_GE(text->height(), 2 * zeile);
}

} // namespace
} // namespace kwx
