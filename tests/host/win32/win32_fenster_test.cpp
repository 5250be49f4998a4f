/*
 * Drives Win32Window with real windows in the test process and compares it with what the system
 * and the registry report. The fixture first puts a settable DPI and a recorder in place of the
 * DPI query and the attribute call. The placement tests depend on an order: destroying a window
 * stores its placement, and a window created afterwards at (10, 10) has the stored place once
 * zeigeFenster has run. Inner blocks therefore end a window's life before the registry is read.
 * Messages are sent directly, so their effect can be checked on the next line.
 */
#include "host/win32/win32_fenster.h"

#include "win32_test_hilfen.h"

namespace kwx {
namespace {

using test::Registrierung;

// Counts the calls of beiZerstoerung, so a test can see that a window's end was reported.
class TestFenster : public Win32Window
{
  public:
    int zerstoerungen = 0;
    using Win32Window::verarbeiteNachricht;

  protected:
    void beiZerstoerung() override { ++zerstoerungen; }
};

// One recorded call. The value is copied, because the pointer passed to the setter need not be
// valid after it.
struct AttributAufruf
{
    HWND fenster;
    DWORD attribut;
    BOOL wert;
};
// These two are at namespace scope because the lambdas that use them capture nothing.
std::vector<AttributAufruf> attributAufrufe;
UINT testDpi = 96;

class Win32FensterTest : public ::testing::Test
{
  protected:
    Registrierung registrierung;

    void SetUp() override
    {
        attributAufrufe.clear();
        testDpi = 96;
        // Set before a test creates its window, since creation already asks for the DPI and may
        // set the attribute. The lambda reads testDpi at each call, so a test can change it
        // between windows.
        Win32Window::setzeDpiAbfrage([](HMONITOR) { return testDpi; });
        Win32Window::setzeAttributSetzen([](HWND f, DWORD a, LPCVOID w, DWORD groesse) -> HRESULT {
            EXPECT_EQ(groesse, sizeof(BOOL));
            attributAufrufe.push_back({f, a, *static_cast<const BOOL*>(w)});
            return S_OK;
        });
    }
    void TearDown() override
    {
        // Takes the replacements out again, so they do not reach tests outside this fixture that
        // run later in the same process.
        Win32Window::setzeDpiAbfrage(nullptr);
        Win32Window::setzeAttributSetzen(nullptr);
    }

