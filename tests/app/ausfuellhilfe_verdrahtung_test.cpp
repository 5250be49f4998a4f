#include "app_test_hilfen.h"

#include "shell/plan_ansicht.h"
#include "shell/start_seite.h"

#include <QPushButton>

namespace kwx {
namespace {

using AusfuellhilfeVerdrahtungTest = test::AppTest;

// The export page shows the fill-in card of the composition root, not the stand-in.
TEST_F(AusfuellhilfeVerdrahtungTest, ExportSeiteZeigtDieAusfuellhilfeKarte)
{
    bedingungenAkzeptiert() = true;
    starte();
    auto* start = dynamic_cast<StartSeite*>(wurzel().startSeite());
    ASSERT_NE(start, nullptr);
    start->ladeMusterdaten();
    raeume();
    auto* ansicht = dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite());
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
    karte->grab().save(QStringLiteral("/tmp/ausfuellhilfe_exportseite.png"));
}

} // namespace
} // namespace kwx
