// The deflate level of the workbook packages: the 14-year corporation plan's parts (Excel export and
// check workbook, made once) packed at every level from 1 to 9, time against package size.
#include "../tests/workbooks/export_plaene.h"
#include "calc/plan_ergebnis.h"
#include "checkbook/pruefmappe.h"
#include "workbooks/arbeitsmappe.h"
#include "workbooks/excel_export.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The finished XML texts of one workbook, held in memory so that the timed loop only packs and
// never renders a sheet.
struct Teile
{
    std::string stile;
    std::vector<std::string> blaetter;
};

const Teile& excelTeile()
{
    // Built on the first call, which comes before the timed loop, and kept until the process ends.
    // All nine levels therefore pack the same bytes, and the returned reference stays valid.
    static const Teile teile = [] {
        const auto plan = kwx::test::planAus(kwx::test::vierzehnJahreKapitalgesellschaft());
        Teile t{kwx::stylesXml(kwx::Waehrung::eur, true), {}};
        for (const auto& blatt : kwx::excelExportBlaetter(*plan, std::chrono::system_clock::now()))
            t.blaetter.push_back(kwx::blattXml(blatt));
        return t;
    }();
    return teile;
}

const Teile& pruefTeile()
{
    static const Teile teile = [] {
        const auto plan = kwx::test::planAus(kwx::test::vierzehnJahreKapitalgesellschaft());
        // `baueBlaetter` has to run before the loop below, which renders what it left in
        // `bau.blaetter`.
        kwx::pruef::PruefmappenBau bau(plan->modell(), plan->ergebnis());
        kwx::pruef::baueBlaetter(bau, plan->planName());
        Teile t{kwx::pruef::pruefmappenStile("€"), {}};
        for (const auto& blatt : bau.blaetter)
            t.blaetter.push_back(kwx::pruef::pruefBlattXml(*blatt));
        return t;
    }();
    return teile;
}

void packe(benchmark::State& state, const Teile& teile)
{
    const int stufe = static_cast<int>(state.range(0));
    std::size_t groesse = 0;
    for (auto _ : state) {
        // The workbook part is a bare stub, the same at each level. The callback returns its sheet
        // by value, so one string copy per request is part of the measured time.
        const std::string bytes = kwx::packeMappe(
            "Titel", std::string(kwx::xmlDeklaration) + "<workbook/>", teile.stile, teile.blaetter.size(),
            [&teile](std::size_t i) { return teile.blaetter[i]; }, stufe);
        groesse = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counts only styles and sheets before packing; the title, the stub and the package's own
    // entries are left out, so KB / roh_KB is a close but not exact ratio.
    std::size_t roh = teile.stile.size();
    for (const auto& b : teile.blaetter)
        roh += b.size();
    state.counters["KB"] = static_cast<double>(groesse) / 1024.0;
    state.counters["roh_KB"] = static_cast<double>(roh) / 1024.0;
}

void BM_ExcelExportStufe(benchmark::State& state)
{
    packe(state, excelTeile());
}
void BM_PruefmappeStufe(benchmark::State& state)
{
    packe(state, pruefTeile());
}

// Both ends are included: nine runs, with `range(0)` from 1 to 9 as the level.
BENCHMARK(BM_ExcelExportStufe)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PruefmappeStufe)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
