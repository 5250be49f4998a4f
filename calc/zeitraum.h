#pragma once

#include "core/geteilte_liste.h"
#include "core/plan.h"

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

// Sum of a monthly series over the period's months, added in month order from 0.0. Months beyond
// the series count as 0.
double summeImZeitraum(const std::vector<double>& reihe, const Zeitraum& zeitraum);
inline double summeImZeitraum(const Reihe& reihe, const Zeitraum& zeitraum)
{
    return summeImZeitraum(reihe.alle(), zeitraum);
}
// The same for the series `schluessel` of the plan's result; an unknown key fails as the result's
// series lookup does. Defined with the result access.
double summeImZeitraum(const Plan& plan, std::string_view schluessel, const Zeitraum& zeitraum);

} // namespace kwx
