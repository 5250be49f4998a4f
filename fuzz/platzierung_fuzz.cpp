// A hostile window placement file: reading the stored placement must neither crash, hang nor throw,
// and a write afterwards must leave a file that reads back.
#include "host/fenster_platzierung.h"
#include "host/linux/datei_registrierung.h"
#include "host/registrierung.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The process number keeps fuzzers running side by side out of each other's folder.
std::filesystem::path arbeitsOrdner()
{
    const std::filesystem::path basis =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return basis / ("kwx_fuzz_platzierung_" + std::to_string(::getpid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    const std::filesystem::path ordner = arbeitsOrdner();
    std::filesystem::create_directories(ordner);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the registry object is created.
    std::ofstream(ordner / "registrierung.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(daten), static_cast<std::streamsize>(groesse));

    kwx::DateiRegistrierung registrierung(ordner);
    // The decoded placement is dropped; what counts is that decoding returns.
    if (const auto bytes = registrierung.leseBinaer(kwx::programmSchluessel, kwx::wertFensterposition))
        (void)kwx::dekodierePlatzierung(*bytes);
    const kwx::FensterPlatzierung platzierung;
    const auto neu = kwx::kodierePlatzierung(platzierung);
    // A write that reports failure is accepted. Only one that reports success and then reads back
    // as nothing aborts, which the fuzzer records as a crash.
    if (registrierung.schreibeBinaer(kwx::programmSchluessel, kwx::wertFensterposition, neu) &&
        !registrierung.leseBinaer(kwx::programmSchluessel, kwx::wertFensterposition))
        std::abort();
    // Clears the folder so that no file carries over to the next input.
    std::filesystem::remove_all(ordner);
    return 0;
}
