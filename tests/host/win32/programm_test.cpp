// Runs of the built program kwx_zentavo.exe with the stand-in engine as its application library.
#include "core/programm_version.h"
#include "host/win32/engine.h"

#include "win32_test_hilfen.h"

namespace kwx {
namespace {

using test::Protokoll;
using test::Registrierung;
using test::TempOrdner;

// Full path of a file in the folder that programmOrdner() names. The fixture copies from there, so
// a test can delete or replace its copies without touching the built files.
std::wstring gebaut(const wchar_t* datei)
{
    return programmOrdner() + L"\\" + datei;
}

// The program's folder with the genuine library in "data", and a working directory that holds a
// planted "data\app.so".
class ProgrammTest : public ::testing::Test
{
  protected:
    // The started program runs under the same user and so sees the same registry. A placement set
    // here reaches it, and what it stores on closing can be read back after starte() returns.
    Registrierung registrierung;
    TempOrdner programm;
    TempOrdner arbeit;

    void SetUp() override
    {
        // CopyFileW does not create folders, so "data" has to exist before the library is copied
        // into it.
        CreateDirectoryW((programm.pfad() + L"\\data").c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(gebaut(L"kwx_zentavo.exe").c_str(),
                              (programm.pfad() + L"\\kwx_zentavo.exe").c_str(), FALSE));
        // Both libraries get the same relative name, data\app.so. Which one was loaded shows in
        // the "engine ..." line of the protocol, not in the path.
        ASSERT_TRUE(CopyFileW(gebaut(L"test_engine.dll").c_str(),
                              (programm.pfad() + L"\\data\\app.so").c_str(), FALSE));
        CreateDirectoryW((arbeit.pfad() + L"\\data").c_str(), nullptr);
        ASSERT_TRUE(
            CopyFileW(gebaut(L"gepflanzt.dll").c_str(), (arbeit.pfad() + L"\\data\\app.so").c_str(), FALSE));
    }

