/*
 * Switches Qt's own texts from German to French, to Portuguese and to English, and after each of
 * the first three switches reads the file name label of a newly built file dialog. The chosen
 * translation belongs to the whole program, so the test ends on English.
 */
#include "shell/qt_uebersetzung.h"

#include <QFileDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace kwx {
namespace {

QString dateinamenBeschriftung()
{
    QFileDialog dialog;
    // A native dialog would have no QLabel child to search for.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    return label ? label->text().remove(QLatin1Char('&')) : QString();
}

TEST(QtUebersetzung, DateidialogFolgtDerSprache)
{
    ASSERT_TRUE(setzeQtUebersetzung(Sprache::de));
    EXPECT_TRUE(dateinamenBeschriftung().startsWith(QStringLiteral("Dateiname")))
        << dateinamenBeschriftung().toStdString();
    // Swapped, not stacked: French replaces German.
    ASSERT_TRUE(setzeQtUebersetzung(Sprache::fr));
    EXPECT_FALSE(dateinamenBeschriftung().startsWith(QStringLiteral("Dateiname")));
    // Qt has no Portuguese of Portugal: its English texts.
    EXPECT_FALSE(setzeQtUebersetzung(Sprache::pt));
    EXPECT_TRUE(dateinamenBeschriftung().startsWith(QStringLiteral("File name")));
    setzeQtUebersetzung(Sprache::en);
}

} // namespace
} // namespace kwx
