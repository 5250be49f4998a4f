// The application library as the UI engine the host embeds: the engine is the Qt application with the
// program's start-up, its view the main window's content, placed in the host's window.
#include "app/anwendungs_start.h"
#include "app/engine_schnittstelle.h"
#include "core/anwendungs_daten_ordner.h"
#include "core/asset_ordner.h"
#include "core/atomare_datei.h"
#include "core/diagnose.h"
#include "shell/start/start_aufgaben.h"
#include "shell/start/zustimmung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#ifdef _WIN32
#include <QWindow>
#endif

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

struct KwxEngine
{
    // Only when no application existed: a host that made its own keeps it.
    std::unique_ptr<QApplication> anwendung;
    int argc = 1;
    char programmName[12] = "kwx_zentavo";
    char* argv[2] = {programmName, nullptr};
    // Handed over by the host; the application does not use them.
    std::vector<std::string> argumente;
    kwx::StartOrte orte;
    QElapsedTimer uhr;
    KwxBildRueckruf rueckruf = nullptr;
    void* daten = nullptr;
};

struct KwxAnsichtsSteuerung
{
    std::unique_ptr<KwxEngine> engine;
    std::unique_ptr<kwx::AnwendungsStart> start;
#ifdef _WIN32
    // Holds the view until the host makes its own window the view's parent.
    HWND parkFenster = nullptr;
    QWindow* parkQtFenster = nullptr;
#endif
};

namespace kwx {

namespace {

std::filesystem::path pfadVon(const KwxPfadZeichen* text)
{
    if (!text) return {};
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text));
#else
    return pfadAusUtf8(text);
#endif
}

QMainWindow* ansichtVon(KwxAnsichtsSteuerung* steuerung)
{
    return steuerung && steuerung->start ? &steuerung->start->fenster() : nullptr;
}

// Closes the host's window that holds the view, as the user would.
void schliesseHostFenster(QWidget* ansicht)
{
#ifdef _WIN32
    PostMessageW(GetAncestor(reinterpret_cast<HWND>(ansicht->winId()), GA_ROOT), WM_CLOSE, 0, 0);
#else
    ansicht->window()->close();
#endif
}

#ifdef _WIN32
// The view as a native child window of a hidden parent of its own: Qt then treats it as embedded in a
// foreign window (coordinates, focus, activation), and the host's SetParent only moves it.
bool bette(KwxAnsichtsSteuerung& steuerung, QWidget& ansicht)
{
    steuerung.parkFenster = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
    if (!steuerung.parkFenster) return false;
    steuerung.parkQtFenster = QWindow::fromWinId(reinterpret_cast<WId>(steuerung.parkFenster));
    ansicht.setWindowFlags(Qt::FramelessWindowHint);
    ansicht.winId();
    ansicht.windowHandle()->setParent(steuerung.parkQtFenster);
    ansicht.show();
    return true;
}
#endif

KwxEngine* erzeugeEngine(const KwxEngineProjekt* projekt)
{
    if (!projekt) return nullptr;
    auto engine = std::make_unique<KwxEngine>();
    engine->uhr.start();
    for (int i = 0; i < projekt->argumentAnzahl; ++i)
        engine->argumente.emplace_back(projekt->argumente[i] ? projekt->argumente[i] : "");
#ifdef _WIN32
    // The host searches no folder but the system's and its own; what Qt loads later (plugins and the
    // libraries they need) lies beside the application library.
    const std::filesystem::path bibliothek = pfadVon(projekt->bibliothek);
    if (bibliothek.has_parent_path()) AddDllDirectory(bibliothek.parent_path().c_str());
#endif
    if (!QCoreApplication::instance()) {
        // The host's arguments are not Qt's: none of them may choose a style or platform.
        engine->anwendung = std::make_unique<QApplication>(engine->argc, engine->argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return nullptr;
    }
    // The application-data folder is ".../Orvanta/KWX Zentavo".
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("KWX Zentavo"));
    engine->orte.datenOrdner = anwendungsDatenOrdner();
    engine->orte.assetOrdner = pfadVon(projekt->assetOrdner);
    return engine.release();
}

KwxAnsichtsSteuerung* erzeugeAnsichtsSteuerung(int breite, int hoehe, KwxEngine* engine)
{
    if (!engine) return nullptr;
    auto steuerung = std::make_unique<KwxAnsichtsSteuerung>();
    steuerung->engine.reset(engine);
    try {
        steuerung->start = std::make_unique<AnwendungsStart>(engine->orte);
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "KWX Zentavo: Ansicht nicht erzeugt: %s\n", fehler.what());
        return nullptr;
    }
    QMainWindow& ansicht = steuerung->start->fenster();
    ansicht.resize(std::max(breite, 1), std::max(hoehe, 1));
#ifdef _WIN32
    if (!bette(*steuerung, ansicht)) {
        std::fprintf(stderr, "KWX Zentavo: Ansicht nicht erzeugt\n");
        return nullptr;
    }
