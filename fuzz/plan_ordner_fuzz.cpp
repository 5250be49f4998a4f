// One hostile file in the plan folder and as the settings file: the start-up load, the store built
// from it, the export of every plan and a settings write must neither crash, hang nor throw.
// Input: the file's bytes; when it starts with byte 01, the next byte gives the length of a file
// name taken from the bytes after it (any bytes but '/' and NUL), so odd file names are tried too.
#include "core/datei_ablage.h"
#include "core/einstellungen.h"
#include "core/plan_export.h"
#include "core/plan_laden.h"
#include "core/plan_speicher.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path arbeitsOrdner()
{
    // tmpfs where there is one: every save syncs to disk.
    const std::filesystem::path basis =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return basis / ("kwx_fuzz_ordner_" + std::to_string(::getpid()));
}

void schreibe(const std::filesystem::path& datei, std::string_view bytes)
{
    std::ofstream(datei, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
    std::string name = "plan.json";
    if (eingabe.size() >= 2 && eingabe[0] == '\x01') {
        const std::size_t laenge =
            std::min<std::size_t>(static_cast<unsigned char>(eingabe[1]) % 64, eingabe.size() - 2);
        name = std::string(eingabe.substr(2, laenge));
        for (char& c : name)
            if (c == '/' || c == '\0') c = '_';
        if (name.empty() || name == "." || name == "..") name = "x";
        name += ".json";
        eingabe.remove_prefix(2 + laenge);
    }

    const std::filesystem::path ordner = arbeitsOrdner();
    std::filesystem::remove_all(ordner);
    std::filesystem::create_directories(ordner / "plaene");
    schreibe(ordner / "plaene" / name, eingabe);
    schreibe(ordner / "einstellungen.json", eingabe);

    kwx::DateiAblage ablage(ordner);
    kwx::PlanSpeicher speicher(ablage);
    kwx::ladeAllePlaene(speicher, ablage, nullptr);
    for (const kwx::PlanPtr& plan : speicher.sichtbarePlaene()) {
        (void)kwx::exportText(plan->planId(), plan->dokument());
        speicher.speicherePlan(plan->planId(), plan->dokument());
    }

    (void)kwx::leseEinstellung(ablage, kwx::einstellung::sprache);
    (void)kwx::setzeEinstellung(ablage, kwx::einstellung::pruefmodus, "1");
    (void)kwx::ladeEinstellungen(ablage);
    std::filesystem::remove_all(ordner);
    return 0;
}
