#include "core/anwendungs_daten_ordner.h"

#include "core/atomare_datei.h"

#include <cstdlib>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace kwx {

namespace {

// Organisation and program, as the Qt side names them too.
constexpr std::string_view hersteller = "Orvanta";
constexpr std::string_view programm = "KWX Zentavo";

std::filesystem::path basisOrdner()
{
#ifdef _WIN32
    // The known folder as UTF-16: the user's profile may hold names the ANSI code page cannot.
    PWSTR pfad = nullptr;
    std::filesystem::path ordner;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &pfad)))
        ordner = std::filesystem::path(pfad);
    CoTaskMemFree(pfad);
    return ordner;
#else
    // An XDG folder counts only when absolute.
    if (const char* daten = std::getenv("XDG_DATA_HOME"); daten && *daten == '/') return pfadAusUtf8(daten);
    const char* heim = std::getenv("HOME");
    if (!heim || !*heim) return {};
    return pfadAusUtf8(heim) / ".local" / "share";
#endif
}

} // namespace

std::filesystem::path anwendungsDatenOrdner()
{
    const std::filesystem::path basis = basisOrdner();
    if (basis.empty()) return {};
    return basis / pfadAusUtf8(hersteller) / pfadAusUtf8(programm);
}

} // namespace kwx
