#pragma once

#include "core/json.h"
#include "core/plan_modell.h"

#include <memory>
#include <optional>
#include <string>

namespace kwx {

struct PlanAbleitungen;
struct SzenarioAbweichungen;
struct PlanRechnung;

class Plan;
using PlanPtr = std::shared_ptr<const Plan>;

// One stored plan (or a scenario variant of one): id, document, typed model, and a slot for what the
// calculation derives from it. Built on first use; a member whose build throws keeps nothing and is
// built again on the next read. The object is replaced, never changed, when its plan changes.
//
// Where the result comes from: calc/plan_ergebnis.h defines `PlanRechnung`, which runs the engine
// (calc/rechenkern.h) on `modell()` and keeps the result, the scenario variants and the what-if
// variant in this plan's slot. The members below only forward there, so a later folder that
// includes calc/plan_ergebnis.h writes `plan->ergebnis()`; core itself cannot call them.
class Plan : public std::enable_shared_from_this<Plan>
{
  public:
    // `dokument` is shared with the plan store. `abweichungen` is null for a stored plan.
    // `wasWaereWennBasis` is set only for the what-if variant of that plan.
    Plan(std::string planId, std::shared_ptr<Json> dokument,
         std::shared_ptr<const SzenarioAbweichungen> abweichungen = nullptr, int zahlungsverzugMonate = 0,
         PlanPtr wasWaereWennBasis = nullptr);
    ~Plan();

    const std::string& planId() const { return planId_; }
    const Json& dokument() const { return *dokument_; }
    const std::shared_ptr<Json>& geteiltesDokument() const { return dokument_; }
    const SzenarioAbweichungen* abweichungen() const { return abweichungen_.get(); }
    const std::shared_ptr<const SzenarioAbweichungen>& geteilteAbweichungen() const { return abweichungen_; }
    int zahlungsverzugMonate() const { return zahlungsverzugMonate_; }

    // True for the what-if variant only.
    const bool istWasWaereWenn;
    // The what-if variant's base plan, else null. Does not own the base (the base owns its
    // variant); every pointer to the variant that planMitWasWaereWenn hands out keeps the base alive.
    const PlanPtr basisPlan;

    // The typed model: lesePlan of the document, for a variant passed through mitSzenario.
    const PlanModell& modellDesPlans() const;
    // The stored plan this one was edited from: when its model is built, this plan's model takes
    // over its typed lines for the lines that did not change; a variant of the same document takes
    // over its whole model. Held only until the model is built.
    // `aenderung`, when given, tells where this plan's document differs from that plan's.
    void merkeVorgaenger(const Plan& vorher, std::shared_ptr<const JsonAenderung> aenderung = nullptr) const;
    const PlanModell& modell() const { return modellDesPlans(); }

    // Derived by calc (see above); the template parameter only defers the lookup to the caller.
    template <class R = PlanRechnung> const auto& ergebnis() const { return R::ergebnis(*this); }
    template <class R = PlanRechnung> const auto& szenarioEinstellungen() const
    {
        return R::szenarioEinstellungen(*this);
    }
    template <class R = PlanRechnung> PlanPtr worstCase() const { return R::worstCase(*this); }
    template <class R = PlanRechnung> PlanPtr bestCase() const { return R::bestCase(*this); }
    template <class R = PlanRechnung> const auto& wasWaereWennEinstellung() const
    {
        return R::wasWaereWennEinstellung(*this);
    }
    // The what-if variant, or this plan itself when no what-if setting is active.
    template <class R = PlanRechnung> PlanPtr planMitWasWaereWenn() const
    {
        return R::planMitWasWaereWenn(*this);
    }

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
    friend struct PlanRechnung;

    std::string planId_;
    std::shared_ptr<Json> dokument_;
    std::shared_ptr<const SzenarioAbweichungen> abweichungen_;
    int zahlungsverzugMonate_ = 0;

    mutable std::shared_ptr<const PlanModell> modell_;
    mutable std::shared_ptr<const Json> vorgaengerDokument_;
    mutable std::shared_ptr<const PlanModell> vorgaengerModell_;
    mutable std::shared_ptr<const JsonAenderung> vorgaengerAenderung_;
    // Owned and typed by calc; empty until the first derived value is asked for.
    mutable std::shared_ptr<PlanAbleitungen> ableitungen_;
};

} // namespace kwx
