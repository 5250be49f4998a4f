#pragma once

#include "host/engine_ansicht.h"
#include "host/win32/engine.h"
#include "host/win32/win32_fenster.h"

namespace kwx {

// The main window: creates the engine's view in its client area, registers the plugins, shows itself
// once the engine has rendered its first frame and lets the engine see every message first.
class AppWindow : public Win32Window
{
  public:
    AppWindow(const KwxEngineSchnittstelle& engine, EngineProjekt projekt);
    ~AppWindow() override;

    KwxAnsichtsSteuerung* ansichtsSteuerung() const { return ansicht_.steuerung(); }

  protected:
    LRESULT verarbeiteNachricht(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam) override;
    bool beiErstellung() override;
    void beiZerstoerung() override;

  private:
    LRESULT leiteNachrichtWeiter(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam);

    EngineProjekt projekt_;
    EngineAnsicht ansicht_;
};

} // namespace kwx
