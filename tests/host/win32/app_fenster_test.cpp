/*
 * Runs the application window against a test engine loaded from a DLL, which logs its calls so
 * that their order can be compared. A window is created hidden with the engine's view inside it,
 * and appears once messages are pumped and the first frame is there. Further tests cover message
 * routing, release of the view, failed creation and the rule for loading the engine.
 */
#include "host/win32/app_fenster.h"

#include "win32_test_hilfen.h"

namespace kwx {
namespace {

using test::Protokoll;
using test::Registrierung;
using test::TempOrdner;

const KwxEngineSchnittstelle* testEngine()
{
    // Loaded once for the whole process, on first use. A failure is kept as well, and SetUp then
    // stops each test before it uses the pointer.
    static const KwxEngineSchnittstelle* engine = ladeEngine(programmOrdner() + L"\\test_engine.dll");
    return engine;
}

class AppFensterTest : public ::testing::Test
{
  protected:
    Registrierung registrierung;
    TempOrdner ordner;

    void SetUp() override { ASSERT_NE(testEngine(), nullptr); }
    EngineProjekt projekt() const { return engineProjekt(ordner.pfad() + L"\\data", {"a", "b c"}); }
};

TEST_F(AppFensterTest, ErscheintErstNachDemErstenBildMitDerAnsichtAlsInhalt)
{
    // Set up before the window, because the engine already writes to the log while the window is
    // being created.
    Protokoll protokoll(ordner.pfad(), L"offen");
    AppWindow fenster(*testEngine(), projekt());
    ASSERT_TRUE(fenster.erzeugeFenster(L"KWX Zentavo", {10, 10}, {400, 300}));
    EXPECT_FALSE(IsWindowVisible(fenster.fensterHandle()));
    const HWND ansicht = testEngine()->ansichtsFenster(fenster.ansichtsSteuerung());
    EXPECT_EQ(GetAncestor(ansicht, GA_PARENT), fenster.fensterHandle());
    EXPECT_EQ(GetFocus(), ansicht);

    // The first frame arrives through the message queue, so nothing can become visible before
    // this.
    test::pumpe();
    EXPECT_TRUE(IsWindowVisible(fenster.fensterHandle()));
    RECT client{};
    GetClientRect(fenster.fensterHandle(), &client);
    // The order matters too: the plugins register after the view exists and before the window
    // shows. The view has the size of the client area, while the last line gives the outer edges,
    // 10 + 400 and 10 + 300.
    const std::vector<std::string> erwartet = {
        "engine test_engine",
        "bibliothek " + std::string(ordner.pfad().begin(), ordner.pfad().end()) + "\\data\\app.so",
        "argumente a|b c",
        "ansicht " + std::to_string(client.right) + "x" + std::to_string(client.bottom),
        "registrar PrintingPlugin",
        "plugin PrintingPlugin",
        "registrar UrlLauncherWindows",
        "plugin UrlLauncherWindows",
        "sichtbar 1 maximiert 0 rechteck 10,10,410,310",
    };
    EXPECT_EQ(protokoll.zeilen(), erwartet);
}

TEST_F(AppFensterTest, EngineSiehtJedeNachrichtZuerst)
{
    Protokoll protokoll(ordner.pfad(), L"offen");
    AppWindow fenster(*testEngine(), projekt());
    ASSERT_TRUE(fenster.erzeugeFenster(L"KWX Zentavo", {10, 10}, {400, 300}));
    // Answered by the engine; the window's own handling would give 0.
    EXPECT_EQ(SendMessageW(fenster.fensterHandle(), WM_APP + 7, 0, 0), 4711);
    EXPECT_FALSE(protokoll.enthaelt("schriften neu"));
    // This message reaches the engine as a notice to load its fonts again; the check before it
    // shows that the entry wasn't there already.
    SendMessageW(fenster.fensterHandle(), WM_FONTCHANGE, 0, 0);
    EXPECT_TRUE(protokoll.enthaelt("schriften neu"));

    // Destroying releases the view once, however often the hook runs.
    fenster.zerstoereFenster();
    EXPECT_EQ(fenster.ansichtsSteuerung(), nullptr);
    int freigaben = 0;
    for (const std::string& z : protokoll.zeilen())
        freigaben += z == "ansicht zerstoert";
    EXPECT_EQ(freigaben, 1);
}

TEST_F(AppFensterTest, OhneEngineOderAnsichtScheitertDasErzeugen)
{
    // The engine fails at two stages: it doesn't start at all, or it starts but gives no view.
    for (const wchar_t* modus : {L"keine_engine", L"keine_ansicht"}) {
        Protokoll protokoll(ordner.pfad(), modus);
        AppWindow fenster(*testEngine(), projekt());
        EXPECT_FALSE(fenster.erzeugeFenster(L"KWX Zentavo", {10, 10}, {400, 300}));
        // Gives a wrongly queued show request the chance to run before visibility is checked.
        test::pumpe();
        EXPECT_EQ(fenster.ansichtsSteuerung(), nullptr);
        // The window handle may or may not exist after the failure; what counts is that nothing is
        // visible.
        EXPECT_FALSE(fenster.fensterHandle() && IsWindowVisible(fenster.fensterHandle()));
        EXPECT_FALSE(protokoll.enthaelt("plugin PrintingPlugin"));
    }
}

TEST(Engine, NurUeberEinenAbsolutenPfad)
{
    // The DLL does lie in the program folder, as the tests above load it from there, so it is the
    // bare name that is refused.
    EXPECT_EQ(ladeEngine(L"test_engine.dll"), nullptr);
    EXPECT_EQ(ladeEngine(L"data\\app.so"), nullptr);
    EXPECT_EQ(ladeEngine(programmOrdner() + L"\\fehlt.dll"), nullptr);
    // A library without the engine's export.
    EXPECT_EQ(ladeEngine(programmOrdner() + L"\\kwx_zentavo.exe"), nullptr);
}

} // namespace
} // namespace kwx
