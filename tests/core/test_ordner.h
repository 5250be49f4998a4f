/*
 * Gives the tests a temporary folder, small file helpers and a fixed clock. The folder lives as
 * long as its object, so whatever uses its path must go first.
 */
#pragma once

#include "core/atomare_datei.h"
#include "core/datei_ablage.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kwx::test {

// A fresh folder per test, removed afterwards, so tests can run in parallel.
class TestOrdner
{
  public:
    TestOrdner()
    {
        // The process id separates parallel processes, the counter separates folders within one
        // process.
        static std::atomic<int> zaehler{0};
        pfad_ = std::filesystem::temp_directory_path() /
                ("kwx_test_" + std::to_string(::getpid()) + "_" + std::to_string(zaehler++));
        // A process with the same id may have left a folder behind.
        std::filesystem::remove_all(pfad_);
        std::filesystem::create_directories(pfad_);
    }
    ~TestOrdner()
    {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(pfad_, ec);
    }
    // A copy would delete the folder while the original still uses it.
    TestOrdner(const TestOrdner&) = delete;
    TestOrdner& operator=(const TestOrdner&) = delete;

    const std::filesystem::path& pfad() const { return pfad_; }

  private:
    std::filesystem::path pfad_;
};

inline std::string leseAlles(const std::filesystem::path& datei)
{
    // A file that can't be opened reads as empty text.
    std::ifstream in(datei, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void schreibe(const std::filesystem::path& datei, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once.
    std::ofstream(datei, std::ios::binary) << text;
}

// File names (UTF-8) of a folder's direct entries.
inline std::set<std::string> dateiNamen(const std::filesystem::path& ordner)
{
    std::set<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(ordner))
        namen.insert(utf8AusPfad(e.path().filename()));
    return namen;
}

// A clock standing still at the given local time.
inline Uhr festeUhr(const LokaleZeit& lokal)
{
    const auto zeit = zeitpunktAusLokal(lokal);
    return [zeit] { return zeit; };
}

} // namespace kwx::test
