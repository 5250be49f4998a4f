#pragma once

// The host never links the application library; it loads it from its own folder (see `ladeEngine`).
#include "app/engine_schnittstelle.h"
#include "host/engine_ansicht.h"

#include <string>
#include <vector>

namespace kwx {

// The folder of the running executable, without a trailing backslash.
std::wstring programmOrdner();

// The project for the folder `ordner` (normally "<programmOrdner>\data").
EngineProjekt engineProjekt(const std::wstring& ordner, std::vector<std::string> argumente);

// The engine of the application library at `bibliothek`, loaded by that absolute path only, so that a
// library of the same name in the working directory is never picked up. None when the library or its
// export is missing; the library then stays unloaded.
const KwxEngineSchnittstelle* ladeEngine(const std::wstring& bibliothek);

} // namespace kwx
