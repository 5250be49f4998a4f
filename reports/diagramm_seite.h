#pragma once

#include "calc/kennzahlen.h"
#include "reports/bericht_diagramme.h"

#include <functional>
#include <string>
#include <vector>

namespace kwx {

// Width of one chart column of the landscape page: half the content width less the gap of 28.
inline constexpr double grafikSpaltenBreite = 370.945;

// The page "Grafiken": heading, break-even and balance, year comparison and cost structure.
std::vector<pdf::ElementPtr> seiteGrafiken(const Plan& plan);

// Month index m of the break-even lists at x (entry m - startIndex).
struct BreakEvenMarken
{
    std::vector<int> jahre;    // Decembers within the plan, the last is the plan's last month
    std::vector<int> quartale; // March, June, September
};
BreakEvenMarken breakEvenMarken(const BreakEvenDaten& daten);
// Left edge of its 50 pt box, text and alignment of one month label under the break-even chart,
// and where its text lies.
struct MonatsBeschriftung
{
    double links = 0;
    std::string text;
    bool rechts = false;
    double textLinks = 0, textRechts = 0;
};
// The labels that are drawn: where the clamped boxes would overprint each other, the older label
// yields. `textBreite` measures a label in the axis-label style.
std::vector<MonatsBeschriftung>
breakEvenBeschriftungen(const BreakEvenDaten& daten, int startJahr, double breite,
                        const std::function<double(const std::string&)>& textBreite);
std::vector<DiagrammLegendenEintrag> breakEvenLegende(const BreakEvenDaten& daten);

pdf::ElementPtr diagrammBreakEven(const BreakEvenDaten& daten, int startJahr, double breite);
void zeichneBreakEven(DiagrammMaler& maler, double breite, double hoehe, const BreakEvenDaten& daten);
pdf::ElementPtr diagrammKontostand(const Plan& plan);
pdf::ElementPtr diagrammJahresvergleich(const std::vector<JahresErgebnis>& jahre);
void zeichneJahresvergleich(DiagrammMaler& maler, double breite, double hoehe,
                            const std::vector<JahresErgebnis>& jahre);
// Segment colour of share i.
QColor kostenFarbe(std::size_t i);
pdf::ElementPtr diagrammKostenstruktur(const std::vector<Kostenanteil>& anteile);
void zeichneKostenstruktur(DiagrammMaler& maler, double breite, double hoehe,
                           const std::vector<Kostenanteil>& anteile);

} // namespace kwx