    // Exit code of one run with the arguments `argumente`; -1 when it does not end within 20 s.
    int starte(const std::wstring& argumente = L"")
    {
        // The program's path is quoted because the temporary folder may contain spaces, and
        // without a separate application name CreateProcessW takes the program from the start of
        // this line.
        std::wstring zeile = L"\"" + programm.pfad() + L"\\kwx_zentavo.exe\" " + argumente;
        STARTUPINFOW start{};
        start.cb = sizeof(start);
        PROCESS_INFORMATION prozess{};
        // Under wine a start now and then fails while the wine server is busy; that is no fault of ours.
        bool gestartet = false;
        // Five attempts at most, with 200 ms before each one but the first, so a start that keeps
        // failing costs 800 ms of waiting. CreateProcessW may write to the command line, hence
        // data() of a non-const string. The null environment pointer passes on the variables that
        // Protokoll has set.
        for (int versuch = 0; versuch < 5 && !gestartet; ++versuch) {
            if (versuch > 0) Sleep(200);
            gestartet = CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                       arbeit.pfad().c_str(), &start, &prozess) != 0;
        }
        // A failed start gives -2, which differs from the -1 of a timeout and from the exit codes
        // 0 and 1 that the tests expect.
        if (!gestartet) return -2;
        // Stays at 0xFFFFFFFF, that is -1 as an int, unless the process ends in time. The 99 given
        // to TerminateProcess is not read back, so a timeout still returns -1.
        DWORD code = static_cast<DWORD>(-1);
        if (WaitForSingleObject(prozess.hProcess, 20000) == WAIT_OBJECT_0)
            GetExitCodeProcess(prozess.hProcess, &code);
        else
            TerminateProcess(prozess.hProcess, 99);
        // Both handles belong to the caller after CreateProcessW and are closed on either path,
        // after a normal end as well as after the termination.
        CloseHandle(prozess.hThread);
        CloseHandle(prozess.hProcess);
        return static_cast<int>(code);
    }
};

TEST_F(ProgrammTest, SchliessenEndetMitNullUndDerNaechsteStartOeffnetAmGespeichertenOrt)
{
    {
        // The block ends the first Protokoll before the second is made, because its destructor
        // unsets the environment variables. Both write to the same file, which is appended to, so
        // after the second run the lines of the first are still there.
        Protokoll protokoll(arbeit.pfad(), L"schliessen");
        EXPECT_EQ(starte(L"a \"b c\""), 0) << protokoll.alles();
        EXPECT_TRUE(protokoll.enthaelt("engine test_engine")) << protokoll.alles();
        EXPECT_FALSE(protokoll.enthaelt("engine gepflanzt"));
        // The engine joins the arguments with "|". "a|b c" therefore means two arguments, with the
        // quoted one kept whole.
        EXPECT_TRUE(protokoll.enthaelt("argumente a|b c")) << protokoll.alles();
        // At (10, 10), normal; the test display is smaller than 1280 x 720, so the size is the system's.
        EXPECT_TRUE(protokoll.alles().find("sichtbar 1 maximiert 0 rechteck 10,10,") != std::string::npos)
            << protokoll.alles();
        EXPECT_TRUE(protokoll.enthaelt("ansicht zerstoert"));
    }
    ASSERT_TRUE(Registrierung::platzierung());
    EXPECT_EQ(Registrierung::platzierung()->normalRechteck.links, 10);

    // The stored rectangle is 700 x 500 at (150, 60). A maximised window keeps its normal
    // rectangle, so the protocol has to show these numbers together with "maximiert 1".
    Registrierung::setzePlatzierung(test::platzierung({150, 60, 850, 560}, anzeige::maximiert));
    Protokoll protokoll(arbeit.pfad(), L"schliessen");
    EXPECT_EQ(starte(), 0) << protokoll.alles();
    // enthaelt compares whole lines, so the "argumente a|b c" left by the first run does not
    // satisfy this check.
    EXPECT_TRUE(protokoll.enthaelt("argumente ")) << protokoll.alles();
    EXPECT_TRUE(protokoll.enthaelt("sichtbar 1 maximiert 1 rechteck 150,60,850,560")) << protokoll.alles();
    const std::optional<FensterPlatzierung> p = Registrierung::platzierung();
    ASSERT_TRUE(p);
    // The second run has stored its placement again on closing. A right edge of 850 shows that the
    // normal rectangle was kept and not replaced by the maximised size.
    EXPECT_EQ(p->anzeigeBefehl, anzeige::maximiert);
    EXPECT_EQ(p->normalRechteck.rechts, 850);
}

// In this mode the engine maximises the window, minimises it and then closes it. The stored
// command has to be the state before the minimising, or the next start would open minimised or
// lose the maximised state.
TEST_F(ProgrammTest, MinimiertGeschlossenWirdMaximiertGespeichert)
{
    Protokoll protokoll(arbeit.pfad(), L"minimieren");
    EXPECT_EQ(starte(), 0) << protokoll.alles();
    const std::optional<FensterPlatzierung> p = Registrierung::platzierung();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->anzeigeBefehl, anzeige::maximiert);
}

// The engine sends WM_FONTCHANGE to the top-level window. The line "schriften neu" appears when
// the program answers by calling the engine's ladeSchriftenNeu.
TEST_F(ProgrammTest, SchriftInstalliertLaedtDieSchriftenNeu)
{
    Protokoll protokoll(arbeit.pfad(), L"schrift");
    EXPECT_EQ(starte(), 0) << protokoll.alles();
    EXPECT_TRUE(protokoll.enthaelt("schriften neu")) << protokoll.alles();
}

TEST_F(ProgrammTest, OhneAnsichtEndetMitEinsOhneFenster)
{
    Protokoll protokoll(arbeit.pfad(), L"keine_ansicht");
    EXPECT_EQ(starte(), 1) << protokoll.alles();
    EXPECT_TRUE(protokoll.enthaelt("engine test_engine")) << protokoll.alles();
    // The "sichtbar" line is written after the first frame. rfind with position 0 can match at the
    // start of the line alone, so a result of 0 would mean that a window got that far.
    for (const std::string& zeile : protokoll.zeilen())
        EXPECT_NE(zeile.rfind("sichtbar", 0), 0u) << zeile;
}

