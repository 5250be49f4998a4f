#pragma once

#include <chrono>
#include <string>

namespace kwx {

// Counts one tap on the about page's version line at time `jetzt`; true on the seventh tap of a
// series whose taps lie less than 2 seconds apart. The series lives for the run only.
bool zaehleVersionsTipp(std::chrono::system_clock::time_point jetzt);
void setzeVersionsTippsZurueck();

// Toggles the check mode and stores it (setting "pruefmodus" = "1" or removed); storing failures are
// not shown. Returns the new state.
bool schaltePruefmodus();

// The message shown after a toggle (not translated).
std::string pruefmodusMeldung(bool an);

} // namespace kwx
