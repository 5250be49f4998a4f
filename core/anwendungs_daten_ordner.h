#pragma once

#include <filesystem>

namespace kwx {

// The program's application-data folder, where the plan folder and the settings file live: on Windows
// the user's roaming application data ("%APPDATA%\Orvanta\KWX Zentavo"), elsewhere the XDG data home
// ("~/.local/share/Orvanta/KWX Zentavo"). Not created here. Empty when the platform names no such folder.
std::filesystem::path anwendungsDatenOrdner();

} // namespace kwx