TEST_F(ProgrammTest, BibliothekImArbeitsordnerWirdNieGeladen)
{
    // With the program's own library gone, the one in the working directory is the remaining
    // data\app.so. The engine writes a line as soon as it is created, so an empty protocol goes
    // with exit code 1.
    ASSERT_TRUE(DeleteFileW((programm.pfad() + L"\\data\\app.so").c_str()));
    Protokoll protokoll(arbeit.pfad(), L"schliessen");
    EXPECT_EQ(starte(), 1);
    EXPECT_TRUE(protokoll.zeilen().empty()) << protokoll.alles();
}

TEST(Ressourcen, SymbolManifestUndVersion)
{
    const std::wstring exe = gebaut(L"kwx_zentavo.exe");
    // Loaded as data and image resource, the program is mapped without running its code or
    // resolving its imports. The handle serves the resource functions below.
    const HMODULE modul =
        LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(modul, nullptr);
    // Copies the resource, so the string stays valid after FreeLibrary. A resource that is not
    // found gives an empty string, which the checks below report as a failure.
    const auto daten = [&](LPCWSTR name, LPCWSTR typ) {
        const HRSRC ressource = FindResourceW(modul, name, typ);
        if (!ressource) return std::string();
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(modul, ressource)));
        return std::string(bytes, SizeofResource(modul, ressource));
    };

    // Icon group 101: GRPICONDIR (6 bytes) and 14 bytes per image: width, height (0 for 256), ..., bit count.
    const std::string gruppe = daten(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_GE(gruppe.size(), 6u);
    // A 16-bit count, low byte first: the bytes 7 and 0 give 7, and the group then has to be 6 +
    // 14 * 7 = 104 bytes long. The casts keep bytes from 128 up from turning negative.
    const int anzahl = static_cast<unsigned char>(gruppe[4]) | static_cast<unsigned char>(gruppe[5]) << 8;
    ASSERT_EQ(gruppe.size(), 6u + 14u * anzahl);
    std::vector<int> groessen;
    for (int i = 0; i < anzahl; ++i) {
        const char* eintrag = gruppe.data() + 6 + 14 * i;
        const int breite = static_cast<unsigned char>(eintrag[0]);
        groessen.push_back(breite == 0 ? 256 : breite);
        EXPECT_EQ(static_cast<unsigned char>(eintrag[6]), 32);
    }
    EXPECT_EQ(groessen, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));

    const std::string manifest = daten(MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char* teil : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(teil), std::string::npos) << teil;
    FreeLibrary(modul);

    DWORD handle = 0;
    // The size is 0 when the file has no version block. The vector is then empty, and the
    // assertion stops the test before the block is read.
    std::vector<char> version(GetFileVersionInfoSizeW(exe.c_str(), &handle));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    // VerQueryValueW returns a pointer into the buffer version, so there is nothing to free and
    // the buffer must outlive the call. A name that is not in this language block gives an empty
    // string.
    const auto wert = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT laenge = 0;
        const std::wstring pfad = std::wstring(L"\\StringFileInfo\\040704b0\\") + name;
        if (!VerQueryValueW(version.data(), pfad.c_str(), reinterpret_cast<void**>(&text), &laenge) || !text)
            return std::string();
        std::string aus;
        for (const wchar_t* z = text; *z; ++z)
            aus += static_cast<char>(*z);
        return aus;
    };
    EXPECT_EQ(wert(L"ProductName"), programmName);
    EXPECT_EQ(wert(L"FileDescription"), programmName);
    EXPECT_EQ(wert(L"InternalName"), "kwx_zentavo");
    EXPECT_EQ(wert(L"OriginalFilename"), "kwx_zentavo.exe");
    EXPECT_EQ(wert(L"FileVersion"), programmVersion);
    EXPECT_EQ(wert(L"ProductVersion"), programmVersion);
}

} // namespace
} // namespace kwx
