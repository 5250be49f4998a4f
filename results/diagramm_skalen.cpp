/*
 * Computes ranges, ticks, month marks and texts for the charts from plain numbers, with no
 * drawing. Months are counted from January of the first plan year, so 11 is its December, and the
 * mark and text functions turn such an index into a calendar year with startJahr. The functions
 * keep no state and can be called in any order, though a range from wertebereichMitNull is what
 * achsenWerte can take as its limits.
 */
#include "results/diagramm_skalen.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"

#include <cmath>
#include <optional>

namespace kwx {

std::pair<double, double> wertebereichMitNull(const std::vector<double>& werte)
{
    double max = 0;
    double min = 0;
    for (double v : werte) {
        if (v > max) max = v;
        if (v < min) min = v;
    }
    if (max == min) max = 1;
    // The larger value comes first: {-40, 120} gives (120, -40), and no values give (1, 0).
    return {max, min};
}

std::vector<double> achsenWerte(double min, double max)
{
    std::vector<double> ticks;
    if (min < -0.5) ticks.push_back(min);
    if (!(max > 0)) {
        ticks.push_back(0);
        return ticks;
    }
    static constexpr double faktoren[] = {1, 2, 5};
    for (int k = 2; k < 15; ++k) {
        const double potenz = std::pow(10.0, k);
        for (double f : faktoren) {
            const double schritt = f * potenz;
            // The first step that fits at most three times wins: max 350 takes 100 and gives 0 to
            // 300, max 1200 takes 500 and gives 0, 500, 1000. Below 100 just the 0 remains.
            const double n = std::floor(max / schritt + 1e-9);
            if (n + 1 <= 4) {
                // n is 0..3 here, so the conversion is safe.
                const int anzahl = static_cast<int>(n);
                for (int i = 0; i <= anzahl; ++i)
                    ticks.push_back(i * schritt);
                return ticks;
            }
        }
    }
    ticks.push_back(0);
    return ticks;
}

std::vector<int> quartalsMarken(int erster, int letzter)
{
    std::vector<int> marken;
    // Counting from 2 whatever `erster` is keeps the quarters aligned: 4 to 16 gives 5, 8 and 14.
    for (int m = 2; m <= letzter; m += 3)
        if (m >= erster && m % 12 != 11) marken.push_back(m);
    return marken;
}

std::vector<JahresendMarke> jahresendMarken(int startJahr, int erster, int letzter,
                                            const std::function<double(int)>& position)
{
    std::vector<JahresendMarke> marken;
    for (int m = 11; m <= letzter; m += 12)
        if (m >= erster) marken.push_back({startJahr + m / 12, position(m)});
    return marken;
}

std::string breakEvenText(const BreakEvenDaten& daten, int startJahr)
{
    if (!daten.breakEvenMonat)
        return uebersetze("Im Planungszeitraum decken die Umsätze die Kosten noch nicht dauerhaft.");
    const int monat = *daten.breakEvenMonat;
    if (monat == daten.startIndex) return uebersetze("Die Umsätze decken die Kosten in jedem Monat.");
    // The second modulo keeps negative months within 0 to 11: -1 gives 11 and the year before
    // startJahr, 14 gives 2 and the year after.
    const int rest = ((monat % 12) + 12) % 12;
    const int jahr = startJahr + (monat - rest) / 12;
    const std::string name =
        std::string(kurzeMonatsnamen()[static_cast<std::size_t>(rest)]) + " " + std::to_string(jahr);
    return uebersetze("Ab {0} decken die Umsätze die Kosten dauerhaft.", std::vector<std::string>{name});
}

std::string jahresKurzLabel(int jahr, int anzahlJahre, const std::string& apostroph)
{
    if (anzahlJahre < 8) return std::to_string(jahr);
    const int zwei = ((jahr % 100) + 100) % 100;
    return apostroph + (zwei < 10 ? "0" : "") + std::to_string(zwei);
}

std::vector<bool> freieBeschriftungen(const std::vector<std::pair<double, double>>& spannen, double luecke)
{
    std::vector<bool> frei(spannen.size(), false);
    std::optional<double> naechsteLinks;
    for (std::size_t k = spannen.size(); k-- > 0;) {
        // Compared with the last label kept, not the direct neighbour: for (0, 30), (35, 65), (70,
        // 100) and gap 8 the middle one goes, and the first stays.
        if (naechsteLinks && spannen[k].second + luecke > *naechsteLinks) continue;
        frei[k] = true;
        naechsteLinks = spannen[k].first;
    }
    return frei;
}

} // namespace kwx
