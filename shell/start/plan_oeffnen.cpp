#include "shell/start/plan_oeffnen.h"

#include "shell/plan/plan_ansicht.h"

#include <utility>

namespace kwx {

namespace {

PlanOeffner& planOeffner()
{
    static PlanOeffner oeffner;
    return oeffner;
}

} // namespace

void setzePlanOeffner(PlanOeffner oeffner)
{
    planOeffner() = std::move(oeffner);
}

void oeffnePlan(const Kontext& kontext, const PlanPtr& plan)
{
    if (!plan) return;
    // A copy: the opener may replace itself while it runs.
    const PlanOeffner oeffner = planOeffner();
    if (oeffner)
        oeffner(kontext, plan);
    else
        oeffnePlanAnsicht(kontext, plan->planId());
}

} // namespace kwx
