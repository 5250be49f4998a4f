#pragma once

namespace kwx {

// Commercial rounding to `stellen` decimals, halves away from zero. The scaled value is first taken
// to 15 significant digits, so binary noise (1.005 * 100 = 100.4999…) does not decide the half.
double rundeKaufmaennisch(double wert, int stellen = 2);

} // namespace kwx
