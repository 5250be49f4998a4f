#include "calc/kontostand.h"
#include "calc/rechenkern.h"
#include "core/plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kwx {
namespace {

std::shared_ptr<Json> dokument(const char* datei)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/calc/daten/" + datei);
    std::stringstream text;
    text << ein.rdbuf();
    return std::make_shared<Json>(Json::parse(text.str()));
}

TEST(PlanErgebnis, EinmalBerechnetUndGeteilt)
{
    const Plan plan("p1", dokument("golden_gruender.json"));
    const Rechenergebnis& erstes = plan.ergebnis();
    EXPECT_EQ(&erstes, &plan.ergebnis());
    EXPECT_EQ(erstes.reihen.size(), 63u); // 62 fixed keys and the plan's one cost category
    EXPECT_NEAR(summeImPlanjahr(plan, "erloese", 1), 6000, 1e-9);
    EXPECT_NEAR(kontostandMonatsende(plan, 11), 6143, 1e-9);
    const auto [monat, saldo] = tiefsterKontostand(plan);
    EXPECT_EQ(monat, 35);
    EXPECT_NEAR(zusaetzlicherFinanzierungsbedarf(plan), plan.liquiditaetsReserve() - saldo, 1e-9);
    // The compact JSON text has about 1,467 characters: 1.43 KB rounds to 1.
    EXPECT_EQ(zeitmessungsDetail(plan), "3 Jahre, 1 KB Plandaten");
}

TEST(PlanErgebnis, FehlgeschlagenerLaufHinterlaesstNichts)
{
    const std::shared_ptr<Json> d = dokument("golden_gruender.json");
    // A damaged file: one month short.
    Json& betrag = (*d)["kosten"]["kommunikation"][0]["betrag"];
    betrag.erase(betrag.size() - 1);
    const Plan plan("p2", d);
    EXPECT_THROW(plan.ergebnis(), RechenFehler);
    EXPECT_THROW(plan.ergebnis(), RechenFehler); // tried again, not remembered
}

} // namespace
} // namespace kwx
