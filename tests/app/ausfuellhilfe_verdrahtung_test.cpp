/*
 * Checks in the running application that the sample plan's export page carries the fill-in card
 * with its export and import buttons present and enabled, then saves a picture of the card.
 */
#include "app_test_hilfen.h"

#include "../bildschirmfoto_ordner.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/start_seite.h"

#include <QPushButton>

namespace kwx {
namespace {

using AusfuellhilfeVerdrahtungTest = test::AppTest;

// The export page shows the fill-in card of the composition root, not the stand-in.
TEST_F(AusfuellhilfeVerdrahtungTest, ExportSeiteZeigtDieAusfuellhilfeKarte)
{
    // Accepts the terms through the process-wide flag instead of a stored setting. It is set
    // before starte(), and TearDown puts it back to false for the next test.
    bedingungenAkzeptiert() = true;
    starte();
    PlanAnsicht* ansicht = oeffneMusterplan();
    ASSERT_NE(ansicht, nullptr);
    ansicht->geheZuSeite(PlanSeite::export_);
    raeume();
    ASSERT_EQ(ansicht->aktuelleSeite(), PlanSeite::export_);
    for (const char* schluessel : {"ausfuellhilfe_export", "ausfuellhilfe_import"}) {
        auto* knopf = ansicht->findChild<QPushButton*>(QString::fromLatin1(schluessel));
        ASSERT_NE(knopf, nullptr) << schluessel;
        EXPECT_TRUE(knopf->isEnabled());
    }
    auto* karte = ansicht->findChild<QWidget*>(QStringLiteral("ausfuellhilfe_karte"));
    ASSERT_NE(karte, nullptr);
    karte->grab().save(test::bildschirmfotoOrdner() + QStringLiteral("/ausfuellhilfe_exportseite.png"));
}

} // namespace
} // namespace kwx
