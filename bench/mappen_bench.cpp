// The check workbook and the Excel export, from the plan to the package bytes: the 14-year
// corporation plan and the large plan with 1000 revenue lines. The check workbook starts from the
// plan's result, as the application has it when the user asks for the workbook; the Excel export
// builds the plan, its calculation included. Goals: 14 years, Excel export within 100 ms and check
// workbook within 150 ms; 1000 revenue lines, check workbook within 2 s at a peak of 150 MB, Excel
// export within 0.6 s. Run a 1000-line benchmark in a process of its own for its peak.
#include "../tests/workbooks/export_plaene.h"
#include "bench_plaene.h"
#include "calc/plan_ergebnis.h"
#include "checkbook/pruefmappe.h"
#include "workbooks/excel_export.h"

#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fstream>
#include <string>

namespace {

using kwx::Json;

Json tausendErloese()
{
    kwx::bench::PlanVariante v;
    v.erloesZeilen = 1000;
    return kwx::bench::grosserPlan(v);
}

// The process's peak resident memory in MB since the last reset (Linux: clear_refs 5 resets it). The
// heap is trimmed first, so what an earlier run freed and the allocator kept does not count.
void setzeSpitzeZurueck()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";
}
double spitzeMb()
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmHWM:", 0) == 0) return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

void pruefmappe(benchmark::State& state, const Json& dokument)
{
    const auto plan = kwx::test::planAus(dokument);
    const auto& ergebnis = plan->ergebnis();
    double spitze = 0;
    std::size_t groesse = 0;
    for (auto _ : state) {
        setzeSpitzeZurueck();
        const std::string bytes =
            kwx::pruef::erstellePruefmappe(plan->modell(), ergebnis, plan->planName(), "€");
        spitze = std::max(spitze, spitzeMb());
        groesse = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["KB"] = static_cast<double>(groesse) / 1024.0;
    state.counters["spitze_mb"] = spitze;
}

void excelExport(benchmark::State& state, const Json& dokument)
{
    double spitze = 0;
    std::size_t groesse = 0;
    for (auto _ : state) {
        setzeSpitzeZurueck();
        const auto plan = kwx::test::planAus(dokument);
        const std::string bytes = kwx::erstelleExcelExport(*plan);
        spitze = std::max(spitze, spitzeMb());
        groesse = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["KB"] = static_cast<double>(groesse) / 1024.0;
    state.counters["spitze_mb"] = spitze;
}

void BM_Pruefmappe14Jahre(benchmark::State& state)
{
    pruefmappe(state, kwx::test::vierzehnJahreKapitalgesellschaft());
}
void BM_ExcelExport14Jahre(benchmark::State& state)
{
    excelExport(state, kwx::test::vierzehnJahreKapitalgesellschaft());
}
void BM_Pruefmappe1000Erloese(benchmark::State& state)
{
    pruefmappe(state, tausendErloese());
}
void BM_ExcelExport1000Erloese(benchmark::State& state)
{
    excelExport(state, tausendErloese());
}

BENCHMARK(BM_ExcelExport14Jahre)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Pruefmappe14Jahre)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExcelExport1000Erloese)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pruefmappe1000Erloese)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
