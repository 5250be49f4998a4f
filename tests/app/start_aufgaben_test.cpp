/*
 * Checks how the marker for the last opened plan is read and how the program reopens that plan at
 * start. The marker is a setting made of a plan id, a bar and a page name. The first test only
 * parses it, the second starts the whole program once per marker and reads the diagnosis log, and
 * the last two show the root window over a store that is filled late or not at all. Reopening
 * happens after the start call returns, so the tests wait for it with a time limit.
 */
#include "shell/start/start_aufgaben.h"

#include "app_test_hilfen.h"
#include "core/plan_laden.h"
#include "core/plan_vorlage.h"
#include "core/sprach_zustand.h"
#include "shell/plan/plan_ansicht.h"

#include <vector>

namespace kwx {
namespace {

using test::AppTest;

using StartAufgabenTest = AppTest;

// The page name must match exactly, including case; a wrong one drops only the page, so
// "abc|Szenarien" still gives the plan "abc". Text after a second bar is ignored: "abc|guv|mehr"
// gives guv.
TEST_F(StartAufgabenTest, MarkeNenntPlanUndSeite)
{
    struct Fall
    {
        std::optional<std::string> wert;
        std::optional<std::string> planId;
        std::optional<PlanSeite> seite;
    };
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc|szenarien", "abc", PlanSeite::szenarien},
        {"abc", "abc", std::nullopt},
        {"abc|", "abc", std::nullopt},
        {"abc|Szenarien", "abc", std::nullopt},
        {"abc|unbekannt", "abc", std::nullopt},
        {"abc|guv|mehr", "abc", PlanSeite::guv},
        {"abc|export", "abc", PlanSeite::export_},
    };
    for (const Fall& fall : faelle) {
        // A missing setting and an empty one are different inputs, but neither may give a marker.
        if (fall.wert)
            setze(einstellung::zuletztGeoeffnet, *fall.wert);
        else
            ASSERT_TRUE(entferneEinstellung(frisch(), einstellung::zuletztGeoeffnet));
        const auto marke = leseZuletztGeoeffnet(frisch());
        const std::string name = fall.wert.value_or("(keine)");
        // Must stop the test on a mismatch, because *fall.planId below is valid only when both
        // sides have a value.
        ASSERT_EQ(marke.has_value(), fall.planId.has_value()) << name;
        if (!marke) continue;
        EXPECT_EQ(marke->planId, *fall.planId) << name;
        EXPECT_EQ(marke->seite, fall.seite) << name;
    }
}

TEST_F(StartAufgabenTest, WiederherstellungOeffnetNurGespeichertePlaene)
{
    setze(einstellung::bedingungen, "2026-11");
    setze(einstellung::pruefmodus, "1");
    ASSERT_TRUE(vorab.speicherePlanDatei("p1", ladeAssetJson("assets/musterdaten.json")));
    struct Fall
    {
        const char* marke;
        bool oeffnet;
        const char* protokoll;
        // Read only when the plan opens; the default is the page expected when the marker names
        // none or an unknown one.
        PlanSeite seite = PlanSeite::ueberblick;
    };
    const Fall faelle[] = {
        {"p1|szenarien", true, "Wiederherstellung: Marke gefunden (Seite szenarien), Plan wird geöffnet",
         PlanSeite::szenarien},
        {"p1|keine_seite", true, "Wiederherstellung: Marke gefunden (Seite -), Plan wird geöffnet"},
        {"p1", true, "Wiederherstellung: Marke gefunden (Seite -), Plan wird geöffnet"},
        {"fremd|guv", false, "Wiederherstellung: Marke gefunden (Seite guv), Plan nicht gefunden"},
        {"", false, "Wiederherstellung: keine Marke „zuletzt geöffnet“ gefunden"},
    };
    for (const Fall& fall : faelle) {
        setze(einstellung::zuletztGeoeffnet, fall.marke);
        // Without this, gefunden would return the line of the previous case at once and the wait
        // would prove nothing.
        ASSERT_TRUE(entferneEinstellung(frisch(), einstellung::diagnoseLog));
        starte();
        const auto gefunden = [&] {
            for (const std::string& zeile : diagnoseZeilen())
                if (zeile.find("  Wiederherstellung: ") != std::string::npos) return zeile;
            return std::string();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gefunden().empty(); }, 5000)) << fall.marke;
        raeume();
        EXPECT_TRUE(gefunden().ends_with(fall.protokoll)) << gefunden();
        // Two pages are the start page with the plan on top; one is the start page alone.
        EXPECT_EQ(wurzel().anzahlSeiten(), fall.oeffnet ? 2 : 1) << fall.marke;
        if (fall.oeffnet) {
            auto* ansicht = dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite());
            ASSERT_NE(ansicht, nullptr) << fall.marke;
            // The plan view may be there before its page is switched, so the page gets its own
            // wait.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ansicht->aktuelleSeite() == fall.seite; }, 2000))
                << fall.marke;
        }
        beende();
    }
}

// The root on its own, with a store that has not loaded yet.
class WiederherstellungWartetTest : public AppTest
{
  protected:
    // anwendung holds on to the other two by reference, so they are declared before it and
    // destroyed after it.
    std::unique_ptr<SprachZustand> sprache;
    std::unique_ptr<PlanSpeicher> speicher;
    std::unique_ptr<Anwendung> anwendung;

    // Shows the root without loading anything into the store; that step is left to the test.
    void baue()
    {
        setzeStartAufgabenZurueck();
        bedingungenAkzeptiert() = true;
        setzePruefmodusAn(true);
        sprache = std::make_unique<SprachZustand>(vorab, Sprache::de);
        speicher = std::make_unique<PlanSpeicher>(vorab);
        anwendung = std::make_unique<Anwendung>(*speicher, *sprache);
        anwendung->resize(800, 600);
        anwendung->show();
    }
    PlanAnsicht* ansicht() const { return dynamic_cast<PlanAnsicht*>(anwendung->obersteSeite()); }
    void TearDown() override
    {
        // The root goes first, while the store and language it uses still exist.
        anwendung.reset();
        raeume();
        AppTest::TearDown();
    }
};

TEST_F(WiederherstellungWartetTest, WartetBisDerSpeicherGeladenIst)
{
    ASSERT_TRUE(
        vorab.speicherePlanDatei("p1", Json{{"name", "Eins"}, {"startDate", "2026-01-01"}, {"years", 3}}));
    setze(einstellung::zuletztGeoeffnet, "p1|guv");
    baue();
    // Lets the event loop run with the store still unloaded; the plan must not open although its
    // file is already saved.
    QTest::qWait(100);
    EXPECT_EQ(ansicht(), nullptr);

    ladeAllePlaene(*speicher, vorab, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht() != nullptr; }, 2000));
    EXPECT_EQ(ansicht()->planId(), "p1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ansicht()->aktuelleSeite() == PlanSeite::guv; }, 2000));
}

TEST_F(WiederherstellungWartetTest, GibtNachDerWartezeitAuf)
{
    setze(einstellung::zuletztGeoeffnet, "p1|guv");
    baue();
    // A limit of 30 ms replaces the usual wait; the store is never loaded here, so the attempt has
    // to end by itself with a log line.
    stelleLetztenPlanWiederHer(anwendung->startSeite(), std::chrono::milliseconds(30));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !diagnoseZeilen().empty() && diagnoseZeilen().back().ends_with("Plan nicht gefunden"); },
        2000));
    EXPECT_EQ(ansicht(), nullptr);
}

} // namespace
} // namespace kwx
