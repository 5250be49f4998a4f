/*
 * Clicks a row once on its switch and once beside it, and checks that both clicks toggle one
 * shared state and report it.
 */
#include "shell/bausteine/schalter_zeile.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(SchalterZeile, SchalterUndTextSchaltenUm)
{
    std::vector<bool> gemeldet;
    SchalterZeile z("Saisonaler Verlauf", "Eine Zeile darunter", false,
                    [&](bool b) { gemeldet.push_back(b); });
    z.resize(400, 60);
    z.show();
    QTest::mouseClick(z.schalter(), Qt::LeftButton);
    QTest::mouseClick(&z, Qt::LeftButton, {}, QPoint(20, 20));
    // Starting from false, the two clicks give true, then false again.
    EXPECT_EQ(gemeldet, (std::vector<bool>{true, false}));
    EXPECT_FALSE(z.istAn());
    EXPECT_EQ(z.findChild<QLabel*>(QStringLiteral("schalter_untertitel"))->text(),
              QStringLiteral("Eine Zeile darunter"));
}

} // namespace
} // namespace kwx
