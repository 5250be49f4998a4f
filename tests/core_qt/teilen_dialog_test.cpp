/*
 * Checks two helpers of the share dialog: the sharing environment tied to a widget's life, and the
 * choice of a start folder.
 */
#include "core/qt/teilen_dialog.h"

#include <QDir>
#include <QStandardPaths>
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
    // The environment must notice the deletion itself, since a callback may come back after its
    // widget has gone.
    delete element;
    EXPECT_FALSE(u.nochAufBildschirm());
}

TEST(DialogStartOrdner, GegebenerOrdnerSonstDieDokumente)
{
    EXPECT_EQ(dialogStartOrdner(std::string("/tmp/plaene")), "/tmp/plaene");
    QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Mirrors the fallback under test: without an existing documents folder the home folder is
    // used. An empty path counts as no path.
    if (dokumente.isEmpty() || !QDir(dokumente).exists()) dokumente = QDir::homePath();
    EXPECT_EQ(dialogStartOrdner(std::nullopt), QDir::toNativeSeparators(dokumente).toStdString());
    EXPECT_EQ(dialogStartOrdner(std::string()), QDir::toNativeSeparators(dokumente).toStdString());
}

} // namespace
} // namespace kwx
