#pragma once

namespace kwx {

// The composition root: fills every function table through which one layer reaches a service of a
// later one (the plan view, the home page's workbook actions, the plan view's pages). A service that
// does not exist yet gets a stand-in that shows "Noch nicht verfügbar". Idempotent.
void verdrahteDienste();

} // namespace kwx
