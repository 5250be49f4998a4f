#pragma once

#include "host/win32/engine.h"

#include <string>
#include <vector>

namespace kwx {

// A console of its own for a program started under a debugger; standard output and error go to it.
void oeffneKonsole(const KwxEngineSchnittstelle* engine);

// The arguments of the process's command line as UTF-8, without the program name; empty when the
// line cannot be split.
std::vector<std::string> befehlszeilenArgumente();
std::vector<std::string> befehlszeilenArgumente(const wchar_t* befehlszeile);

// The whole run of the host: console, COM, engine from "data" beside the executable, main window,
// message loop. The process exit code: 0 after a normal close, 1 when the engine, the window or the
// engine's view cannot be created.
int starteHost();

} // namespace kwx
