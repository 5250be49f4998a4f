/*
 * Checks that the theme's font family reaches QApplication::font() and that the application
 * palette has the window colour 244, 248, 251.
 */
#include "shell/bausteine/app_thema.h"

#include "thema_test_hilfen.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class AppThemaTest : public test::ThemaTest
{
};

TEST_F(AppThemaTest, ThemaSetztDieMitgelieferteSchrift)
{
    EXPECT_EQ(appThema().schriftFamilie, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QApplication::font().family(), appThema().schriftFamilie);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(244, 248, 251));
}

} // namespace
} // namespace kwx
