#include "core/qt/teilen_dialog.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(PlanExport, QtUmgebungTeiltNieUndKenntDasEndeDesElements)
{
    auto* element = new QWidget;
    const TeilenUmgebung u = teilenUmgebungFuer(element, {});
    EXPECT_EQ(u.teileDatei("x", "a.json"), TeilenErgebnis::nichtMoeglich);
    EXPECT_TRUE(u.nochAufBildschirm());
    delete element;
    EXPECT_FALSE(u.nochAufBildschirm());
}

} // namespace
} // namespace kwx
