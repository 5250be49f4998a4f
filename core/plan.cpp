#include "core/plan.h"

#include "core/datum.h"
#include "core/plan_lesen.h"
#include "core/szenario_overlay.h"

#include <stdexcept>

namespace kwx {

Plan::Plan(std::string planId, std::shared_ptr<Json> dokument,
           std::shared_ptr<const SzenarioAbweichungen> abweichungen, int zahlungsverzugMonate,
           PlanPtr wasWaereWennBasis)
    : istWasWaereWenn(wasWaereWennBasis != nullptr), basisPlan(std::move(wasWaereWennBasis)),
      planId_(std::move(planId)), dokument_(std::move(dokument)), abweichungen_(std::move(abweichungen)),
      zahlungsverzugMonate_(zahlungsverzugMonate)
{
    if (!dokument_) throw std::invalid_argument("Plan ohne Dokument");
}

Plan::~Plan() = default;

const PlanModell& Plan::modellDesPlans() const
{
    if (!modell_) {
        // Assigned only after a complete build, so a failed read leaves nothing behind.
        // A variant of the very document starts from the plain plan's model instead of reading it again.
        PlanModell modell =
            !vorgaengerModell_ ? lesePlan(*dokument_)
            : vorgaengerDokument_ == dokument_
                ? *vorgaengerModell_
                : lesePlan(*dokument_, *vorgaengerDokument_, *vorgaengerModell_, vorgaengerAenderung_.get());
        if (abweichungen_) modell = mitSzenario(modell, *abweichungen_, zahlungsverzugMonate_);
        modell_ = std::make_shared<const PlanModell>(std::move(modell));
        vorgaengerModell_.reset();
        vorgaengerDokument_.reset();
        vorgaengerAenderung_.reset();
    }
    return *modell_;
}

void Plan::merkeVorgaenger(const Plan& vorher, std::shared_ptr<const JsonAenderung> aenderung) const
{
    // Only the plain reading of a document can be taken over, and only from a model already built; a
    // variant takes it over only for its very document.
    if (modell_ || vorher.abweichungen_ || !vorher.modell_ || &vorher == this) return;
    if (abweichungen_ && vorher.dokument_ != dokument_) return;
    vorgaengerDokument_ = vorher.dokument_;
    vorgaengerModell_ = vorher.modell_;
    vorgaengerAenderung_ = vorgaengerDokument_ == dokument_ ? nullptr : std::move(aenderung);
}

int Plan::planStartJahr() const
{
    return modellDesPlans().startDate.jahr;
}

int Plan::planJahre() const
{
    return modellDesPlans().years;
}

std::string Plan::planName() const
{
    const auto it = dokument_->find("name");
    if (it == dokument_->end() || it->is_null()) return "Plan";
    if (!it->is_string()) throw PlanLeseFehler("name", "kein Text");
    return it->get<std::string>();
}

double Plan::liquiditaetsReserve() const
{
    const auto it = dokument_->find("liquiditaetsreserve");
    if (it == dokument_->end() || it->is_null()) return 0;
    if (!it->is_number()) throw PlanLeseFehler("liquiditaetsreserve", "keine Zahl");
    return it->get<double>();
}

std::optional<int> Plan::monatImPlan(const std::optional<std::string>& datum) const
{
    if (!datum) return std::nullopt;
    const std::optional<Datum> tag = leseIsoDatum(*datum);
    if (!tag) throw std::invalid_argument("kein Datum: " + *datum);
    return planMonat(*tag, planStartJahr());
}

std::string Plan::datumAusMonat(int m) const
{
    return planMonatsAnfang(planStartJahr(), m).alsText();
}

} // namespace kwx
