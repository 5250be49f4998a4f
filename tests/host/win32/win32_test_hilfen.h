/*
 * Shared helpers that prepare the surroundings of a window or program test and undo them through
 * destructors. Registry values, folders and environment variables last as long as their object. A
 * test sets them up, runs a window or a program, and reads the outcome back from the registry or
 * from the protocol file. A Protokoll writes into a folder it does not own, so the TempOrdner has
 * to outlive the runs and the reading.
 */
#pragma once

#include "host/fenster_platzierung.h"
#include "host/registrierung.h"
#include "host/win32/engine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kwx::test {

// Widens character by character, which is right for ASCII alone; the bytes of a UTF-8 sequence
// would become separate characters.
inline std::wstring breit(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// The registry values the host reads and writes, cleared before and after each test.
class Registrierung
{
  public:
    Registrierung() { leere(); }
    ~Registrierung() { leere(); }

    static void leere()
    {
        // The program's key goes with everything below it, but of the theme key just this one
        // value. Results are ignored, because a missing key or value is already the wanted state.
        RegDeleteTreeW(HKEY_CURRENT_USER, breit(programmSchluessel).c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, breit(themaSchluessel).c_str(), breit(wertHellesThema).c_str());
    }
    static void setzePlatzierung(const std::vector<std::uint8_t>& bytes, DWORD typ = REG_BINARY)
    {
        // ASSERT_EQ leaves the function with a plain return, so the setters have to return void. A
        // failure ends the setter but not the test that called it.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, breit(programmSchluessel).c_str(),
                                  breit(wertFensterposition).c_str(), typ, bytes.data(),
                                  static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    static void setzePlatzierung(const FensterPlatzierung& p)
    {
        const PlatzierungsBytes bytes = kodierePlatzierung(p);
        setzePlatzierung(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    // The stored value as it is, whatever its size.
    static std::optional<std::vector<std::uint8_t>> platzierungsBytes()
    {
        std::vector<std::uint8_t> bytes(256);
        // Holds the buffer size before the call and the number of bytes read after it.
        DWORD groesse = static_cast<DWORD>(bytes.size());
        DWORD typ = 0;
        // RRF_RT_ANY lets every registry type through, so the type is compared here. A missing
        // value and one of another type both give nullopt.
        if (RegGetValueW(HKEY_CURRENT_USER, breit(programmSchluessel).c_str(),
                         breit(wertFensterposition).c_str(), RRF_RT_ANY, &typ, bytes.data(),
                         &groesse) != ERROR_SUCCESS ||
            typ != REG_BINARY)
            return std::nullopt;
        bytes.resize(groesse);
        return bytes;
    }
    static std::optional<FensterPlatzierung> platzierung()
    {
        const auto bytes = platzierungsBytes();
        // Empty when there is no binary value and also when its bytes cannot be decoded. Tests
        // that must tell the two apart use platzierungsBytes().
        return bytes ? dekodierePlatzierung(*bytes) : std::nullopt;
    }
    static void setzeHellesThema(DWORD wert)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, breit(themaSchluessel).c_str(),
                                  breit(wertHellesThema).c_str(), REG_DWORD, &wert, sizeof(wert)),
                  ERROR_SUCCESS);
    }
};

// Delivers the thread's waiting messages.
inline void pumpe()
{
    MSG nachricht;
    // Three rounds with a short pause, so messages posted while others are handled, or slightly
    // later, still arrive. A WM_QUIT is taken out as well and does not end the loop.
    for (int runde = 0; runde < 3; ++runde) {
        while (PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&nachricht);
            DispatchMessageW(&nachricht);
        }
        Sleep(1);
    }
}

inline FensterPlatzierung platzierung(FensterRechteck normal, std::uint32_t befehl = anzeige::normal)
{
    // The length and the flags keep the defaults of FensterPlatzierung; a test that needs other
    // values changes them afterwards.
    FensterPlatzierung p;
    p.anzeigeBefehl = befehl;
    p.minimiertPosition = {-1, -1};
    p.maximiertPosition = {-1, -1};
    p.normalRechteck = normal;
    return p;
}

// A fresh folder under the temporary folder, removed afterwards.
class TempOrdner
{
  public:
    TempOrdner()
    {
        wchar_t basis[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, basis);
        // The process number separates test programs running at the same time, and the counter
        // separates folders within one, such as the two of a fixture.
        static int zaehler = 0;
        pfad_ = std::wstring(basis) + L"kwx_win32_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(zaehler++);
        CreateDirectoryW(pfad_.c_str(), nullptr);
    }
    ~TempOrdner() { loesche(pfad_); }
    const std::wstring& pfad() const { return pfad_; }

  private:
    // A folder has to be empty before RemoveDirectoryW accepts it, so subfolders are emptied first
    // by recursion.
    static void loesche(const std::wstring& ordner)
    {
        WIN32_FIND_DATAW eintrag;
        const HANDLE suche = FindFirstFileW((ordner + L"\\*").c_str(), &eintrag);
        if (suche != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = eintrag.cFileName;
                // Without this the recursion would enter the same folder again or climb to its
                // parent. In a do loop, continue goes to the condition, so the next entry is still
                // fetched.
                if (name == L"." || name == L"..") continue;
                const std::wstring voll = ordner + L"\\" + name;
                if (eintrag.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    loesche(voll);
                else
                    DeleteFileW(voll.c_str());
            } while (FindNextFileW(suche, &eintrag));
            // Closed before the folder is removed, as an open search handle can keep it in use.
            FindClose(suche);
        }
        RemoveDirectoryW(ordner.c_str());
    }
    std::wstring pfad_;
};

// The engine's protocol file: set for this process (and the programs it starts) while the object lives.
class Protokoll
{
  public:
    explicit Protokoll(const std::wstring& ordner, const wchar_t* modus = L"")
        : datei_(ordner + L"\\protokoll.txt")
    {
        // Set in this process and inherited by programs started while the object lives. One
        // Protokoll at a time: the destructor unsets the variables and does not restore earlier
        // values.
        SetEnvironmentVariableW(L"KWX_TEST_PROTOKOLL", datei_.c_str());
        SetEnvironmentVariableW(L"KWX_TEST_MODUS", modus);
    }
    ~Protokoll()
    {
        SetEnvironmentVariableW(L"KWX_TEST_PROTOKOLL", nullptr);
        SetEnvironmentVariableW(L"KWX_TEST_MODUS", nullptr);
    }
    std::vector<std::string> zeilen() const
    {
        std::vector<std::string> aus;
        // Read anew on each call, so lines written since the last one are included. A file that
        // does not exist gives no lines.
        std::ifstream ein(datei_.c_str());
        for (std::string zeile; std::getline(ein, zeile);)
            aus.push_back(zeile);
        return aus;
    }
    bool enthaelt(const std::string& zeile) const
    {
        // Compares whole lines. For a part of a line, search in alles().
        for (const std::string& z : zeilen())
            if (z == zeile) return true;
        return false;
    }
    std::string alles() const
    {
        std::string aus;
        for (const std::string& z : zeilen())
            aus += z + "\n";
        return aus;
    }

  private:
    std::wstring datei_;
};

} // namespace kwx::test
