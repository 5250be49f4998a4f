#pragma once

#include "calc/kennzahlen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Scales and marks of the result charts, without Qt: the screen charts and the PDF charts share them,
// so both show the same ticks, ranges, marks and sentences.
namespace kwx {

// A year-end mark under a monthly chart: calendar year and horizontal place as a fraction 0..1.
struct JahresendMarke
{
    int jahr = 0;
    double xAnteil = 0;
};

// (max, min) over the values, with 0 always inside; max becomes 1 when the range is empty.
std::pair<double, double> wertebereichMitNull(const std::vector<double>& werte);

// Tick values of the value axis, ascending: min itself when below -0.5, then 0 and at most three
// steps of 1, 2 or 5 times a power of ten from 100 on that stay within max (1e-9 tolerance).
std::vector<double> achsenWerte(double min, double max);

// March, June and September month indexes (from January of the first plan year) within [erster, letzter];
// December is left to the year-end marks.
std::vector<int> quartalsMarken(int erster, int letzter);

// One mark per December within [erster, letzter], placed by `position` (month index -> x fraction).
std::vector<JahresendMarke> jahresendMarken(int startJahr, int erster, int letzter,
                                            const std::function<double(int)>& position);

// Labels of one row, each given as its (left, right) edges after clamping into the chart: which of
// them are drawn. The newest (last) label always stays; going back, a label stays when it keeps
// `luecke` clear of the next label that stays, so no two labels overprint each other.
std::vector<bool> freieBeschriftungen(const std::vector<std::pair<double, double>>& spannen, double luecke);

// The break-even chart's sentence, translated.
std::string breakEvenText(const BreakEvenDaten& daten, int startJahr);

// Year label under a bar chart: the calendar year with fewer than 8 years, else the apostrophe
// (U+2019 on screen) and the last two digits.
std::string jahresKurzLabel(int jahr, int anzahlJahre, const std::string& apostroph = "\u2019");

} // namespace kwx
