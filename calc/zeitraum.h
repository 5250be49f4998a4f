#pragma once

#include "calc/plan_ergebnis.h"
#include "core/geteilte_liste.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

// One period column: plan months vonMonat .. bisMonat - 1 (0 = January of the first plan year).
struct Zeitraum
{
    std::string bezeichnung; // heading in the current UI language
    int vonMonat = 0;
    int bisMonat = 0; // exclusive

    bool operator==(const Zeitraum&) const = default;
};

// The twelve months of plan year k (from 0), January first, labelled with the short month names
// of the current language and no year.
std::vector<Zeitraum> monatsSpalten(int planJahr);
// The twelve months of plan year k followed by the column "Jahr" over the whole year.
std::vector<Zeitraum> monatsSpaltenMitJahr(int planJahr);
// One column per plan year, labelled with its calendar year.
std::vector<Zeitraum> jahresSpalten(int startJahr, int jahre);
inline std::vector<Zeitraum> jahresSpalten(const Plan& plan)
{
    return jahresSpalten(plan.planStartJahr(), plan.modell().years);
}

// The value function's result for each period, in their order.
std::vector<double> werteJeZeitraum(const std::vector<Zeitraum>& zeitraeume,
                                    const std::function<double(const Zeitraum&)>& wert);

// Sum of a monthly series over months von .. bis - 1, added in month order from 0.0. Months before 0
// or beyond the series count as 0. Every period and year sum of calc adds through this.
double summeDerMonate(const std::vector<double>& reihe, int von, int bis);
// Sum of plan year k (months 12k .. 12k + 11).
inline double jahressumme(const std::vector<double>& reihe, int k)
{
    return summeDerMonate(reihe, 12 * k, 12 * k + 12);
}
// Sum of a monthly series over the period's months.
inline double summeImZeitraum(const std::vector<double>& reihe, const Zeitraum& zeitraum)
{
    return summeDerMonate(reihe, zeitraum.vonMonat, zeitraum.bisMonat);
}
inline double summeImZeitraum(const Reihe& reihe, const Zeitraum& zeitraum)
{
    return summeImZeitraum(reihe.alle(), zeitraum);
}
// The same for the series `schluessel` of the plan's result; an unknown key fails as the result's
// series lookup does. Defined with the result access.
double summeImZeitraum(const Plan& plan, std::string_view schluessel, const Zeitraum& zeitraum);

} // namespace kwx
