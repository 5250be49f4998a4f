/*
 * Turns a native window into an object whose virtual methods receive its messages.
 * `erzeugeFenster` passes `this` through window creation, `fensterProzedur` stores it with the
 * window at WM_NCCREATE, and later messages go from there to `verarbeiteNachricht`. Destruction
 * starts either in `zerstoereFenster` or with a WM_DESTROY from outside, and both ways pass
 * through `beimZerstoeren`, which saves the placement that `zeigeFenster` reads on a later run.
 * The object count, the class flag and the two replaceable system calls are shared by all objects
 * without a lock.
 */
#include "host/win32/win32_fenster.h"

#include "host/farbschema.h"
#include "host/fenster_masse.h"
#include "host/registrierung.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

namespace kwx {

namespace {

constexpr wchar_t klassenName[] = L"KWX_ZENTAVO_FENSTER";
// Not in every SDK's headers.
constexpr DWORD dwmwaDunklerModus = 20;

// Counts living objects, not windows: an object without a window still keeps the class registered.
int fensterAnzahl = 0;
bool& klasseRegistriert()
{
    static bool registriert = false;
    return registriert;
}

Win32Window::DpiAbfrage dpiAbfrage = nullptr;
Win32Window::AttributSetzen attributSetzen = nullptr;

// Widens byte by byte without decoding, so it is right for ASCII only; the registry names passed
// here have to stay within it.
std::wstring breit(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// The effective DPI of the monitor; 96 when the system cannot tell (before Windows 8.1).
UINT systemDpi(HMONITOR monitor)
{
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    UINT dpi = standardDpi;
    // Looked up at run time, so the program also starts where the function is missing; then, or
    // when the query fails or reports 0, `dpi` keeps its default.
    if (HMODULE shcore = LoadLibraryExW(L"Shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        auto abfrage = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        if (abfrage && SUCCEEDED(abfrage(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x > 0) dpi = x;
        FreeLibrary(shcore);
    }
    return dpi;
}

// Clearing the flag lets a later `erzeugeFenster` register the class again.
void entferneKlasse()
{
    UnregisterClassW(klassenName, GetModuleHandleW(nullptr));
    klasseRegistriert() = false;
}

// Needs a window that still exists. When its placement cannot be read, the value stored earlier
// stays as it is.
void speicherePlatzierung(HWND fenster)
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(fenster, &wp)) return;
    const PlatzierungsBytes bytes = kodierePlatzierung(zumSpeichern(platzierungAus(wp)));
    RegSetKeyValueW(HKEY_CURRENT_USER, breit(programmSchluessel).c_str(), breit(wertFensterposition).c_str(),
                    REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

} // namespace

// The stored record has the size of the system structure: three 4-byte numbers, two 8-byte points
// and a 16-byte rectangle make 44 bytes.
static_assert(sizeof(WINDOWPLACEMENT) == platzierungsBytes);

FensterPlatzierung platzierungAus(const WINDOWPLACEMENT& wp)
{
    FensterPlatzierung p;
    p.laenge = wp.length;
    p.flags = wp.flags;
    p.anzeigeBefehl = wp.showCmd;
    p.minimiertPosition = {wp.ptMinPosition.x, wp.ptMinPosition.y};
    p.maximiertPosition = {wp.ptMaxPosition.x, wp.ptMaxPosition.y};
    p.normalRechteck = {wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                        wp.rcNormalPosition.bottom};
    return p;
}

// The exact inverse of `platzierungAus`: each field passes unchanged, so whether a stored
// placement is usable has to be decided before this call.
WINDOWPLACEMENT windowPlacementAus(const FensterPlatzierung& p)
{
    WINDOWPLACEMENT wp{};
    wp.length = p.laenge;
    wp.flags = p.flags;
    wp.showCmd = p.anzeigeBefehl;
    wp.ptMinPosition = {p.minimiertPosition.x, p.minimiertPosition.y};
    wp.ptMaxPosition = {p.maximiertPosition.x, p.maximiertPosition.y};
    wp.rcNormalPosition = {p.normalRechteck.links, p.normalRechteck.oben, p.normalRechteck.rechts,
                           p.normalRechteck.unten};
    return wp;
}

void Win32Window::setzeDpiAbfrage(DpiAbfrage abfrage)
{
    dpiAbfrage = abfrage;
}

void Win32Window::setzeAttributSetzen(AttributSetzen setzen)
{
    attributSetzen = setzen;
}

Win32Window::Win32Window()
{
    ++fensterAnzahl;
}

// The count drops first, so that `zerstoereFenster` sees zero for the last object and removes the
// class. In a destructor the virtual `beiZerstoerung` resolves to this class's empty version; an
// override in a derived class is not reached from here.
Win32Window::~Win32Window()
{
    --fensterAnzahl;
    zerstoereFenster();
}

bool Win32Window::erzeugeFenster(const std::wstring& titel, FensterPunkt ursprung, FensterGroesse groesse)
{
    zerstoereFenster();

    const HINSTANCE instanz = GetModuleHandleW(nullptr);
    if (!klasseRegistriert()) {
        WNDCLASSW klasse{};
        klasse.style = CS_HREDRAW | CS_VREDRAW;
        klasse.lpfnWndProc = fensterProzedur;
        klasse.hInstance = instanz;
        klasse.hIcon = LoadIconW(instanz, MAKEINTRESOURCEW(101));
        klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        klasse.lpszClassName = klassenName;
        RegisterClassW(&klasse);
        klasseRegistriert() = true;
    }

    // The monitor is chosen by the requested origin before the window exists, because its DPI
    // decides the size to create. An origin outside every monitor takes the nearest one.
    const HMONITOR monitor = MonitorFromPoint(POINT{ursprung.x, ursprung.y}, MONITOR_DEFAULTTONEAREST);
    const UINT dpi = dpiAbfrage ? dpiAbfrage(monitor) : systemDpi(monitor);
    const FensterMasse masse = skaliereFenster(ursprung, groesse.breite, groesse.hoehe, dpi);

    // Without WS_VISIBLE the window stays hidden until `zeigeFenster`. The last argument comes
    // back as `lpCreateParams` in WM_NCCREATE, which is handled before this call returns.
    const HWND fenster =
        CreateWindowExW(0, klassenName, titel.c_str(), WS_OVERLAPPEDWINDOW, masse.ursprung.x,
                        masse.ursprung.y, masse.breite, masse.hoehe, nullptr, nullptr, instanz, this);
    if (!fenster) return false;
    wendeFarbschemaAn(fenster);
    // When the hook returns false the window still exists; it goes with the next
    // `zerstoereFenster` or the destructor.
    return beiErstellung();
}

bool Win32Window::zeigeFenster()
{
    BYTE bytes[platzierungsBytes] = {};
    // In: the room in `bytes`; out: the length actually read. A longer value makes the read fail,
    // and the window then opens normally.
    DWORD groesse = sizeof(bytes);
    const LSTATUS gelesen =
        RegGetValueW(HKEY_CURRENT_USER, breit(programmSchluessel).c_str(), breit(wertFensterposition).c_str(),
                     RRF_RT_REG_BINARY, nullptr, bytes, &groesse);
    if (gelesen == ERROR_SUCCESS && groesse <= sizeof(bytes)) {
        // A placement saved on a monitor that has since been unplugged would open out of sight;
        // with MONITOR_DEFAULTTONULL a rectangle touching no monitor yields null.
        const auto aufEinemMonitor = [](const FensterRechteck& r) {
            const RECT rechteck{r.links, r.oben, r.rechts, r.unten};
            return MonitorFromRect(&rechteck, MONITOR_DEFAULTTONULL) != nullptr;
        };
        if (const auto p =
                gespeichertePlatzierung(std::span<const std::uint8_t>(bytes, groesse), aufEinemMonitor)) {
            const WINDOWPLACEMENT wp = windowPlacementAus(*p);
            return SetWindowPlacement(fensterHandle_, &wp) != FALSE;
        }
    }
    // ShowWindow reports the earlier visibility, not a failure: the window shows when it exists.
    ShowWindow(fensterHandle_, SW_SHOWNORMAL);
    return IsWindowVisible(fensterHandle_) != FALSE;
}

// The hook runs first, while the window and its child still exist, and also when there is no
// window. `DestroyWindow` then sends WM_DESTROY before it returns, so `beimZerstoeren` has already
// saved the placement and cleared the handle by the next line.
void Win32Window::zerstoereFenster()
{
    beiZerstoerung();
    if (fensterHandle_) {
        DestroyWindow(fensterHandle_);
        fensterHandle_ = nullptr;
    }
    if (fensterAnzahl == 0) entferneKlasse();
}

void Win32Window::setzeInhalt(HWND kind)
{
    // Remembered because WM_SIZE and WM_ACTIVATE pass size and focus on to it.
    inhaltHandle_ = kind;
    SetParent(kind, fensterHandle_);
    const RECT rechteck = clientBereich();
    MoveWindow(kind, rechteck.left, rechteck.top, rechteck.right - rechteck.left,
               rechteck.bottom - rechteck.top, TRUE);
    SetFocus(kind);
}

RECT Win32Window::clientBereich() const
{
    RECT rechteck{};
    GetClientRect(fensterHandle_, &rechteck);
    return rechteck;
}

void Win32Window::wendeFarbschemaAn(HWND fenster)
{
    DWORD wert = 0;
    DWORD groesse = sizeof(wert);
    const bool gelesen =
        RegGetValueW(HKEY_CURRENT_USER, breit(themaSchluessel).c_str(), breit(wertHellesThema).c_str(),
                     RRF_RT_REG_DWORD, nullptr, &wert, &groesse) == ERROR_SUCCESS;
    // A value that cannot be read becomes an empty optional, kept apart from a stored 0.
    const std::optional<bool> dunkel =
        dunkleTitelleiste(gelesen ? std::optional<std::uint32_t>(wert) : std::nullopt);
    if (!dunkel) return;
    const BOOL an = *dunkel ? TRUE : FALSE;
    (attributSetzen ? attributSetzen : DwmSetWindowAttribute)(fenster, dwmwaDunklerModus, &an, sizeof(an));
}

LRESULT CALLBACK Win32Window::fensterProzedur(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    // The first message that carries the object. Messages sent even earlier, such as
    // WM_GETMINMAXINFO, find no pointer and take the default handling below.
    if (nachricht == WM_NCCREATE) {
        const auto* erzeugung = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* objekt = static_cast<Win32Window*>(erzeugung->lpCreateParams);
        SetWindowLongPtrW(fenster, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(objekt));
        // Title bar and borders scale with the DPI; the call exists from Windows 10 1607 on.
        if (HMODULE user32 = LoadLibraryExW(L"User32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            using EnableFn = BOOL(WINAPI*)(HWND);
            if (auto aktiviere = reinterpret_cast<EnableFn>(
                    reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
                aktiviere(fenster);
            FreeLibrary(user32);
        }
        // Set here and not after `CreateWindowExW`, because messages during creation already use
        // the handle through `clientBereich`.
        if (objekt) objekt->fensterHandle_ = fenster;
        return DefWindowProcW(fenster, nachricht, wParam, lParam);
    }
    if (auto* objekt = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(fenster, GWLP_USERDATA)))
        return objekt->verarbeiteNachricht(fenster, nachricht, wParam, lParam);
    return DefWindowProcW(fenster, nachricht, wParam, lParam);
}

void Win32Window::beimZerstoeren(HWND fenster)
{
    // The order matters: the placement is read while the handle is still valid. Clearing the
    // member next keeps a later `zerstoereFenster`, for instance from the destructor after the
    // user closed the window, from destroying it twice.
    speicherePlatzierung(fenster);
    fensterHandle_ = nullptr;
    beiZerstoerung();
    if (fensterAnzahl == 0) entferneKlasse();
    if (beendenBeimSchliessen_) PostQuitMessage(0);
}

LRESULT Win32Window::verarbeiteNachricht(HWND fenster, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    switch (nachricht) {
    case WM_DESTROY:
        beimZerstoeren(fenster);
        return 0;
    case WM_SIZE:
        if (inhaltHandle_) {
            const RECT rechteck = clientBereich();
            MoveWindow(inhaltHandle_, rechteck.left, rechteck.top, rechteck.right - rechteck.left,
                       rechteck.bottom - rechteck.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Activation by default puts the focus on the frame, so it is handed on to the content.
        if (inhaltHandle_) SetFocus(inhaltHandle_);
        return 0;
    // The system proposes a rectangle fitting the new DPI in `lParam`. Taking it over resizes the
    // window, and the WM_SIZE that follows adjusts the content.
    case WM_DPICHANGED: {
        const auto* neu = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(fenster, nullptr, neu->left, neu->top, neu->right - neu->left, neu->bottom - neu->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        wendeFarbschemaAn(fenster);
        return 0;
    default:
        return DefWindowProcW(fenster, nachricht, wParam, lParam);
    }
}

} // namespace kwx
