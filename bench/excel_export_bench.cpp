// The Excel export of a 14-year corporation plan with every sheet, from the plan document to the
// package bytes, the calculation included. Goal: under 0.5 s.
#include "../tests/workbooks/export_plaene.h"
#include "workbooks/excel_export.h"

#include <benchmark/benchmark.h>

namespace {

void excelExport14Jahre(benchmark::State& state)
{
    const kwx::Json dokument = kwx::test::vierzehnJahreKapitalgesellschaft();
    for (auto _ : state) {
        const auto plan = kwx::test::planAus(dokument);
        const std::string bytes = kwx::erstelleExcelExport(*plan);
        benchmark::DoNotOptimize(bytes.data());
        state.counters["KB"] = static_cast<double>(bytes.size()) / 1024.0;
    }
}
BENCHMARK(excelExport14Jahre)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
