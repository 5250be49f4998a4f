#pragma once

// The UI engine's Windows embedding interface as the host uses it. The application library exports
// `kwxEngineSchnittstelle`, which returns this table; the host never links the library, it loads it
// from its own folder (see `ladeEngine`).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {

struct KwxEngine;
struct KwxAnsichtsSteuerung;

struct KwxEngineProjekt
{
    const wchar_t* assetOrdner;
    const wchar_t* icuDaten;
    const wchar_t* bibliothek;
    const char* const* argumente;
    int argumentAnzahl;
};

using KwxBildRueckruf = void (*)(void* daten);

struct KwxEngineSchnittstelle
{
    // None when the engine cannot be created. The project's texts are valid only during the call.
    KwxEngine* (*erzeugeEngine)(const KwxEngineProjekt* projekt);
    // Runs the engine in a view of the given size; the controller owns the engine from then on. None
    // when it cannot be created (the engine is shut down then).
    KwxAnsichtsSteuerung* (*erzeugeAnsichtsSteuerung)(int breite, int hoehe, KwxEngine* engine);
    KwxEngine* (*engineVon)(KwxAnsichtsSteuerung* steuerung);
    // The view's native child window; none when the view is missing.
    HWND (*ansichtsFenster)(KwxAnsichtsSteuerung* steuerung);
    // Offers a top-level window message; nonzero with `ergebnis` set when the engine answered it.
    int (*verarbeiteNachricht)(KwxAnsichtsSteuerung* steuerung, HWND fenster, UINT nachricht, WPARAM wParam,
                               LPARAM lParam, LRESULT* ergebnis);
    void (*ladeSchriftenNeu)(KwxEngine* engine);
    void (*setzeNaechstesBild)(KwxEngine* engine, KwxBildRueckruf rueckruf, void* daten);
    void (*erzwingeNeuzeichnen)(KwxAnsichtsSteuerung* steuerung);
    void* (*pluginRegistrar)(KwxEngine* engine, const char* pluginName);
    void (*registrierePlugin)(const char* pluginName, void* registrar);
    void (*synchronisiereAusgabe)();
    // Shuts the view and its engine down.
    void (*zerstoereAnsichtsSteuerung)(KwxAnsichtsSteuerung* steuerung);
};

using KwxEngineSchnittstelleHolen = const KwxEngineSchnittstelle* (*)();
}

namespace kwx {

// The engine project of the folder "data" beside the executable: its asset folder, its ICU data file
// and the application library, as absolute paths, and the arguments for the application's entry.
struct EngineProjekt
{
    std::wstring assetOrdner;
    std::wstring icuDaten;
    std::wstring bibliothek;
    std::vector<std::string> argumente;
};

// The folder of the running executable, without a trailing backslash.
std::wstring programmOrdner();

// The project for the folder `ordner` (normally "<programmOrdner>\data").
EngineProjekt engineProjekt(const std::wstring& ordner, std::vector<std::string> argumente);

// The engine of the application library at `bibliothek`, loaded by that absolute path only, so that a
// library of the same name in the working directory is never picked up. None when the library or its
// export is missing; the library then stays unloaded.
const KwxEngineSchnittstelle* ladeEngine(const std::wstring& bibliothek);

} // namespace kwx
