/*
 * Takes the error band through a whole cycle: hidden at first, shown after a failed save, gone
 * after the next successful one. The environment's set of failing ids controls the store, and
 * changing the plan triggers each save.
 */
#include "shell/plan/speicher_fehler_band.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "thema_test_hilfen.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class SpeicherFehlerBandTest : public test::ThemaTest
{
};

TEST_F(SpeicherFehlerBandTest, SpeicherFehlerBandFolgtDemSpeicher)
{
    test::BildschirmUmgebung u;
    const std::string id = u.neuerPlan();
    QWidget seite;
    auto* layout = new QVBoxLayout(&seite);
    auto* band = new SpeicherFehlerBand(u.kontext());
    layout->addWidget(band);
    layout->addStretch(1);
    seite.resize(800, 400);
    seite.show();
    QApplication::processEvents();
    EXPECT_FALSE(band->isVisible());
    // Searching by name tells a band that was never built from one that is merely hidden.
    EXPECT_EQ(seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band")), nullptr);

    // The id has to be in the set before the change, because the change starts the save.
    u.scheitert.insert(id);
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "X"; });
    QApplication::processEvents();
    auto* gezeigt = seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band"));
    ASSERT_NE(gezeigt, nullptr);
    EXPECT_TRUE(gezeigt->isVisible());
    QStringList texte;
    for (auto* l : gezeigt->findChildren<QLabel*>())
        texte << l->text();
    EXPECT_TRUE(texte.contains(QStringLiteral("Nicht gespeichert")));

    u.scheitert.clear();
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Y"; });
    QApplication::processEvents();
    // A widget released with deleteLater survives processEvents, so its deletion is forced before
    // the search.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band")), nullptr);
}

} // namespace
} // namespace kwx
