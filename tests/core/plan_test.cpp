/*
 * Checks how Plan answers queries from a JSON document it shares with its caller. The tests keep
 * their own pointer to the document and edit it after the Plan is built. That separates values
 * read afresh on each call, such as name and reserve, from the model, which is built on first use
 * and then kept. Month numbers and the scenario overlay with its payment delay are covered too.
 */
#include "core/plan.h"

#include "core/plan_lesen.h"
#include "core/szenario_abweichungen.h"

#include <gtest/gtest.h>

using namespace kwx;

namespace {

std::shared_ptr<Json> dokument(const char* start = "2026-01-01")
{
    auto d = std::make_shared<Json>(Json::parse(R"({"startDate":"","years":3,"ustPflicht":true,
        "istVersteuerung":false,"kapitalgesellschaft":false,"kstMonate":[],"gewstPflicht":false,
        "gewstMonate":[],"provision":{},"kosten":{},
        "erloese":[{"name":"Beratung","menge":[2,2],"preis":[100,50]}]})"));
    (*d)["startDate"] = start;
    return d;
}

} // namespace

TEST(Plan, monatUndDatumSindUmkehrbar)
{
    const Plan plan("p1", dokument("2026-04-01"));
    EXPECT_EQ(plan.planStartJahr(), 2026);
    EXPECT_EQ(plan.planJahre(), 3);
    struct Fall
    {
        int monat;
        const char* datum;
    };
    // Month 0 is January of the start year although the plan starts in April, so March 2027 is 12
    // + 2 = 14. Month 36 lies just past the three years and still converts.
    const Fall faelle[] = {{0, "2026-01-01"}, {14, "2027-03-01"}, {35, "2028-12-01"}, {36, "2029-01-01"}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(plan.datumAusMonat(f.monat), f.datum);
        EXPECT_EQ(plan.monatImPlan(std::string(f.datum)), f.monat);
    }
    // A date before the start year gives a negative index and is not clamped to 0.
    EXPECT_EQ(plan.monatImPlan(std::string("2025-12-01")), -1);
    EXPECT_EQ(plan.monatImPlan(std::string("2027-03-15T00:00:00Z")), 14);
    EXPECT_EQ(plan.monatImPlan(std::nullopt), std::nullopt);
    EXPECT_ANY_THROW(plan.monatImPlan(std::string("März 2027")));
}

TEST(Plan, nameUndReserveMitVorgaben)
{
    auto d = dokument();
    const Plan plan("p1", d);
    EXPECT_EQ(plan.planName(), "Plan");
    EXPECT_EQ(plan.liquiditaetsReserve(), 0);
    (*d)["name"] = nullptr;
    (*d)["liquiditaetsreserve"] = nullptr;
    // An explicit null counts like a missing key, while a value of the wrong type, such as the 3
    // below, throws.
    EXPECT_EQ(plan.planName(), "Plan");
    EXPECT_EQ(plan.liquiditaetsReserve(), 0);
    (*d)["name"] = "Café Lindner";
    (*d)["liquiditaetsreserve"] = 2500;
    EXPECT_EQ(plan.planName(), "Café Lindner");
    EXPECT_EQ(plan.liquiditaetsReserve(), 2500);
    (*d)["name"] = 3;
    EXPECT_ANY_THROW(plan.planName());
}

TEST(Plan, nameUndReserveBrauchenKeinModell)
{
    auto d = std::make_shared<Json>(Json::parse(R"({"name":"Nur Name","liquiditaetsreserve":1000.5})"));
    const Plan plan("p1", d);
    EXPECT_EQ(plan.planName(), "Nur Name");
    EXPECT_EQ(plan.liquiditaetsReserve(), 1000.5);
    EXPECT_THROW(plan.planJahre(), PlanLeseFehler);
}

TEST(Plan, modellWirdEinmalGebautUndFehlschlagNichtBehalten)
{
    auto d = dokument();
    d->erase("kosten");
    const Plan plan("p1", d);
    EXPECT_THROW(plan.modellDesPlans(), PlanLeseFehler);
    // The failed build leaves nothing cached, so adding the key below lets this same object
    // succeed.
    EXPECT_THROW(plan.modellDesPlans(), PlanLeseFehler);

    (*d)["kosten"] = Json::object();
    const PlanModell& erstes = plan.modellDesPlans();
    EXPECT_EQ(erstes.years, 3);
    (*d)["years"] = 5; // the built model is kept for the life of the object
    EXPECT_EQ(&plan.modell(), &erstes);
    EXPECT_EQ(plan.planJahre(), 3);
}

TEST(Plan, varianteLiestModellDurchDasOverlay)
{
    auto d = dokument();
    auto abweichungen = std::make_shared<SzenarioAbweichungen>();
    abweichungen->erloese = -0.1;
    const Plan variante("p1", d, abweichungen, 2);
    EXPECT_EQ(variante.abweichungen(), abweichungen.get());
    EXPECT_EQ(variante.zahlungsverzugMonate(), 2);
    EXPECT_EQ(&variante.dokument(), d.get());
    const PlanModell& m = variante.modellDesPlans();
    // The overlay scales the price on reading: 100 * (1 - 0.1) = 90.
    EXPECT_DOUBLE_EQ(m.erloese[0].preis[0], 90);
    EXPECT_EQ(m.forderungsverteilung.alle(), (std::vector<double>{0, 0}));

    // A stored plan ignores the delay.
    const Plan gespeichert("p1", d, nullptr, 2);
    // Still 100 after the variant was read, so the overlay did not write its 90 into the shared
    // document.
    EXPECT_DOUBLE_EQ(gespeichert.modellDesPlans().erloese[0].preis[0], 100);
    EXPECT_TRUE(gespeichert.modellDesPlans().forderungsverteilung.empty());
}
