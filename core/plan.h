#pragma once

#include "core/json.h"
#include "core/plan_modell.h"

#include <memory>
#include <optional>
#include <string>

namespace kwx {

struct Rechenergebnis;
struct Szenarien;
struct SzenarioAbweichungen;
struct SzenarioRechnerEinstellung;

class Plan;
using PlanPtr = std::shared_ptr<const Plan>;

// One stored plan (or a scenario variant of one): id, document and the members built on first use.
// A member whose build throws keeps nothing and is built again on the next read. The object is
// replaced, never changed, when its plan changes.
class Plan : public std::enable_shared_from_this<Plan>
{
public:
    // `dokument` is shared with the plan store. `abweichungen` is null for a stored plan.
    Plan(std::string planId, std::shared_ptr<Json> dokument,
         std::shared_ptr<const SzenarioAbweichungen> abweichungen = nullptr, int zahlungsverzugMonate = 0);
    ~Plan();

    const std::string& planId() const { return planId_; }
    const Json& dokument() const { return *dokument_; }
    const std::shared_ptr<Json>& geteiltesDokument() const { return dokument_; }
    const SzenarioAbweichungen* abweichungen() const { return abweichungen_.get(); }
    const std::shared_ptr<const SzenarioAbweichungen>& geteilteAbweichungen() const { return abweichungen_; }
    int zahlungsverzugMonate() const { return zahlungsverzugMonate_; }

    // What-if variant only: set by the variant builder right after construction.
    bool istWasWaereWenn = false;
    // Does not own the base plan (the base owns its variant); every pointer to the variant that
    // planMitWasWaereWenn hands out keeps the base alive.
    PlanPtr basisPlan;

    // The typed model: lesePlan of the document, for a variant passed through mitSzenario.
    const PlanModell& modellDesPlans() const;
    const PlanModell& modell() const { return modellDesPlans(); }

    // Members computed by the calculation library.
    const Rechenergebnis& ergebnis() const;
    const Szenarien& szenarioEinstellungen() const;
    PlanPtr worstCase() const;
    PlanPtr bestCase() const;
    const SzenarioRechnerEinstellung& wasWaereWennEinstellung() const;
    // The what-if variant, or this plan itself when no what-if setting is active.
    PlanPtr planMitWasWaereWenn() const;

    int planStartJahr() const;
    int planJahre() const;
    // Text under `name`; "Plan" when missing or null.
    std::string planName() const;
    // Number under `liquiditaetsreserve`; 0 when missing or null.
    double liquiditaetsReserve() const;
    // Month index of an ISO date text; none for none; throws for a text that is no date.
    std::optional<int> monatImPlan(const std::optional<std::string>& datum) const;
    // "YYYY-MM-01" of month index m (m >= 0).
    std::string datumAusMonat(int m) const;

private:
    std::string planId_;
    std::shared_ptr<Json> dokument_;
    std::shared_ptr<const SzenarioAbweichungen> abweichungen_;
    int zahlungsverzugMonate_ = 0;

    // Built on first use. The what-if member never holds this object itself (that would be a
    // reference cycle): `wasWaereWennIstSelbst_` stands for it.
    mutable std::shared_ptr<const PlanModell> modell_;
    mutable std::shared_ptr<const Rechenergebnis> ergebnis_;
    mutable std::shared_ptr<const Szenarien> szenarien_;
    mutable PlanPtr worstCase_;
    mutable PlanPtr bestCase_;
    mutable std::shared_ptr<const SzenarioRechnerEinstellung> wasWaereWennEinstellung_;
    mutable PlanPtr wasWaereWenn_;
    mutable bool wasWaereWennIstSelbst_ = false;
};

} // namespace kwx
