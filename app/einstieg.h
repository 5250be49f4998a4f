#pragma once

#include "app/anwendungs_start.h"

namespace kwx {

// Entry of the application library: builds the screen tree, shows the main window through the host's
// hook and runs the event loop. Returns the process exit code.
int starteAnwendung(int argc, char** argv, FensterHaken haken = {});

} // namespace kwx
