// A program killed at any moment while it renames and saves a plan (TerminateProcess, Windows' kill):
// the next start must find the newest save that had succeeded. The child is this test program itself,
// started on the test below that only runs as a child.
#include "../test_ordner.h"
#include "core/datei_ablage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace kwx {
namespace {

constexpr const char* planId = "mg8v3k2p1a";
constexpr int abbrueche = 60;
constexpr const wchar_t* ordnerVariable = L"KWX_ABBRUCH_ORDNER";
constexpr const wchar_t* rohrVariable = L"KWX_ABBRUCH_ROHR";

std::wstring umgebung(const wchar_t* name)
{
    wchar_t wert[32768];
    const DWORD laenge = GetEnvironmentVariableW(name, wert, std::size(wert));
    return laenge > 0 && laenge < std::size(wert) ? std::wstring(wert, laenge) : std::wstring();
}

// The child: starts like the program (loads the plan folder), then saves the plan again and again,
// mostly under a new name, and reports every save that succeeded through the pipe. It never returns.
TEST(AblageAbbruchWin32, Kind)
{
    const std::wstring ordner = umgebung(ordnerVariable);
    if (ordner.empty()) GTEST_SKIP() << "läuft nur als Kindprozess";
    const auto rohr =
        reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(umgebung(rohrVariable))));
    DateiAblage ablage{std::filesystem::path(ordner)};
    PlanDokumente plaene = ablage.ladePlanDateien();
    if (plaene.size() != 1) ExitProcess(2);
    Json dokument = plaene[0].second;
    long long stand = dokument["stand"].get<long long>();
    std::mt19937 zufall(GetCurrentProcessId());
    const char* namen[] = {"Alpha", "Béta", "漢字 Gamma", "😀 Delta"};
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < ende) {
        dokument["stand"] = ++stand;
        dokument["name"] = namen[zufall() % 4];
        DWORD geschrieben = 0;
        if (ablage.speicherePlanDatei(planId, dokument) &&
            (!WriteFile(rohr, &stand, sizeof stand, &geschrieben, nullptr) || geschrieben != sizeof stand))
            ExitProcess(3);
    }
    ExitProcess(0);
}

bool liesStand(HANDLE rohr, long long& stand)
{
    DWORD gelesen = 0;
    return ReadFile(rohr, &stand, sizeof stand, &gelesen, nullptr) && gelesen == sizeof stand;
}

TEST(AblageAbbruchWin32, NachJedemAbbruchLaedtDerStartDenNeuestenStand)
{
    test::TestOrdner ordner;
    const auto planOrdner = ordner.pfad() / pfadAusUtf8("Zentavo ü");
    {
        DateiAblage ablage(planOrdner);
        ASSERT_TRUE(ablage.speicherePlanDatei(planId, Json{{"name", "Alpha"}, {"stand", 0}}));
    }
    wchar_t programm[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, programm, MAX_PATH), 0u);
    std::wstring befehl = L"\"" + std::wstring(programm) + L"\" --gtest_filter=AblageAbbruchWin32.Kind";
    SECURITY_ATTRIBUTES vererbbar{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE nichts =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &vererbbar, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nichts, INVALID_HANDLE_VALUE);
    SetEnvironmentVariableW(ordnerVariable, planOrdner.c_str());

    std::mt19937 zufall(2026);
    long long gemeldet = 0; // the newest save a child reported as done
    for (int runde = 0; runde < abbrueche; ++runde) {
        HANDLE lesen = nullptr;
        HANDLE schreiben = nullptr;
        ASSERT_TRUE(CreatePipe(&lesen, &schreiben, &vererbbar, 0));
        SetHandleInformation(lesen, HANDLE_FLAG_INHERIT, 0);
        SetEnvironmentVariableW(rohrVariable,
                                std::to_wstring(reinterpret_cast<std::uintptr_t>(schreiben)).c_str());
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = nichts;
        start.hStdOutput = nichts;
        start.hStdError = nichts;
        PROCESS_INFORMATION kind{};
        ASSERT_TRUE(CreateProcessW(programm, befehl.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                   &start, &kind));
        CloseHandle(schreiben);
        long long stand = 0;
        // Mostly killed while saving, after its first save; now and then while it starts.
        if (zufall() % 4 != 0 && liesStand(lesen, stand)) gemeldet = std::max(gemeldet, stand);
        Sleep(zufall() % 4);
        TerminateProcess(kind.hProcess, 99);
        WaitForSingleObject(kind.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(kind.hProcess, &code);
        CloseHandle(kind.hThread);
        CloseHandle(kind.hProcess);
        while (liesStand(lesen, stand))
            gemeldet = std::max(gemeldet, stand);
        CloseHandle(lesen);
        ASSERT_EQ(code, 99u) << "Kind endete selbst, Runde " << runde;

        // The next start.
        DateiAblage ablage(planOrdner);
        const PlanDokumente plaene = ablage.ladePlanDateien();
        ASSERT_EQ(plaene.size(), 1u) << "Runde " << runde;
        const long long geladen = plaene[0].second["stand"].get<long long>();
        // The save under way when the kill came may have made it to disk before it was reported.
        ASSERT_GE(geladen, gemeldet) << "Runde " << runde;
        ASSERT_LE(geladen, gemeldet + 1) << "Runde " << runde;
        gemeldet = geladen;
    }
    CloseHandle(nichts);
    SetEnvironmentVariableW(ordnerVariable, nullptr);
    SetEnvironmentVariableW(rohrVariable, nullptr);
}

} // namespace
} // namespace kwx
