#pragma once

#include "host/fenster_platzierung.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace kwx {

struct FensterGroesse
{
    std::int32_t breite = 0;
    std::int32_t hoehe = 0;
};

// A top-level Win32 window: registers the window class once for all objects, creates the window scaled
// to the monitor's DPI, routes its messages to `verarbeiteNachricht`, keeps one child window filling
// the client area, stores its placement in the registry when it is destroyed and restores it when it is
// first shown, and follows the user's light or dark app theme in its title bar.
class Win32Window
{
  public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; `ursprung` and `groesse` in logical units (96 DPI). Replaces an
    // earlier window of this object. False when no window results or `beiErstellung` fails.
    bool erzeugeFenster(const std::wstring& titel, FensterPunkt ursprung, FensterGroesse groesse);
    // Shows the window at the stored placement when it is usable, else normally where it was created.
    bool zeigeFenster();
    // Calls `beiZerstoerung`, destroys the window if any and unregisters the class with the last object.
    void zerstoereFenster();
    // Makes `kind` the content: a child filling the client area, with the keyboard focus.
    void setzeInhalt(HWND kind);
    RECT clientBereich() const;
    void setzeBeendenBeimSchliessen(bool beenden) { beendenBeimSchliessen_ = beenden; }

    HWND fensterHandle() const { return fensterHandle_; }

    // Sets the title-bar colour scheme of `fenster` from the value AppsUseLightTheme; without it
    // nothing changes.
    static void wendeFarbschemaAn(HWND fenster);

    // Test seams: the per-monitor DPI query and the title-bar attribute call (null: the system's).
    using DpiAbfrage = UINT (*)(HMONITOR monitor);
    using AttributSetzen = HRESULT(WINAPI*)(HWND fenster, DWORD attribut, LPCVOID wert, DWORD groesse);
    static void setzeDpiAbfrage(DpiAbfrage abfrage);
    static void setzeAttributSetzen(AttributSetzen setzen);

  protected:
    virtual LRESULT verarbeiteNachricht(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam);
    virtual bool beiErstellung() { return true; }
    // May run twice for one window: before DestroyWindow and from WM_DESTROY.
    virtual void beiZerstoerung() {}

  private:
    static LRESULT CALLBACK fensterProzedur(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam);
    void beimZerstoeren(HWND fenster);

    bool beendenBeimSchliessen_ = false;
    HWND fensterHandle_ = nullptr;
    HWND inhaltHandle_ = nullptr;
};

// The registry value of the placement (44 bytes, REG_BINARY) and its conversion to and from the record.
FensterPlatzierung platzierungAus(const WINDOWPLACEMENT& wp);
WINDOWPLACEMENT windowPlacementAus(const FensterPlatzierung& p);

} // namespace kwx
