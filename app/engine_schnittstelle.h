#pragma once

// The UI engine's embedding interface between the host program and the application library. The
// library exports `kwxEngineSchnittstelle`, which returns this table; the Windows host loads the library
// from its "data" folder, the Linux host calls it directly. Plain C types only, so both sides may come
// from different compilers.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {

#ifdef _WIN32
using KwxFensterHandle = HWND;
using KwxNachricht = UINT;
using KwxWParam = WPARAM;
using KwxLParam = LPARAM;
using KwxLResult = LRESULT;
// Paths are UTF-16 on Windows.
using KwxPfadZeichen = wchar_t;
#else
// The Linux stand-ins, of the Win32 types' widths; a window handle is the host's QWidget.
using KwxFensterHandle = void*;
using KwxNachricht = std::uint32_t;
using KwxWParam = std::uintptr_t;
using KwxLParam = std::intptr_t;
using KwxLResult = std::intptr_t;
// Paths are UTF-8 elsewhere.
using KwxPfadZeichen = char;
#endif

struct KwxEngine;
struct KwxAnsichtsSteuerung;

struct KwxEngineProjekt
{
    const KwxPfadZeichen* assetOrdner;
    const KwxPfadZeichen* icuDaten;
    const KwxPfadZeichen* bibliothek;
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
    KwxFensterHandle (*ansichtsFenster)(KwxAnsichtsSteuerung* steuerung);
    // Offers a top-level window message; nonzero with `ergebnis` set when the engine answered it.
    int (*verarbeiteNachricht)(KwxAnsichtsSteuerung* steuerung, KwxFensterHandle fenster,
                               KwxNachricht nachricht, KwxWParam wParam, KwxLParam lParam,
                               KwxLResult* ergebnis);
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

#ifndef _WIN32
// The application library's export; the Windows host looks it up by name instead.
const KwxEngineSchnittstelle* kwxEngineSchnittstelle();
#endif
}

// The message that tells top-level windows the installed fonts changed (WM_FONTCHANGE).
inline constexpr KwxNachricht kwxNachrichtSchriftenGeaendert = 0x001D;
#ifdef _WIN32
static_assert(kwxNachrichtSchriftenGeaendert == WM_FONTCHANGE);
#endif

// The plugins the host registers, in this order: printing with the PDF preview, and opening addresses
// and files in the system's application.
inline constexpr const char* kwxDruckPlugin = "PrintingPlugin";
inline constexpr const char* kwxUrlPlugin = "UrlLauncherWindows";
