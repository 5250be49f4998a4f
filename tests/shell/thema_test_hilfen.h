#pragma once

#include "shell/bausteine/app_thema.h"
#include "shell/hilfe/hilfe.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kwx::test {

inline QWidget* etikett(const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setWordWrap(true);
    return l;
}

// Widget tests with the program's theme and help texts, as the program runs them.
class ThemaTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        wendeAppThemaAn(*qApp, QString::fromUtf8(KWX_ASSETS));
        ladeHilfetexteAusOrdner(KWX_ASSETS);
    }
};

} // namespace kwx::test
