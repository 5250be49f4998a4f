#pragma once

#include "app/engine_schnittstelle.h"

#include <string>
#include <vector>

namespace kwx {

using PfadText = std::basic_string<KwxPfadZeichen>;

// The engine project of the application's folder: its asset folder, its ICU data file and the
// application library, as absolute paths, and the arguments for the application's entry.
struct EngineProjekt
{
    PfadText assetOrdner;
    PfadText icuDaten;
    PfadText bibliothek;
    std::vector<std::string> argumente;
};

// Registers the printing plugin and then the URL launcher plugin with the engine.
void registrierePlugins(const KwxEngineSchnittstelle& schnittstelle, KwxEngine* engine);

// The engine's view inside a host window, the same on every platform: created at the size of the
// window's client area with its plugins registered, shown through a first-frame callback, offered every
// top-level message first and shut down once.
class EngineAnsicht
{
  public:
    explicit EngineAnsicht(const KwxEngineSchnittstelle& schnittstelle) : schnittstelle_(schnittstelle) {}
    ~EngineAnsicht() { loese(); }

    EngineAnsicht(const EngineAnsicht&) = delete;
    EngineAnsicht& operator=(const EngineAnsicht&) = delete;

    // A new engine of `projekt` running in a view of the size; replaces an earlier one. False, with
    // nothing left, when the engine, its view or the view's window is missing; else the plugins are
    // registered.
    bool erzeuge(const EngineProjekt& projekt, int breite, int hoehe);
    // Calls `rueckruf(daten)` once the engine has produced its next frame, and makes it produce one.
    void zeigeNachDemNaechstenBild(KwxBildRueckruf rueckruf, void* daten);
    // The engine sees the message first; true with `ergebnis` set when it answered. A font change the
    // engine did not answer makes it reload the system fonts.
    bool verarbeite(KwxFensterHandle fenster, KwxNachricht nachricht, KwxWParam wParam, KwxLParam lParam,
                    KwxLResult& ergebnis);
    // Shuts the view and its engine down; a second call does nothing.
    void loese();

    KwxAnsichtsSteuerung* steuerung() const { return steuerung_; }
    KwxFensterHandle fenster() const;

  private:
    const KwxEngineSchnittstelle& schnittstelle_;
    KwxAnsichtsSteuerung* steuerung_ = nullptr;
};

} // namespace kwx
