/*
 * Ties a Win32 window to the engine's view. Creation runs the base class first, fills the client
 * area with the view and makes the view's window the content. Messages the engine leaves
 * unanswered go on to the base class.
 */
#include "host/win32/app_fenster.h"

namespace kwx {

AppWindow::AppWindow(const KwxEngineSchnittstelle& engine, EngineProjekt projekt)
    : projekt_(std::move(projekt)), ansicht_(engine)
{
}

AppWindow::~AppWindow()
{
    ansicht_.loese();
}

bool AppWindow::beiErstellung()
{
    // A failure of the base class ends creation before an engine is started.
    if (!Win32Window::beiErstellung()) return false;
    const RECT bereich = clientBereich();
    if (!ansicht_.erzeuge(projekt_, bereich.right - bereich.left, bereich.bottom - bereich.top)) return false;
    setzeInhalt(ansicht_.fenster());
    // Shown only once the engine has drawn, so the user never sees an empty window.
    ansicht_.zeigeNachDemNaechstenBild(
        [](void* fenster) { static_cast<AppWindow*>(fenster)->zeigeFenster(); }, this);
    return true;
}

void AppWindow::beiZerstoerung()
{
    // Ends the engine along with the window; the destructor's call then finds nothing left to do.
    ansicht_.loese();
}

LRESULT AppWindow::verarbeiteNachricht(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    return leiteNachrichtWeiter(fenster, nachricht, wParam, lParam);
}

LRESULT AppWindow::leiteNachrichtWeiter(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    LRESULT ergebnis = 0;
    // Without a view this answers false, so messages before creation and after teardown reach the
    // base class directly.
    if (ansicht_.verarbeite(fenster, nachricht, wParam, lParam, ergebnis)) return ergebnis;
    return Win32Window::verarbeiteNachricht(fenster, nachricht, wParam, lParam);
}

} // namespace kwx
