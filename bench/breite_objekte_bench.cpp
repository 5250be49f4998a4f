// The start-up's reading of files whose objects hold very many keys: a plan file with 80,000 keys
// (848 KB) and a settings file with 40,000 keys, each beside one ordinary plan. The time covers what
// the start reads: the settings the start looks up (check mode, log, language, consent, last plan)
// and the plan folder. Goal: within a second, or refused with a diagnosis entry.
#include "bench_plaene.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/plan_laden.h"
#include "core/plan_speicher.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using kwx::Json;

std::filesystem::path benchOrdner()
{
    return std::filesystem::temp_directory_path() / ("kwx_bench_breit_" + std::to_string(::getpid()));
}

// `"k0":0,"k1":0,…` for an object of `anzahl` keys, and a text setting last.
std::string breitesObjekt(int anzahl, const std::string& rest)
{
    std::string text = "{";
    for (int i = 0; i < anzahl; ++i)
        text += "\"k" + std::to_string(i) + "\":0,";
    return text + rest + "}";
}

void starte(const std::filesystem::path& ordner, benchmark::State& state)
{
    for (auto _ : state) {
        kwx::DateiAblage ablage(ordner);
        kwx::lesePruefmodus(ablage);
        kwx::starteDiagnose(ablage);
        for (std::string_view schluessel :
             {kwx::einstellung::sprache, kwx::einstellung::bedingungen, kwx::einstellung::bedingungenDatum,
              kwx::einstellung::zuletztGeoeffnet})
            benchmark::DoNotOptimize(kwx::leseEinstellung(ablage, schluessel));
        kwx::PlanSpeicher speicher(ablage);
        kwx::ladeAllePlaene(speicher, ablage, nullptr);
        state.counters["plaene"] = static_cast<double>(speicher.sichtbarePlaene().size());
        state.counters["sprache_gelesen"] = kwx::leseEinstellung(ablage, kwx::einstellung::sprache) ? 1 : 0;
        kwx::setzeDiagnoseZurueck();
    }
}

void legeOrdnerAn(const std::filesystem::path& ordner)
{
    std::filesystem::remove_all(ordner);
    std::filesystem::create_directories(ordner / "plaene");
    Json plan = kwx::bench::grosserPlan();
    plan["_id"] = "gewoehnlich";
    std::ofstream(ordner / "plaene" / "gewoehnlich.json", std::ios::binary) << plan.dump();
}

void BM_StartMitPlanDateiVoller80000Schluessel(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    legeOrdnerAn(ordner);
    std::ofstream(ordner / "plaene" / "breit.json", std::ios::binary)
        << breitesObjekt(80000, R"("_id":"breit","startDate":"2027-01-01","years":3)");
    state.counters["datei_kb"] =
        static_cast<double>(std::filesystem::file_size(ordner / "plaene" / "breit.json")) / 1024.0;
    starte(ordner, state);
    std::filesystem::remove_all(ordner);
}

void BM_StartMitEinstellungenVoller40000Schluessel(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    legeOrdnerAn(ordner);
    std::ofstream(ordner / "einstellungen.json", std::ios::binary)
        << breitesObjekt(40000, R"("sprache":"fr","pruefmodus":"1")");
    starte(ordner, state);
    std::filesystem::remove_all(ordner);
}

BENCHMARK(BM_StartMitPlanDateiVoller80000Schluessel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartMitEinstellungenVoller40000Schluessel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
