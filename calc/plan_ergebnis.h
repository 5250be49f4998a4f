#pragma once

#include "core/plan.h"

namespace kwx {

struct Rechenergebnis;
struct Szenarien;
struct SzenarioRechnerEinstellung;

// The derived values of one plan object. The what-if member never holds the plan itself:
// `wasWaereWennIstSelbst` stands for it.
struct PlanAbleitungen
{
    std::shared_ptr<const Rechenergebnis> ergebnis;
    std::shared_ptr<const Szenarien> szenarien;
    PlanPtr worstCase;
    PlanPtr bestCase;
    std::shared_ptr<const SzenarioRechnerEinstellung> wasWaereWennEinstellung;
    PlanPtr wasWaereWenn;
    bool wasWaereWennIstSelbst = false;
};

// What the calculation derives from a plan object, built on first use and kept in the plan's slot
// (the Plan members of the same names forward here). A build that throws keeps nothing, so the next
// read builds again.
struct PlanRechnung
{
    // The engine's result of the plan's model (calc/rechenkern.h), timed in check mode.
    static const Rechenergebnis& ergebnis(const Plan& plan);
    // The worst and best case settings of the document (`szenarien`).
    static const Szenarien& szenarioEinstellungen(const Plan& plan);
    static PlanPtr worstCase(const Plan& plan);
    static PlanPtr bestCase(const Plan& plan);
    // The what-if settings of the document (`szenarioRechner`).
    static const SzenarioRechnerEinstellung& wasWaereWennEinstellung(const Plan& plan);
    // The what-if variant, or the plan itself when no what-if setting is active. The variant never
    // holds the plan itself (that would be a reference cycle).
    static PlanPtr planMitWasWaereWenn(const Plan& plan);

  private:
    static PlanAbleitungen& ableitungen(const Plan& plan);
};

} // namespace kwx
