#pragma once

#include "core/datei_ablage.h"

#include <chrono>
#include <string>

namespace kwx {

// Counts one tap on the about page's version line at time `jetzt`; true on the seventh tap of a
// series whose taps lie less than 2 seconds apart. The series lives for the run only.
bool zaehleVersionsTipp(std::chrono::system_clock::time_point jetzt);
// The same at the time of the tap clock (the system clock unless a test set another).
bool zaehleVersionsTipp();
// Tests: the clock of the taps (empty = system clock) and a fresh series.
void setzeTippUhr(Uhr uhr);
void setzeVersionsTippsZurueck();

// Toggles the check mode and stores it (setting "pruefmodus" = "1" or removed); storing failures are
// not shown. Returns the new state.
bool schaltePruefmodus();

// The message shown after a toggle (not translated).
std::string pruefmodusMeldung(bool an);

} // namespace kwx
