/*
 * Marks a finding of a plan as checked and takes the mark back, following the list of keys in the
 * plan document. The store is asked for the plan again after each change, since the test compares
 * the stored state.
 */
#include "shell/plan/plausibilitaet_markierung.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "core/plan_speicher.h"
#include "plan_fixturen.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(PlausibilitaetMarkierung, MarkiertUndEntfernt)
{
    test::BildschirmUmgebung u;
    PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("gruender"));
    const auto hinweise = pruefePlan(*plan);
    ASSERT_FALSE(hinweise.empty());
    const Hinweis& h = hinweise.front();
    // Plants a key that belongs to no finding, to show that the next marking clears it out.
    u.speicher.aktualisierePlan(plan->planId(), [](Json& d) { d["plausibilitaetGeprueft"] = {"veraltet"}; });

    setzePlausibilitaetGeprueft(u.kontext(), *u.speicher.planMitId(plan->planId()), h, true);
    plan = u.speicher.planMitId(plan->planId());
    // Keys of findings that no longer exist go.
    EXPECT_EQ(plan->dokument()["plausibilitaetGeprueft"], Json::array({h.schluessel}));
    EXPECT_TRUE(u.speicher.kannRueckgaengig(plan->planId()));
    EXPECT_EQ(u.dateien[plan->planId()].find("veraltet"), std::string::npos);

    setzePlausibilitaetGeprueft(u.kontext(), *plan, h, false);
    // Removing the last mark drops the whole field instead of leaving an empty list.
    EXPECT_FALSE(u.speicher.planMitId(plan->planId())->dokument().contains("plausibilitaetGeprueft"));
}

} // namespace
} // namespace kwx
