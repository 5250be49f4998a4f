#pragma once

namespace kwx {

// Entry of the application library: builds the screen tree and runs the event loop.
// Returns the process exit code.
int starteAnwendung(int argc, char** argv);

} // namespace kwx
