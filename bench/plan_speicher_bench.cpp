// aktualisierePlan on a 14-year plan with every list filled: copy, edit, JSON comparison, new Plan
// object with the migrations, and the save. Goal: under 5 ms median without the disk sync.
#include "bench_plaene.h"
#include "calc/plan_ergebnis.h"
#include "core/datei_ablage.h"
#include "core/plan_laden.h"
#include "core/plan_speicher.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using kwx::Json;
using kwx::bench::grosserPlan;
using kwx::bench::PlanVariante;

// Writes the plan file as the file storage does (`_id` first, compact JSON, temporary file and
// rename), with or without syncing the data to disk.
kwx::PlanDateiZugriff dateiZugriff(const std::filesystem::path& ordner, bool synchronisieren)
{
    kwx::PlanDateiZugriff z;
    z.speichere = [ordner, synchronisieren](const std::string& id,
                                            const Json& dokument) -> std::optional<std::string> {
        Json datei = Json::object();
        datei["_id"] = id;
        for (const auto& [schluessel, wert] : dokument.items())
            datei[schluessel] = wert;
        const std::string text = datei.dump();
        const std::filesystem::path ziel = ordner / (id + ".json");
        const std::filesystem::path tmp = ordner / (id + ".json.tmp");
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return "öffnen";
        bool gut = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
        if (synchronisieren) gut = gut && ::fsync(::fileno(f)) == 0;
        gut = std::fclose(f) == 0 && gut;
        if (!gut) return "schreiben";
        std::error_code ec;
        std::filesystem::rename(tmp, ziel, ec);
        if (ec) return ec.message();
        return std::nullopt;
    };
    z.loesche = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    z.neuePlanId = [] { return std::string("bench"); };
    return z;
}

std::filesystem::path benchOrdner()
{
    const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "kwx_plan_speicher_bench";
    std::filesystem::create_directories(ordner);
    return ordner;
}

// As at start: the template and the sample plan, against which every change re-localises names.
void ladeVorlagen(kwx::PlanSpeicher& speicher)
{
    for (const char* name : {"/vorlage.json", "/musterdaten.json"}) {
        std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + name);
        if (!datei) return;
        speicher.vorlagen().push_back(Json::parse(datei));
    }
}

void aktualisiere(benchmark::State& state, kwx::PlanSpeicher& speicher)
{
    ladeVorlagen(speicher);
    const std::string id = speicher.fuegePlanHinzu(grosserPlan())->planId();
    const std::size_t groesse = speicher.planMitId(id)->dokument().dump().size();
    double wert = 0;
    for (auto _ : state) {
        wert += 1; // a real change every time, so the undo stack runs full and drops its oldest entry
        speicher.aktualisierePlan(id, [wert](Json& d) { d["erloese"][3]["preis"][40] = wert; });
    }
    state.counters["dokument_kb"] = static_cast<double>(groesse) / 1024.0;
}

// The store of the file storage with the templates and the large plan of `range(0)` revenue lines;
// `messe(speicher, id)` runs on it.
template <typename Messung> void mitGrossemPlan(benchmark::State& state, const Messung& messe)
{
    const std::filesystem::path ordner = benchOrdner();
    {
        kwx::DateiAblage ablage(ordner);
        kwx::PlanSpeicher speicher(ablage);
        ladeVorlagen(speicher);
        PlanVariante variante;
        variante.erloesZeilen = static_cast<int>(state.range(0));
        messe(speicher, speicher.fuegePlanHinzu(grosserPlan(variante))->planId());
    }
    std::filesystem::remove_all(ordner);
}

// What the screen waits for after an edit: the change saved and the changed plan's new result.
// `range(0)` revenue lines (10 as the plan is laid out, 100 for a large one).
void BM_AenderungMitErgebnis(benchmark::State& state)
{
    mitGrossemPlan(state, [&](kwx::PlanSpeicher& speicher, const std::string& id) {
        double wert = 0;
        for (auto _ : state) {
            wert += 1;
            speicher.aktualisierePlan(id, [wert](Json& d) { d["erloese"][3]["preis"][40] = wert; });
            benchmark::DoNotOptimize(&speicher.planMitId(id)->ergebnis());
        }
    });
}

