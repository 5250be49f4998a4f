/*
 * Finds the program's folder, builds the project's paths and fetches the engine interface from the
 * application library. A folder that cannot be found comes back as an empty string, an engine that
 * cannot be loaded as null.
 */
#include "host/win32/engine.h"

namespace kwx {

std::wstring programmOrdner()
{
    std::wstring pfad(MAX_PATH, L'\0');
    for (;;) {
        // A length equal to the buffer's size means the path was cut off. The buffer then doubles
        // from 260 to 520 and so on up to 33280, where the search gives up.
        const DWORD laenge = GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size()));
        if (laenge == 0) return {};
        if (laenge < pfad.size()) {
            // Drops the unused rest of the buffer, which would otherwise stay in the string as
            // null characters.
            pfad.resize(laenge);
            break;
        }
        if (pfad.size() >= 32768) return {};
        pfad.resize(pfad.size() * 2);
    }
    const std::size_t trenner = pfad.find_last_of(L"\\/");
    // "C:\App\kwx.exe" gives "C:\App".
    return trenner == std::wstring::npos ? std::wstring() : pfad.substr(0, trenner);
}

EngineProjekt engineProjekt(const std::wstring& ordner, std::vector<std::string> argumente)
{
    return {ordner + L"\\assets", ordner + L"\\icudtl.dat", ordner + L"\\app.so", std::move(argumente)};
}

const KwxEngineSchnittstelle* ladeEngine(const std::wstring& bibliothek)
{
    // Only an absolute path: a bare or relative name would be searched for, the working directory
    // included. Its own dependencies come from its folder and the system's.
    const bool absolut = bibliothek.size() > 2 && ((bibliothek[1] == L':' && bibliothek[2] == L'\\') ||
                                                   (bibliothek[0] == L'\\' && bibliothek[1] == L'\\'));
    if (!absolut) return nullptr;
    const HMODULE modul = LoadLibraryExW(bibliothek.c_str(), nullptr,
                                         LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!modul) return nullptr;
    auto holen = reinterpret_cast<KwxEngineSchnittstelleHolen>(
        reinterpret_cast<void*>(GetProcAddress(modul, "kwxEngineSchnittstelle")));
    const KwxEngineSchnittstelle* schnittstelle = holen ? holen() : nullptr;
    // Unloaded only when no interface came of it; otherwise the library stays loaded, because the
    // interface depends on its code.
    if (!schnittstelle) FreeLibrary(modul);
    return schnittstelle;
}

} // namespace kwx