#endif
    // The program ends as the host's window closes: the host's message loop is not Qt's, so leaving
    // Qt's event loops would leave the program running on Windows.
    QPointer<QMainWindow> zuSchliessen = &ansicht;
    beendenFunktion() = [zuSchliessen] {
        QTimer::singleShot(0, zuSchliessen, [zuSchliessen] { schliesseHostFenster(zuSchliessen); });
        return true;
    };
    // For the automatic start test only: KWX_NACH_ERSTEM_BILD_SCHLIESSEN=1 reports the window title and
    // the time to the first frame on stderr and closes the host's window once the tasks after that frame
    // (plan load, start tasks) have run.
    if (qEnvironmentVariableIntValue("KWX_NACH_ERSTEM_BILD_SCHLIESSEN") == 1) {
        QPointer<QMainWindow> fenster = &ansicht;
        nachErstemBild(&ansicht, [fenster, uhr = engine->uhr] {
            if (!fenster) return;
            std::fprintf(stderr, "%s: erstes Bild nach %lld ms\n", qPrintable(fenster->windowTitle()),
                         static_cast<long long>(uhr.elapsed()));
            QTimer::singleShot(0, fenster, [fenster] { schliesseHostFenster(fenster); });
        });
    }
    return steuerung.release();
}

KwxEngine* engineVon(KwxAnsichtsSteuerung* steuerung)
{
    return steuerung ? steuerung->engine.get() : nullptr;
}

KwxFensterHandle ansichtsFenster(KwxAnsichtsSteuerung* steuerung)
{
    QMainWindow* ansicht = ansichtVon(steuerung);
    if (!ansicht) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<HWND>(ansicht->winId());
#else
    return static_cast<QWidget*>(ansicht);
#endif
}

// Qt handles the messages of its own windows itself; the host's top-level messages are the host's.
int verarbeiteNachricht(KwxAnsichtsSteuerung*, KwxFensterHandle, KwxNachricht, KwxWParam, KwxLParam,
                        KwxLResult*)
{
    return 0;
}

void ladeSchriftenNeu(KwxEngine* engine)
{
    if (!engine) return;
    // Qt 6.4 has no call that reads the system's fonts again; a change of the application fonts drops
    // its font database, which then reads them anew. The program's own fonts stay registered.
    const QString datei = QString::fromStdString(
        utf8AusPfad(assetDateiIn(engine->orte.assetOrdner, "fonts/LiberationSans-Regular.ttf")));
    const int id = QFontDatabase::addApplicationFont(datei);
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

void setzeNaechstesBild(KwxEngine* engine, KwxBildRueckruf rueckruf, void* daten)
{
    if (!engine) return;
    engine->rueckruf = rueckruf;
    engine->daten = daten;
}

// The frame is ready once the view is built, polished and laid out; Qt paints it as soon as the host
// shows its window. A hidden window gets no paint of its own, so the frame cannot wait for one.
void erzwingeNeuzeichnen(KwxAnsichtsSteuerung* steuerung)
{
    QMainWindow* ansicht = ansichtVon(steuerung);
    if (!ansicht) return;
    KwxEngine* engine = steuerung->engine.get();
    ansicht->update();
    QTimer::singleShot(0, ansicht, [ansicht, engine] {
        ansicht->ensurePolished();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const KwxBildRueckruf rueckruf = engine->rueckruf;
        engine->rueckruf = nullptr;
        if (rueckruf) rueckruf(engine->daten);
    });
}

// Printing with the PDF preview and opening addresses and files are Qt's own (QPrinter,
// QDesktopServices): the two plugins need nothing set up, so their registrars only name them.
void* pluginRegistrar(KwxEngine* engine, const char* plugin)
{
    if (!engine || !plugin) return nullptr;
    for (const char* bekannt : {kwxDruckPlugin, kwxUrlPlugin})
        if (std::string_view(plugin) == bekannt) return const_cast<char*>(bekannt);
    return nullptr;
}

void registrierePlugin(const char*, void*) {}

// The host has reopened the standard files on a console of its own.
void synchronisiereAusgabe()
{
    std::ios::sync_with_stdio(true);
}

void zerstoereAnsichtsSteuerung(KwxAnsichtsSteuerung* steuerung)
{
    if (!steuerung) return;
    // Every change was saved when it was made; only the state mark of the check mode goes, so the
    // next start reports only a run that really broke off.
    if (steuerung->start) {
        beendeDiagnose();
        beendenFunktion() = beendeApp;
    }
    steuerung->start.reset();
#ifdef _WIN32
    delete steuerung->parkQtFenster;
    if (steuerung->parkFenster) DestroyWindow(steuerung->parkFenster);
#endif
    delete steuerung;
}

const KwxEngineSchnittstelle schnittstelle = {
    erzeugeEngine,      erzeugeAnsichtsSteuerung, engineVon,
    ansichtsFenster,    verarbeiteNachricht,      ladeSchriftenNeu,
    setzeNaechstesBild, erzwingeNeuzeichnen,      pluginRegistrar,
    registrierePlugin,  synchronisiereAusgabe,    zerstoereAnsichtsSteuerung};

} // namespace

} // namespace kwx

#ifdef _WIN32
extern "C" __declspec(dllexport) const KwxEngineSchnittstelle* kwxEngineSchnittstelle()
#else
extern "C" __attribute__((visibility("default"))) const KwxEngineSchnittstelle* kwxEngineSchnittstelle()
#endif
{
    return &kwx::schnittstelle;
}
