// A stand-in for the UI engine: its view is a plain child window that "renders" its first frame one
// message after the redraw is forced. What it sees goes to the file named by KWX_TEST_PROTOKOLL, one line
// each; KWX_TEST_MODUS chooses what it does after the first frame or where it fails.
#include "host/win32/engine.h"

#include <cstdio>
#include <string>

// Holds one pending frame callback with its argument. The view clears it before calling it, so
// each registration leads to at most one call.
struct KwxEngine
{
    KwxBildRueckruf rueckruf = nullptr;
    void* daten = nullptr;
};

// Owns both the engine and the view window; zerstoereAnsichtsSteuerung releases them together.
struct KwxAnsichtsSteuerung
{
    KwxEngine* engine = nullptr;
    HWND ansicht = nullptr;
};

namespace {

constexpr UINT bildNachricht = WM_APP + 1;
// A message the engine answers itself, so the window never sees it.
constexpr UINT eigeneNachricht = WM_APP + 7;

// An unset variable, an empty one and one that does not fit all give an empty string. For a value
// that is too long GetEnvironmentVariableA returns the size it needs, which is at least 1024 and
// so fails the second test.
std::string umgebung(const char* name)
{
    char wert[1024] = {};
    const DWORD laenge = GetEnvironmentVariableA(name, wert, sizeof(wert));
    return laenge > 0 && laenge < sizeof(wert) ? std::string(wert, laenge) : std::string();
}

// Opens, appends and closes for each line, so what was written survives an abnormal end and the
// test process can read it. Without the variable nothing is written.
void protokolliere(const std::string& zeile)
{
    const std::string pfad = umgebung("KWX_TEST_PROTOKOLL");
    if (pfad.empty()) return;
    if (FILE* datei = std::fopen(pfad.c_str(), "a")) {
        std::fprintf(datei, "%s\n", zeile.c_str());
        std::fclose(datei);
    }
}

std::string utf8(const wchar_t* text)
{
    std::string aus;
    for (; *text; ++text)
        aus += *text < 0x80 ? static_cast<char>(*text) : '?';
    return aus;
}

// Writes down the window's state before the mode changes anything. Apart from "offen", each mode
// ends with WM_CLOSE, including names not mentioned here such as "schliessen".
void nachDemErstenBild(HWND fenster)
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    GetWindowPlacement(fenster, &wp);
    const RECT& r = wp.rcNormalPosition;
    protokolliere("sichtbar " + std::to_string(IsWindowVisible(fenster) ? 1 : 0) + " maximiert " +
                  std::to_string(IsZoomed(fenster) ? 1 : 0) + " rechteck " + std::to_string(r.left) + "," +
                  std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    const std::string modus = umgebung("KWX_TEST_MODUS");
    if (modus == "offen") return;
    if (modus == "minimieren") {
        // Maximised first, so that the system remembers this state for the minimised window.
        ShowWindow(fenster, SW_MAXIMIZE);
        ShowWindow(fenster, SW_MINIMIZE);
    }
    if (modus == "schrift") SendMessageW(fenster, WM_FONTCHANGE, 0, 0);
    // Posted, not sent: the window closes after the view's procedure has returned. A sent message
    // could destroy the view in the middle of its own message.
    PostMessageW(fenster, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK ansichtsProzedur(HWND ansicht, UINT nachricht, WPARAM wParam, LPARAM lParam)
{
    if (nachricht == bildNachricht) {
        auto* engine = reinterpret_cast<KwxEngine*>(GetWindowLongPtrW(ansicht, GWLP_USERDATA));
        if (engine && engine->rueckruf) {
            // Taken out before the call, so the callback may register the next one without it
            // being cleared afterwards.
            const KwxBildRueckruf rueckruf = engine->rueckruf;
            engine->rueckruf = nullptr;
            rueckruf(engine->daten);
            nachDemErstenBild(GetAncestor(ansicht, GA_ROOT));
        }
        return 0;
    }
    return DefWindowProcW(ansicht, nachricht, wParam, lParam);
}

KwxEngine* erzeugeEngine(const KwxEngineProjekt* projekt)
{
    protokolliere(std::string("engine ") + KWX_ENGINE_NAME);
    protokolliere("bibliothek " + utf8(projekt->bibliothek));
    std::string argumente;
    for (int i = 0; i < projekt->argumentAnzahl; ++i)
        argumente += (i ? "|" : "") + std::string(projekt->argumente[i]);
    protokolliere("argumente " + argumente);
    if (umgebung("KWX_TEST_MODUS") == "keine_engine") return nullptr;
    return new KwxEngine;
}

KwxAnsichtsSteuerung* erzeugeAnsichtsSteuerung(int breite, int hoehe, KwxEngine* engine)
{
    protokolliere("ansicht " + std::to_string(breite) + "x" + std::to_string(hoehe));
    if (umgebung("KWX_TEST_MODUS") == "keine_ansicht") {
        // The engine belongs to this function even when it fails. The caller gets no controller
        // through which it could release the engine.
        delete engine;
        return nullptr;
    }
    // The static initialiser registers the class once per process; a second registration under the
    // same name would fail.
    static const bool registriert = [] {
        WNDCLASSW klasse{};
        klasse.lpfnWndProc = ansichtsProzedur;
        klasse.hInstance = GetModuleHandleW(nullptr);
        klasse.lpszClassName = L"KwxTestAnsicht";
        return RegisterClassW(&klasse) != 0;
    }();
    (void)registriert;
    auto* steuerung = new KwxAnsichtsSteuerung;
    steuerung->engine = engine;
    // A child window needs a parent when it is created. It starts under HWND_MESSAGE, where it is
    // not shown, until the host moves it into its own window.
    steuerung->ansicht = CreateWindowExW(0, L"KwxTestAnsicht", L"", WS_CHILD | WS_VISIBLE, 0, 0, breite,
                                         hoehe, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window procedure finds the engine through this pointer; messages that arrive during
    // creation still see null.
    SetWindowLongPtrW(steuerung->ansicht, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return steuerung;
}

KwxEngine* engineVon(KwxAnsichtsSteuerung* steuerung)
{
    return steuerung->engine;
}

HWND ansichtsFenster(KwxAnsichtsSteuerung* steuerung)
{
    return steuerung->ansicht;
}

// A return value of 1 means that the message is answered and *ergebnis holds the result. With 0
// *ergebnis is left untouched.
int verarbeiteNachricht(KwxAnsichtsSteuerung*, HWND, UINT nachricht, WPARAM, LPARAM, LRESULT* ergebnis)
{
    if (nachricht != eigeneNachricht) return 0;
    *ergebnis = 4711;
    return 1;
}

void ladeSchriftenNeu(KwxEngine*)
{
    protokolliere("schriften neu");
}

void setzeNaechstesBild(KwxEngine* engine, KwxBildRueckruf rueckruf, void* daten)
{
    engine->rueckruf = rueckruf;
    engine->daten = daten;
}

void erzwingeNeuzeichnen(KwxAnsichtsSteuerung* steuerung)
{
    // Returns before the frame is drawn: the callback runs when the host's message loop delivers
    // the message, and nothing happens if none is registered by then.
    PostMessageW(steuerung->ansicht, bildNachricht, 0, 0);
}

void* pluginRegistrar(KwxEngine* engine, const char* plugin)
{
    protokolliere(std::string("registrar ") + plugin);
    // The engine serves as its own registrar, which gives registrierePlugin a pointer that is not
    // null.
    return engine;
}

void registrierePlugin(const char* plugin, void* registrar)
{
    protokolliere(std::string("plugin ") + plugin + (registrar ? "" : " ohne registrar"));
}

void synchronisiereAusgabe() {}

void zerstoereAnsichtsSteuerung(KwxAnsichtsSteuerung* steuerung)
{
    protokolliere("ansicht zerstoert");
    // The window goes first, because its user data points to the engine and DestroyWindow still
    // delivers messages to it.
    if (steuerung->ansicht) DestroyWindow(steuerung->ansicht);
    delete steuerung->engine;
    delete steuerung;
}

// Filled by position, so the order has to follow the fields of KwxEngineSchnittstelle.
const KwxEngineSchnittstelle schnittstelle = {
    erzeugeEngine,      erzeugeAnsichtsSteuerung, engineVon,
    ansichtsFenster,    verarbeiteNachricht,      ladeSchriftenNeu,
    setzeNaechstesBild, erzwingeNeuzeichnen,      pluginRegistrar,
    registrierePlugin,  synchronisiereAusgabe,    zerstoereAnsichtsSteuerung};

} // namespace

extern "C" __declspec(dllexport) const KwxEngineSchnittstelle* kwxEngineSchnittstelle()
{
    return &schnittstelle;
}
