#pragma once

namespace kwx {

// Commercial rounding to `stellen` decimals, halves away from zero. The scaled value is first taken
// to 15 significant digits, so binary noise (1.005 * 100 = 100.4999…) does not decide the half.
double rundeKaufmaennisch(double wert, int stellen = 2);

// The same rounding, but the result stays scaled: a whole number of units of 10^-stellen
// (cents for 2). Formatting takes its digits from it without dividing back.
double rundeKaufmaennischSkaliert(double wert, int stellen);

// Nearest whole number, halves away from zero, the value taken as it is (no digit cleaning):
// whole-number display and percent texts round this way.
double rundeGanzzahlig(double wert);

} // namespace kwx
