#include "calc/abschreibung.h"

#include <algorithm>
#include <cmath>

namespace kwx {

namespace {

// Net price up to which a low-value asset is written off at once.
constexpr double gwgGrenze = 800.0;

} // namespace

std::vector<double> abschreibungsReihe(const PlanModell& modell, const Investition& investition,
                                       bool vorsteuerNichtAbziehbar)
{
    const int monate = std::max(0, modell.years) * 12;
    std::vector<double> werte(static_cast<std::size_t>(monate), 0.0);
    if (!investition.datum || investition.nettopreis == 0) return werte;

    const double basis =
        vorsteuerNichtAbziehbar ? investition.nettopreis * (1 + investition.ustSatz) : investition.nettopreis;
    const int k = planMonat(*investition.datum, modell.startDate.jahr);

    // The low-value limit applies to the net price, whatever the base.
    if ((investition.gwg && investition.nettopreis <= gwgGrenze) || !(investition.afaJahre > 0)) {
        if (k >= 0 && k < monate) werte[static_cast<std::size_t>(k)] = basis;
        return werte;
    }

    // At least one month; a fractional life leaves the remainder to its last month.
    const double jahre = std::max(investition.afaJahre, 1.0 / 12.0);
    const double betrag = basis / (jahre * 12);
    // Compared in doubles: a huge life must not be converted to an int.
    const double letzter = static_cast<double>(k) + std::ceil(jahre * 12) - 1;
    const int bis = letzter < monate - 1 ? static_cast<int>(letzter) : monate - 1;
    for (int j = std::max(k, 0); j <= bis; ++j)
        werte[static_cast<std::size_t>(j)] = std::min(betrag, std::max(0.0, basis - (j - k) * betrag));
    return werte;
}

} // namespace kwx