    static RECT fensterRechteck(HWND fenster)
    {
        RECT r{};
        GetWindowRect(fenster, &r);
        return r;
    }
    static WINDOWPLACEMENT placement(HWND fenster)
    {
        WINDOWPLACEMENT wp{};
        // GetWindowPlacement expects the structure's size in length before the call.
        wp.length = sizeof(wp);
        GetWindowPlacement(fenster, &wp);
        return wp;
    }
};

TEST_F(Win32FensterTest, ErzeugtVerstecktUndSkaliertMitDerDpi)
{
    struct Fall
    {
        UINT dpi;
        RECT erwartet;
    };
    // 400 x 300 at (10, 10) fits the test display at every scale.
    const Fall faelle[] = {{96, {10, 10, 410, 310}}, {144, {15, 15, 615, 465}}, {120, {12, 12, 512, 387}}};
    for (const Fall& f : faelle) {
        // At 144 the scale is 1.5: left 10 becomes 15, and right is 15 + 600 = 615. At 120 it is
        // 1.25: 12.5 is cut to 12, and right is 12 + 500 = 512. Position and size are scaled
        // apart; scaling the right edge 410 itself would give 512.5.
        testDpi = f.dpi;
        TestFenster fenster;
        ASSERT_TRUE(fenster.erzeugeFenster(L"KWX Zentavo", {10, 10}, {400, 300}));
        EXPECT_FALSE(IsWindowVisible(fenster.fensterHandle()));
        const RECT r = fensterRechteck(fenster.fensterHandle());
        EXPECT_EQ(r.left, f.erwartet.left) << f.dpi;
        EXPECT_EQ(r.top, f.erwartet.top) << f.dpi;
        EXPECT_EQ(r.right, f.erwartet.right) << f.dpi;
        EXPECT_EQ(r.bottom, f.erwartet.bottom) << f.dpi;
        wchar_t titel[32] = {};
        GetWindowTextW(fenster.fensterHandle(), titel, 32);
        EXPECT_EQ(std::wstring(titel), L"KWX Zentavo");
    }
}

TEST_F(Win32FensterTest, PlatzierungUeberDieRegistrierungHinUndZurueck)
{
    {
        TestFenster fenster;
        ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        EXPECT_TRUE(fenster.zeigeFenster());
        EXPECT_TRUE(IsWindowVisible(fenster.fensterHandle()));
        // Moved and resized away from the creation values, so the stored numbers cannot come from
        // erzeugeFenster. Right is 120 + 700 = 820 and bottom 80 + 500 = 580. The end of the block
        // destroys the window and stores them.
        SetWindowPos(fenster.fensterHandle(), nullptr, 120, 80, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const auto bytes = Registrierung::platzierungsBytes();
    ASSERT_TRUE(bytes);
    // Three 32-bit fields, two points and one rectangle: 12 + 16 + 16 = 44 bytes.
    EXPECT_EQ(bytes->size(), 44u);
    const std::optional<FensterPlatzierung> p = Registrierung::platzierung();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->laenge, 44u);
    EXPECT_EQ(p->anzeigeBefehl, anzeige::normal);
    EXPECT_EQ(p->normalRechteck.links, 120);
    EXPECT_EQ(p->normalRechteck.unten, 580);

    // Created at (10, 10) like the first, so a left edge of 120 can come from the stored value
    // alone.
    TestFenster wieder;
    ASSERT_TRUE(wieder.erzeugeFenster(L"T", {10, 10}, {400, 300}));
    EXPECT_TRUE(wieder.zeigeFenster());
    const RECT r = fensterRechteck(wieder.fensterHandle());
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 820);
    EXPECT_EQ(r.bottom, 580);
    EXPECT_FALSE(IsZoomed(wieder.fensterHandle()));
}

TEST_F(Win32FensterTest, MinimiertGeschlossenOeffnetNormalOderMaximiert)
{
    struct Fall
    {
        bool vorherMaximiert;
        std::uint32_t gespeichert;
    };
    // The stored command depends on the state before the minimising: normal stays normal,
    // maximised stays maximised. Minimised itself is not stored, so the next window is visible on
    // opening.
    for (const Fall& f : {Fall{false, anzeige::normal}, Fall{true, anzeige::maximiert}}) {
        {
            TestFenster fenster;
            ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
            fenster.zeigeFenster();
            if (f.vorherMaximiert) ShowWindow(fenster.fensterHandle(), SW_MAXIMIZE);
            ShowWindow(fenster.fensterHandle(), SW_MINIMIZE);
            ASSERT_TRUE(IsIconic(fenster.fensterHandle()));
        }
        const std::optional<FensterPlatzierung> p = Registrierung::platzierung();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->anzeigeBefehl, f.gespeichert);

        TestFenster wieder;
        ASSERT_TRUE(wieder.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        wieder.zeigeFenster();
        EXPECT_FALSE(IsIconic(wieder.fensterHandle()));
        EXPECT_EQ(IsZoomed(wieder.fensterHandle()) != FALSE, f.vorherMaximiert);
        // The normal rectangle still starts at 10, so neither the minimised nor the maximised
        // position has taken its place.
        EXPECT_EQ(placement(wieder.fensterHandle()).rcNormalPosition.left, 10);
    }
}

TEST_F(Win32FensterTest, UnbrauchbarerWertOeffnetWoDasFensterErzeugtWurde)
{
    const PlatzierungsBytes gut = kodierePlatzierung(test::platzierung({200, 100, 900, 700}));
    // One byte shorter and one byte longer than a valid value, with the remaining bytes unchanged,
    // so the size is the sole reason to refuse them.
    std::vector<std::uint8_t> kurz(gut.begin(), gut.end() - 1);
    std::vector<std::uint8_t> lang(gut.begin(), gut.end());
    lang.push_back(0);
    FensterPlatzierung falscheLaenge = test::platzierung({200, 100, 900, 700});
    falscheLaenge.laenge = 40;
    // Encodes the structure as it is, including a wrong length field. That case has the right 44
    // bytes and differs in its content.
    const auto bytesVon = [](const FensterPlatzierung& p) {
        const PlatzierungsBytes b = kodierePlatzierung(p);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    struct Fall
    {
        const char* was;
        std::vector<std::uint8_t> bytes;
        DWORD typ;
    };
    const Fall faelle[] = {
        {"43 Bytes", kurz, REG_BINARY},
        {"45 Bytes", lang, REG_BINARY},
        {"Laengenfeld 40", bytesVon(falscheLaenge), REG_BINARY},
        {"199 x 400", bytesVon(test::platzierung({200, 100, 399, 500})), REG_BINARY},
        {"kein Monitor", bytesVon(test::platzierung({-30000, -30000, -29000, -29000})), REG_BINARY},
        {"falscher Typ", std::vector<std::uint8_t>(gut.begin(), gut.end()), REG_NONE},
    };
    for (const Fall& f : faelle) {
        // The valid placement starts at 200 and the window is created at 10, so the left edge
        // below tells whether the value was used. The case "199 x 400" comes from 399 - 200 and
        // 500 - 100; the last case has valid bytes under another registry type.
        Registrierung::setzePlatzierung(f.bytes, f.typ);
        TestFenster fenster;
        ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        EXPECT_TRUE(fenster.zeigeFenster()) << f.was;
        EXPECT_TRUE(IsWindowVisible(fenster.fensterHandle())) << f.was;
        EXPECT_EQ(fensterRechteck(fenster.fensterHandle()).left, 10) << f.was;
        EXPECT_FALSE(IsZoomed(fenster.fensterHandle())) << f.was;
        // Closing stores the window's own placement over the unusable value.
        fenster.zerstoereFenster();
        // The value is read while the object still exists; zerstoereFenster has already stored it.
        // A size of 44 also shows that the 43 and 45 byte values were replaced.
        ASSERT_TRUE(Registrierung::platzierungsBytes());
        EXPECT_EQ(Registrierung::platzierungsBytes()->size(), 44u) << f.was;
    }
}

TEST_F(Win32FensterTest, GespeichertMaximiertOeffnetMaximiertSonstNormal)
{
    struct Fall
    {
        std::uint32_t befehl;
        bool maximiert;
    };
    // The maximised command alone opens maximised. Normal, minimised and the further value 7 open
    // normal, and none of the four leaves the window minimised.
    for (const Fall& f : {Fall{anzeige::maximiert, true}, Fall{anzeige::normal, false},
                          Fall{anzeige::minimiert, false}, Fall{7, false}}) {
        FensterPlatzierung p = test::platzierung({200, 100, 900, 700}, f.befehl);
        // Set in all cases, to show that this flag does not make a window maximised when the
        // command is another one.
        p.flags = anzeige::maximiertWieder;
        Registrierung::setzePlatzierung(p);
        TestFenster fenster;
        ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        EXPECT_TRUE(fenster.zeigeFenster());
        EXPECT_EQ(IsZoomed(fenster.fensterHandle()) != FALSE, f.maximiert) << f.befehl;
        EXPECT_FALSE(IsIconic(fenster.fensterHandle())) << f.befehl;
        // Read from the placement and not from the window's rectangle, because a maximised window
        // covers another area while its normal rectangle stays at 200 to 900 and 100 to 700.
        const WINDOWPLACEMENT wp = placement(fenster.fensterHandle());
        EXPECT_EQ(wp.rcNormalPosition.left, 200) << f.befehl;
        EXPECT_EQ(wp.rcNormalPosition.bottom, 700) << f.befehl;
    }
}

TEST_F(Win32FensterTest, TitelleisteFolgtDemAppThema)
{
    TestFenster fenster;
    // No value: the title bar stays as the system draws it.
    ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
    EXPECT_TRUE(attributAufrufe.empty());

    // The attribute is the opposite of the value: 0 gives TRUE, while 1 and 2 give FALSE. It is
    // set while the window is being created, so one call is recorded before any message is sent.
    Registrierung::setzeHellesThema(0);
    ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
    ASSERT_EQ(attributAufrufe.size(), 1u);
    EXPECT_EQ(attributAufrufe[0].fenster, fenster.fensterHandle());
    EXPECT_EQ(attributAufrufe[0].attribut, 20u);
    EXPECT_EQ(attributAufrufe[0].wert, TRUE);

    // Switched while running: the next colourisation message follows it.
    Registrierung::setzeHellesThema(1);
    // SendMessageW returns after the window has handled the message, so the new call is already in
    // the list. The value is read from the registry again each time.
    SendMessageW(fenster.fensterHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(attributAufrufe.size(), 2u);
    EXPECT_EQ(attributAufrufe[1].wert, FALSE);
    Registrierung::setzeHellesThema(2);
    SendMessageW(fenster.fensterHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(attributAufrufe.size(), 3u);
    EXPECT_EQ(attributAufrufe[2].wert, FALSE);
}

TEST_F(Win32FensterTest, InhaltFuelltDenClientBereich)
{
    TestFenster fenster;
    ASSERT_TRUE(fenster.erzeugeFenster(L"T", {10, 10}, {400, 300}));
    // Starts at 10 x 10 under HWND_MESSAGE, so both the parent and the size have to be changed by
    // setzeInhalt.
    const HWND kind = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(kind, nullptr);
    fenster.setzeInhalt(kind);
    EXPECT_EQ(GetAncestor(kind, GA_PARENT), fenster.fensterHandle());
    const auto groesse = [](HWND f) {
        RECT r{};
        GetClientRect(f, &r);
        return std::pair(r.right - r.left, r.bottom - r.top);
    };
    EXPECT_EQ(groesse(kind), groesse(fenster.fensterHandle()));
    fenster.zeigeFenster();
    // Resizes the outer window; the content has to follow through the window's own handling of the
    // new size.
    SetWindowPos(fenster.fensterHandle(), nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(groesse(kind), groesse(fenster.fensterHandle()));

    // The DPI change applies the suggested rectangle.
    RECT vorschlag{30, 40, 630, 490};
    // lParam points to a local rectangle, which is valid because the message is sent and not
    // posted. The rectangle is 600 x 450 and is taken as it stands, without scaling it again by
    // 144 / 96.
    SendMessageW(fenster.fensterHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&vorschlag));
    const RECT r = fensterRechteck(fenster.fensterHandle());
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 630);
    EXPECT_EQ(r.bottom, 490);
}

TEST_F(Win32FensterTest, KlasseBisZumLetztenObjektUndBeendenBeimSchliessen)
{
    WNDCLASSW klasse{};
    // GetClassInfoW succeeds while the class is registered, so its result shows when the last
    // object has released it.
    const auto registriert = [&] {
        return GetClassInfoW(GetModuleHandleW(nullptr), L"KWX_ZENTAVO_FENSTER", &klasse);
    };
    {
        TestFenster erstes;
        {
            // The inner object creates its window first and is destroyed first. The class has to
            // stay for the outer one, whichever window caused the registration.
            TestFenster zweites;
            ASSERT_TRUE(zweites.erzeugeFenster(L"T", {10, 10}, {400, 300}));
            ASSERT_TRUE(erstes.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        }
        EXPECT_TRUE(registriert());
        // A second call replaces the window.
        const HWND alt = erstes.fensterHandle();
        ASSERT_TRUE(erstes.erzeugeFenster(L"T", {10, 10}, {400, 300}));
        EXPECT_FALSE(IsWindow(alt));

        // Set after the window was replaced, so the quit message checked below belongs to
        // WM_CLOSE.
        erstes.setzeBeendenBeimSchliessen(true);
        // Compared as a difference, so the count does not depend on whether the replacement above
        // was reported as well.
        const int vorher = erstes.zerstoerungen;
        SendMessageW(erstes.fensterHandle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(erstes.fensterHandle(), nullptr);
        EXPECT_EQ(erstes.zerstoerungen, vorher + 1);
        MSG nachricht;
        // Filtered to WM_QUIT and removed, so that it does not end a message loop of a later test
        // in this thread. Its wParam is the exit code, here 0.
        ASSERT_TRUE(PeekMessageW(&nachricht, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(nachricht.wParam, 0u);
    }
    // Checked after the outer block, when both objects are gone.
    EXPECT_FALSE(registriert());
}

} // namespace
} // namespace kwx
