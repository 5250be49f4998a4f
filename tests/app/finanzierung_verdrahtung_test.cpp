/*
 * Follows one edit through the running application: a click on a payment row opens its sheet, the
 * sheet's button applies the new amount, and the result is read from the plan store, including
 * that it can be undone.
 */
#include "app_test_hilfen.h"

#include "core/plan_speicher.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/start_seite.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kwx {
namespace {

using FinanzierungVerdrahtungTest = test::AppTest;

// The plan view builds the financing page, and a payment changed in its sheet reaches the store
// and the rebuilt page.
TEST_F(FinanzierungVerdrahtungTest, SeiteDerPlanansichtSchreibtUeberDenSpeicher)
{
    setze(einstellung::bedingungen, "2026-11");
    starte();
    PlanAnsicht* ansicht = oeffneMusterplan();
    ASSERT_NE(ansicht, nullptr);
    ansicht->geheZuSeite(PlanSeite::finanzierung);
    raeume();
    QWidget* zeile = ansicht->findChild<QWidget*>(QStringLiteral("zahlung_eigenmittel_0"));
    ASSERT_NE(zeile, nullptr);
    QTest::mouseClick(zeile, Qt::LeftButton);
    // Searched from the main window, not from the plan view, so it is found wherever in the window
    // the sheet hangs.
    QDialog* blatt = lauf->fenster().findChild<QDialog*>(QStringLiteral("formular_blatt"));
    ASSERT_NE(blatt, nullptr);
    blatt->findChild<QLineEdit*>(QStringLiteral("zahlung_betrag"))->setText(QStringLiteral("25000"));
    QTest::mouseClick(blatt->findChild<QPushButton*>(QStringLiteral("blatt_uebernehmen")), Qt::LeftButton);
    raeume();
    const PlanPtr plan = lauf->speicher().sichtbarePlaene().front();
    // The text "25000" must arrive as a number in the first own-funds entry, the one whose row
    // ends in _0.
    EXPECT_EQ(plan->dokument()["eigenmittel"][0]["betrag"], 25000.0);
    EXPECT_TRUE(lauf->speicher().kannRueckgaengig(plan->planId()));
    ASSERT_NE(ansicht->findChild<QWidget*>(QStringLiteral("finanzierung_seite")), nullptr);
}

} // namespace
} // namespace kwx
