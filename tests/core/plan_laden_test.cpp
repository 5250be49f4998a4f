/*
 * Loads plan files from a temporary folder into a PlanSpeicher and checks the resulting plans,
 * templates, report and diagnosis lines. The fixture wires folder, file store and plan store
 * together and serves the template assets from a map, so a test can take one away. ladeAllePlaene
 * fills the store, marks it as loaded and returns counts that the log line repeats. A plan that
 * cannot be migrated or a template that is missing does not stop the load.
 */
#include "core/plan_laden.h"

#include "core/diagnose.h"
#include "core/plan_speicher.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kwx {
namespace {

using test::TestOrdner;

class PlanLadenTest : public ::testing::Test
{
  protected:
    // The order of these members matters: ablage is built from the folder's path and speicher from
    // ablage, and destruction runs the other way round.
    TestOrdner ordner;
    DateiAblage ablage{ordner.pfad()};
    PlanSpeicher speicher{ablage};
    std::map<std::string, Json> assets{{"assets/vorlage.json", Json{{"name", "Vorlage"}}},
                                       {"assets/musterdaten.json", Json{{"name", "Muster"}}}};

    void SetUp() override
    {
        // The diagnosis lines live outside the fixture, so they are cleared before and after a
        // test; otherwise entries of one test would be counted in the next.
        setzeDiagnoseZurueck();
        setzePruefmodusAn(true);
    }
    void TearDown() override { setzeDiagnoseZurueck(); }

    AssetJsonLeser leser()
    {
        // The lambda looks into the member map at the time of the call, so a test can exchange
        // assets and the reader follows. An unknown asset is reported by throwing.
        return [this](std::string_view asset) {
            const auto it = assets.find(std::string(asset));
            if (it == assets.end()) throw std::runtime_error("fehlt");
            return it->second;
        };
    }

