#include "host/win32/app_fenster.h"

namespace kwx {

void registrierePlugins(const KwxEngineSchnittstelle& schnittstelle, KwxEngine* engine)
{
    for (const char* plugin : {"PrintingPlugin", "UrlLauncherWindows"})
        schnittstelle.registrierePlugin(plugin, schnittstelle.pluginRegistrar(engine, plugin));
}

AppWindow::AppWindow(const KwxEngineSchnittstelle& engine, EngineProjekt projekt)
    : engine_(engine), projekt_(std::move(projekt))
{
}

AppWindow::~AppWindow()
{
    loeseAnsicht();
}

void AppWindow::loeseAnsicht()
{
    if (!ansichtsSteuerung_) return;
    KwxAnsichtsSteuerung* steuerung = ansichtsSteuerung_;
    ansichtsSteuerung_ = nullptr;
    engine_.zerstoereAnsichtsSteuerung(steuerung);
}

bool AppWindow::beiErstellung()
{
    if (!Win32Window::beiErstellung()) return false;
    const RECT bereich = clientBereich();

    std::vector<const char*> argumente;
    for (const std::string& a : projekt_.argumente)
        argumente.push_back(a.c_str());
    const KwxEngineProjekt projekt{projekt_.assetOrdner.c_str(), projekt_.icuDaten.c_str(),
                                   projekt_.bibliothek.c_str(), argumente.data(),
                                   static_cast<int>(argumente.size())};
    loeseAnsicht();
    if (KwxEngine* neu = engine_.erzeugeEngine(&projekt))
        ansichtsSteuerung_ =
            engine_.erzeugeAnsichtsSteuerung(bereich.right - bereich.left, bereich.bottom - bereich.top, neu);
    KwxEngine* engine = ansichtsSteuerung_ ? engine_.engineVon(ansichtsSteuerung_) : nullptr;
    const HWND ansicht = ansichtsSteuerung_ ? engine_.ansichtsFenster(ansichtsSteuerung_) : nullptr;
    if (!engine || !ansicht) return false;

    registrierePlugins(engine_, engine);
    setzeInhalt(ansicht);
    // Shown only once the engine has drawn, so the user never sees an empty window.
    engine_.setzeNaechstesBild(
        engine, [](void* fenster) { static_cast<AppWindow*>(fenster)->zeigeFenster(); }, this);
    engine_.erzwingeNeuzeichnen(ansichtsSteuerung_);
    return true;
}

void AppWindow::beiZerstoerung()
{
    loeseAnsicht();
}

LRESULT AppWindow::verarbeiteNachricht(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    return leiteNachrichtWeiter(fenster, nachricht, wParam, lParam);
}

LRESULT AppWindow::leiteNachrichtWeiter(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    if (ansichtsSteuerung_) {
        LRESULT ergebnis = 0;
        if (engine_.verarbeiteNachricht(ansichtsSteuerung_, fenster, nachricht, wParam, lParam, &ergebnis))
            return ergebnis;
    }
    if (nachricht == WM_FONTCHANGE && ansichtsSteuerung_)
        engine_.ladeSchriftenNeu(engine_.engineVon(ansichtsSteuerung_));
    return Win32Window::verarbeiteNachricht(fenster, nachricht, wParam, lParam);
}

} // namespace kwx
