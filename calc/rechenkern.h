#pragma once

#include "calc/plan_ergebnis.h"

#include "calc/rechenergebnis.h"
#include "core/datum.h"
#include "core/plan_modell.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwx {

// A plan the engine cannot calculate (a monthly list shorter than the plan, a period outside 1..14
// years). The file check turns it into its "unvollständiger Plan" refusal.
class RechenFehler : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// A figure whose magnitude reaches this is refused as not finite (RechenFehler): amounts near the
// limit of double turn into infinity or NaN once a page adds or formats them.
inline constexpr double endlichkeitsGrenze = 1e300;

// Absolute month number of a date: year * 12 + month - 1.
int absoluterMonat(const Datum& datum);
// "YYYY-MM" of an absolute month number (year with at least four digits).
std::string monatsSchluessel(int absolut);
std::vector<double> nullReihe(int n);

// The engine of one calculation: created on a model, `berechne` runs once, then it is dropped. The
// fixed series it publishes are listed in calc/ergebnis_reihen.h.
class Rechenkern
{
  public:
    explicit Rechenkern(PlanModell modell) : modell(std::move(modell)) {}

    PlanModell modell;

    int erstesPlanjahr() const { return modell.startDate.jahr; }
    int basisMonat() const { return erstesPlanjahr() * 12; }
    int startMonatsIndex() const { return modell.startDate.monat - 1; }
    int planMonate() const { return modell.years * 12; }
    // Grid month of a date; negative before the first plan year.
    int planMonatVonDatum(const Datum& datum) const { return planMonat(datum, erstesPlanjahr()); }
    bool liegtImPlan(int m) const { return m >= startMonatsIndex() && m < planMonate(); }

    // The whole calculation. Throws RechenFehler for a plan it cannot calculate.
    Rechenergebnis berechne() const;

    // The owner's private need per grid month: cost items positive, income items negative.
    std::vector<double> privatBedarfJeMonat() const;

    // Adds each entry (absolute month -> amount) at grid month key - basisMonat; entries outside the
    // grid are dropped, with `nurImPlan` also those before the start month.
    void uebertrageKreditMonate(const std::map<int, double>& karte, std::vector<double>& ziel,
                                bool nurImPlan) const;

    // Checks what the calculation relies on: a period of 1..14 years and monthly lists of full length.
    void pruefeModell() const;
};

// The result of a plan object's model (with its scenario overlay). PlanRechnung::ergebnis
// (calc/plan_ergebnis.h, spelt plan->ergebnis()) computes it once per plan object and keeps it there.
Rechenergebnis berechnePlanModell(const Plan& plan);
// berechnePlanModell, timed in check mode.
Rechenergebnis berechneErgebnis(const Plan& plan);

// The check-mode timing line for a run of `millisekunden`, or empty below 100 ms.
std::string zeitmessungsZeile(long long millisekunden);
// "<years> Jahre, <KB> KB Plandaten" of a plan.
std::string zeitmessungsDetail(const Plan& plan);

// Runs `rechnung` and returns its result unchanged; in check mode a run of 100 ms or more is logged
// with the detail that `detail` yields (built only then).
Rechenergebnis mitZeitmessung(const std::function<Rechenergebnis()>& rechnung,
                              const std::function<std::string()>& detail);

} // namespace kwx
