/*
 * Runs the host from engine load to exit code: `starteHost` loads the engine, arranges a console,
 * then keeps one window alive around the message loop. The window uses both the engine and COM, so
 * it is built after them and destroyed before COM is shut down. The command line is split by the
 * system and converted before it reaches the engine project.
 */
#include "host/win32/start.h"

#include "host/befehlszeile.h"
#include "host/win32/app_fenster.h"

#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace kwx {

void oeffneKonsole(const KwxEngineSchnittstelle* engine)
{
    if (!AllocConsole()) return;
    FILE* ungenutzt = nullptr;
    if (freopen_s(&ungenutzt, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&ungenutzt, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    if (engine) engine->synchronisiereAusgabe();
}

std::vector<std::string> befehlszeilenArgumente(const wchar_t* befehlszeile)
{
    int anzahl = 0;
    wchar_t** argumente = CommandLineToArgvW(befehlszeile, &anzahl);
    if (!argumente) return {};
    std::vector<const char16_t*> utf16;
    for (int i = 0; i < anzahl; ++i)
        utf16.push_back(reinterpret_cast<const char16_t*>(argumente[i]));
    // The pointers in `utf16` lead into the block that `LocalFree` releases, so the conversion has
    // to come first.
    std::vector<std::string> aus = kwx::befehlszeilenArgumente(utf16);
    LocalFree(argumente);
    return aus;
}

std::vector<std::string> befehlszeilenArgumente()
{
    return befehlszeilenArgumente(GetCommandLineW());
}

int starteHost()
{
    // No library of this process is ever searched for in the working directory.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const std::wstring daten = programmOrdner() + L"\\data";
    EngineProjekt projekt = engineProjekt(daten, {});
    const KwxEngineSchnittstelle* engine = ladeEngine(projekt.bibliothek);

    // The engine is loaded before this because a new console is also announced to it; it may still
    // be null here.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) oeffneKonsole(engine);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!engine) {
        CoUninitialize();
        return 1;
    }
    projekt.argumente = befehlszeilenArgumente();

    int ergebnis = 1;
    {
        // The inner block ends the window's life before `CoUninitialize` runs.
        AppWindow fenster(*engine, std::move(projekt));
        if (fenster.erzeugeFenster(L"KWX Zentavo", {10, 10}, {1280, 720})) {
            fenster.setzeBeendenBeimSchliessen(true);
            MSG nachricht;
            // `GetMessageW` gives 0 for WM_QUIT and -1 for an error; both end the loop.
            while (GetMessageW(&nachricht, nullptr, 0, 0) > 0) {
                TranslateMessage(&nachricht);
                DispatchMessageW(&nachricht);
            }
            ergebnis = 0;
        }
    }
    CoUninitialize();
    return ergebnis;
}

} // namespace kwx