    void legePlanAn(const std::string& id, const std::string& name)
    {
        ASSERT_TRUE(
            ablage.speicherePlanDatei(id, Json{{"name", name}, {"startDate", "2026-01-01"}, {"years", 3}}));
    }
};

TEST_F(PlanLadenTest, LeererOrdnerGibtNurDieVorlagen)
{
    int benachrichtigt = 0;
    speicher.fuegeZuhoererHinzu([&] { ++benachrichtigt; });

    const PlanLadeBericht bericht = ladeAllePlaene(speicher, ablage, leser());

    EXPECT_EQ(bericht.plaene, 0u);
    EXPECT_EQ(bericht.kilobyte, 0);
    EXPECT_TRUE(speicher.sichtbarePlaene().empty());
    ASSERT_EQ(speicher.vorlagen().size(), 2u);
    EXPECT_EQ(speicher.vorlagen()[0]["name"], "Vorlage");
    EXPECT_EQ(speicher.vorlagen()[1]["name"], "Muster");
    EXPECT_TRUE(speicher.geladen());
    // One notification for the whole load, although the templates are two.
    EXPECT_EQ(benachrichtigt, 1);
    ASSERT_FALSE(diagnoseZeilen().empty());
    const std::string& zeile = diagnoseZeilen().back();
    EXPECT_NE(zeile.find("  Pläne geladen " + std::to_string(bericht.millisekunden) + " ms · 0 Pläne, 0 KB"),
              std::string::npos)
        << zeile;
}

TEST_F(PlanLadenTest, LaedtJedePlanDateiUndZaehltIhreGroesse)
{
    legePlanAn("a1", "Bäckerei");
    legePlanAn("b2", "Laden");

    const PlanLadeBericht bericht = ladeAllePlaene(speicher, ablage, leser());

    EXPECT_EQ(bericht.plaene, 2u);
    ASSERT_NE(speicher.planMitId("a1"), nullptr);
    ASSERT_NE(speicher.planMitId("b2"), nullptr);
    std::size_t zeichen = 0;
    for (const PlanPtr& plan : speicher.sichtbarePlaene())
        zeichen += zeichenAnzahl(plan->dokument().dump());
    // Adding 512 before the division rounds to the nearest kilobyte: 511 characters give 0, 512
    // give 1.
    EXPECT_EQ(bericht.kilobyte, static_cast<long long>((zeichen + 512) / 1024));
    EXPECT_NE(diagnoseZeilen().back().find(" · 2 Pläne, "), std::string::npos);
}

TEST_F(PlanLadenTest, PlanDessenMigrationScheitertBleibtAlsUnlesbarerPlanMitEintrag)
{
    const Json basis{{"name", "Gut"}, {"startDate", "2026-01-01"}, {"years", 3}};
    ASSERT_TRUE(ablage.speicherePlanDatei("gut", basis));
    const std::pair<const char*, Json> kaputt[] = {
        {"jahreText", "drei"}, {"jahreViele", 1001}, {"provision", "x"}};
    for (const auto& [id, wert] : kaputt) {
        Json d = basis;
        // The id decides which key is spoiled: two cases break years, by type and by size, the
        // third replaces the provision object with a text.
        d[std::string(id) == "provision" ? "provision" : "years"] = wert;
        d["name"] = id;
        ASSERT_TRUE(ablage.speicherePlanDatei(id, d));
    }

    const PlanLadeBericht bericht = ladeAllePlaene(speicher, ablage, leser());

    // The unreadable plans count as well: one good and three broken make four.
    EXPECT_EQ(bericht.plaene, 4u);
    for (const auto& [id, wert] : kaputt) {
        const PlanPtr plan = speicher.planMitId(id);
        ASSERT_NE(plan, nullptr) << id;
        EXPECT_EQ(plan->planName(), id);
        const std::string eintrag = std::string("Plan nicht lesbar · ") + id + ": ";
        EXPECT_EQ(std::count_if(diagnoseZeilen().begin(), diagnoseZeilen().end(),
                                [&](const std::string& z) { return z.find(eintrag) != z.npos; }),
                  1)
            << id;
    }
}

TEST_F(PlanLadenTest, DieErsteFehlendeVorlageBeendetDieListe)
{
    struct Fall
    {
        const char* fehlt;
        std::size_t vorlagen;
    };
    const Fall faelle[] = {{"assets/vorlage.json", 0}, {"assets/musterdaten.json", 1}};
    for (const Fall& fall : faelle) {
        // A new store for each case, because templates already present would keep the list from
        // being filled.
        PlanSpeicher eigener{ablage};
        auto ohne = assets;
        ohne.erase(fall.fehlt);
        // The reader sees the reduced map between the two swaps; the second one restores the full
        // map for the next case.
        std::swap(assets, ohne);
        ladeAllePlaene(eigener, ablage, leser());
        std::swap(assets, ohne);
        EXPECT_EQ(eigener.vorlagen().size(), fall.vorlagen) << fall.fehlt;
        EXPECT_TRUE(eigener.geladen());
    }
}

TEST_F(PlanLadenTest, VorhandeneVorlagenBleiben)
{
    // A list that is not empty is left as it is: neither replaced nor extended by the two assets.
    speicher.vorlagen().push_back(Json{{"name", "Alt"}});
    ladeAllePlaene(speicher, ablage, leser());
    ASSERT_EQ(speicher.vorlagen().size(), 1u);
    EXPECT_EQ(speicher.vorlagen()[0]["name"], "Alt");
}

TEST(ZeichenAnzahl, ZaehltUtf16Einheiten)
{
    struct Fall
    {
        const char* text;
        std::size_t einheiten;
    };
    // The emoji lies outside the basic plane and takes two units, so "a😀b" counts 1 + 2 + 1 = 4,
    // while the euro sign is one unit despite its three UTF-8 bytes.
    const Fall faelle[] = {{"", 0}, {"abc", 3}, {"Pläne", 5}, {"€", 1}, {"a😀b", 4}};
    for (const Fall& fall : faelle)
        EXPECT_EQ(zeichenAnzahl(fall.text), fall.einheiten) << fall.text;
}

} // namespace
} // namespace kwx
