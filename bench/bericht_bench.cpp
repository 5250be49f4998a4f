// The full report of a 14-year corporation plan with every list filled, from the plan object to the
// PDF bytes, by years and by months. Goal: under 1 s (release build).
#include "reports/bericht.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

kwx::BerichtOptionen alles(bool monate)
{
    kwx::BerichtOptionen o;
    o.deckblatt = o.guv = o.liquiditaet = o.darlehen = o.erlaeuterungen = true;
    o.kapitalbedarf = o.tragfaehigkeit = o.persoenlicheKosten = o.kennzahlen = o.szenarien = true;
    o.eingabenImDetail = o.grafiken = true;
    o.monate = monate;
    return o;
}

void vollerBericht(benchmark::State& state)
{
    const kwx::BerichtRessourcen ressourcen = kwx::ladeBerichtRessourcen();
    const kwx::Json dokument = kwx::test::vollerPlan(14, true);
    for (auto _ : state) {
        // A new plan object each time, as after every change: the calculation is part of the work.
        const kwx::PlanPtr plan = kwx::test::planAus(dokument);
        benchmark::DoNotOptimize(kwx::erstelleBericht(plan, alles(state.range(0) != 0), ressourcen));
    }
}
BENCHMARK(vollerBericht)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