// The same as the screen sees it, edit by edit: 60 edits of different amounts (one revenue line's
// price in another month each time), each with its result, timed one by one; the medians of the
// edits after the first 30, by which the undo history is full and every later edit drops its oldest
// entry. `range(0)` revenue lines (10, or 1000 for a large plan); `range(1)` 1 saves in the background
// as the program does, 0 on the edit's path. CPU time of this thread (the UI thread), of the result
// alone, and wall time until the result; then, waited for after each edit so no save is skipped, the whole process's CPU
// time and the wall time until the file is written.
void BM_AenderungMedian(benchmark::State& state)
{
    const auto jetzt = [](clockid_t uhr) {
        timespec t{};
        ::clock_gettime(uhr, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const auto median = [](std::vector<double> werte) {
        std::sort(werte.begin(), werte.end());
        const std::size_t n = werte.size();
        return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
    };
    mitGrossemPlan(state, [&](kwx::PlanSpeicher& speicher, const std::string& id) {
        if (state.range(1)) speicher.speichereImHintergrund({});
        benchmark::DoNotOptimize(&speicher.planMitId(id)->ergebnis());
        constexpr int vorlauf = 30, gemessen = 30;
        std::vector<double> cpu, ergebnisCpu, wand, prozess, gespeichert;
        for (auto _ : state) {
            cpu.clear();
            ergebnisCpu.clear();
            wand.clear();
            prozess.clear();
            gespeichert.clear();
            for (int i = 0; i < vorlauf + gemessen; ++i) {
                const double cpu0 = jetzt(CLOCK_THREAD_CPUTIME_ID), wand0 = jetzt(CLOCK_MONOTONIC),
                             prozess0 = jetzt(CLOCK_PROCESS_CPUTIME_ID);
                const double wert = 1000.0 + static_cast<double>(state.iterations()) * 100 + i;
                speicher.aktualisierePlan(
                    id, [i, wert](Json& d) { d["erloese"][i % 10]["preis"][i % 168] = wert; });
                const double cpuErgebnis = jetzt(CLOCK_THREAD_CPUTIME_ID);
                benchmark::DoNotOptimize(&speicher.planMitId(id)->ergebnis());
                const double cpu1 = jetzt(CLOCK_THREAD_CPUTIME_ID), wand1 = jetzt(CLOCK_MONOTONIC);
                speicher.warteAufSpeichern();
                if (i < vorlauf) continue;
                cpu.push_back(cpu1 - cpu0);
                ergebnisCpu.push_back(cpu1 - cpuErgebnis);
                wand.push_back(wand1 - wand0);
                prozess.push_back(jetzt(CLOCK_PROCESS_CPUTIME_ID) - prozess0);
                gespeichert.push_back(jetzt(CLOCK_MONOTONIC) - wand0);
            }
        }
        state.counters["cpu_median_ms"] = median(cpu);
        state.counters["wand_median_ms"] = median(wand);
        state.counters["ergebnis_cpu_median_ms"] = median(ergebnisCpu);
        state.counters["prozess_cpu_median_ms"] = median(prozess);
        state.counters["gespeichert_median_ms"] = median(gespeichert);
    });
}

// The application's path: the file storage writes, flushes, syncs and renames.
void BM_AktualisierePlanMitSync(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    {
        kwx::DateiAblage ablage(ordner);
        kwx::PlanSpeicher speicher(ablage);
        aktualisiere(state, speicher);
    }
    std::filesystem::remove_all(ordner);
}

// The same file writing without the disk sync.
void BM_AktualisierePlanOhneSync(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    {
        kwx::PlanSpeicher speicher(dateiZugriff(ordner, false));
        aktualisiere(state, speicher);
    }
    std::filesystem::remove_all(ordner);
}

// The pieces of one change, to see where its time goes.
void BM_KopieBearbeitungVergleich(benchmark::State& state)
{
    const Json plan = grosserPlan();
    for (auto _ : state) {
        Json kopie = kwx::kopieJson(plan);
        kopie["erloese"][3]["preis"][40] = 1.5;
        benchmark::DoNotOptimize(kwx::gleicherJsonText(kopie, plan));
    }
}

void BM_OeffnePlanEintrag(benchmark::State& state)
{
    kwx::PlanSpeicher speicher(dateiZugriff(benchOrdner(), false));
    ladeVorlagen(speicher);
    const Json plan = grosserPlan();
    for (auto _ : state) {
        state.PauseTiming();
        auto kopie = std::make_shared<Json>(plan);
        state.ResumeTiming();
        benchmark::DoNotOptimize(speicher.oeffnePlanEintrag("bench", kopie));
    }
}

void BM_PlanDateiSchreiben(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    const auto zugriff = dateiZugriff(ordner, false);
    const Json plan = grosserPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(zugriff.speichere("bench", plan));
    std::filesystem::remove_all(ordner);
}

// Resident memory of this process in MB: now (from /proc) and its peak so far.
double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long seiten = 0, resident = 0;
    statm >> seiten >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double spitzeMb()
{
    rusage nutzung{};
    ::getrusage(RUSAGE_SELF, &nutzung);
    return static_cast<double>(nutzung.ru_maxrss) / 1024.0;
}

// The start-up load of one plan file just under the size limit (the large plan with as many revenue
// lines as fit), and one change of it: time and the memory above the process's resident size before.
// Goal: the load's peak within a small multiple of the file size. The file is written by a child
// process, so building it does not count towards this process's peak.
void BM_StartMitPlanDateiAnDerGrenze(benchmark::State& state)
{
    const std::filesystem::path ordner = benchOrdner();
    std::filesystem::remove_all(ordner);
    std::filesystem::create_directories(ordner / "plaene");
    const std::filesystem::path datei = ordner / "plaene" / "gross.json";
    if (const pid_t kind = ::fork(); kind == 0) {
        Json plan = grosserPlan();
        const Json zeile = plan["erloese"][0];
        plan["_id"] = "gross";
        std::string text = plan.dump();
        const std::size_t zeileBytes = zeile.dump().size() + 1;
        const std::size_t anzahl = (kwx::hoechstePlanDateiGroesse - text.size()) / zeileBytes - 1;
        for (std::size_t i = 0; i < anzahl; ++i)
            plan["erloese"].push_back(zeile);
        std::ofstream(datei, std::ios::binary) << plan.dump();
        ::_exit(0);
    } else {
        int status = 0;
        ::waitpid(kind, &status, 0);
    }
    const double dateiMb = static_cast<double>(std::filesystem::file_size(datei)) / (1024.0 * 1024.0);
    const double vorher = residentMb();
    for (auto _ : state) {
        kwx::DateiAblage ablage(ordner);
        kwx::PlanSpeicher speicher(ablage);
        kwx::ladeAllePlaene(speicher, ablage, nullptr);
        state.counters["laden_spitze_mb"] = spitzeMb() - vorher;
        speicher.aktualisierePlan("gross", [](Json& d) { d["name"] = "Geändert"; });
    }
    state.counters["datei_mb"] = dateiMb;
    state.counters["mit_aenderung_spitze_mb"] = spitzeMb() - vorher;
    std::filesystem::remove_all(ordner);
}

BENCHMARK(BM_AenderungMitErgebnis)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AenderungMedian)
    ->ArgsProduct({{10, 1000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AktualisierePlanOhneSync)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AktualisierePlanMitSync)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KopieBearbeitungVergleich)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OeffnePlanEintrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanDateiSchreiben)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartMitPlanDateiAnDerGrenze)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
