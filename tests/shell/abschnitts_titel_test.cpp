#include "shell/abschnitts_titel.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "shell/hilfe.h"
#include "thema_test_hilfen.h"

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
    EXPECT_TRUE(ohneText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    EXPECT_FALSE(mitText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    ladeHilfetexteAusOrdner(KWX_ASSETS);
}

} // namespace
} // namespace kwx
