/*
 * Drives one engine view through a table of engine calls. Creating a view removes the earlier one,
 * makes engine and controller, and registers the plugins last, once the view's window is known to
 * exist. The controller pointer is the only state that changes: while it is null, messages go
 * unanswered, frame requests and teardown do nothing, and there is no window.
 */
#include "host/engine_ansicht.h"

namespace kwx {

void registrierePlugins(const KwxEngineSchnittstelle& schnittstelle, KwxEngine* engine)
{
    for (const char* plugin : {kwxDruckPlugin, kwxUrlPlugin})
        schnittstelle.registrierePlugin(plugin, schnittstelle.pluginRegistrar(engine, plugin));
}

bool EngineAnsicht::erzeuge(const EngineProjekt& projekt, int breite, int hoehe)
{
    // The engine gets bare pointers into this vector and into `projekt`, so neither may change
    // until the engine call below has returned.
    std::vector<const char*> argumente;
    for (const std::string& a : projekt.argumente)
        argumente.push_back(a.c_str());
    const KwxEngineProjekt roh{projekt.assetOrdner.c_str(), projekt.icuDaten.c_str(),
                               projekt.bibliothek.c_str(), argumente.data(),
                               static_cast<int>(argumente.size())};
    loese();
    if (KwxEngine* neu = schnittstelle_.erzeugeEngine(&roh))
        steuerung_ = schnittstelle_.erzeugeAnsichtsSteuerung(breite, hoehe, neu);
    // Without a controller the engine is null too, so a failed engine, a failed view and a missing
    // window all leave through the same exit.
    KwxEngine* engine = steuerung_ ? schnittstelle_.engineVon(steuerung_) : nullptr;
    if (!engine || !fenster()) {
        loese();
        return false;
    }
    registrierePlugins(schnittstelle_, engine);
    return true;
}

KwxFensterHandle EngineAnsicht::fenster() const
{
    return steuerung_ ? schnittstelle_.ansichtsFenster(steuerung_) : nullptr;
}

void EngineAnsicht::zeigeNachDemNaechstenBild(KwxBildRueckruf rueckruf, void* daten)
{
    if (!steuerung_) return;
    schnittstelle_.setzeNaechstesBild(schnittstelle_.engineVon(steuerung_), rueckruf, daten);
    schnittstelle_.erzwingeNeuzeichnen(steuerung_);
}

bool EngineAnsicht::verarbeite(KwxFensterHandle fenster, KwxNachricht nachricht, KwxWParam wParam,
                               KwxLParam lParam, KwxLResult& ergebnis)
{
    if (!steuerung_) return false;
    if (schnittstelle_.verarbeiteNachricht(steuerung_, fenster, nachricht, wParam, lParam, &ergebnis))
        return true;
    // Still ends in false, so the window's own handling of the message runs after the reload.
    if (nachricht == kwxNachrichtSchriftenGeaendert)
        schnittstelle_.ladeSchriftenNeu(schnittstelle_.engineVon(steuerung_));
    return false;
}

void EngineAnsicht::loese()
{
    if (!steuerung_) return;
    // The member is cleared before the view is destroyed, so a call that comes back into this
    // object during teardown finds no view.
    KwxAnsichtsSteuerung* steuerung = steuerung_;
    steuerung_ = nullptr;
    schnittstelle_.zerstoereAnsichtsSteuerung(steuerung);
}

} // namespace kwx
