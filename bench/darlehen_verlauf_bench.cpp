// The loan sheet's live course: one recomputation after a keystroke (the sheet's values as a loan
// object, a copy of the document with it, a new model, the loan calculation) on a 14-year plan
// with every loan slot filled, and on the large plan with 1000 revenue lines. Goals: well under a
// frame (16 ms) in a release build; within 8 ms with 1000 revenue lines.

#include "bench_plaene.h"
#include "core/plan.h"
#include "core/plan_zeitraum.h"
#include "input/darlehen.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using kwx::Json;

Json vierzehnJahreAlleDarlehen()
{
    std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    Json d = Json::parse(datei);
    kwx::verlaengerePlanDokument(d, 14, {{"erloese", 0.03}, {"kosten", 0.02}, {"personal", 0.025}});
    for (int i = 0; i < 3; ++i) {
        d["ratendarlehen"][i] = {{"auszahlung", "2027-0" + std::to_string(4 + i) + "-01"},
                                 {"betrag", 30000.0 + 5000 * i},
                                 {"zins", 0.052},
                                 {"tilgungsbeginn", "2028-04-01"},
                                 {"monatlich", i != 1},
                                 {"laufzeitMonate", 120}};
        d["annuitaetendarlehen"][i] = {{"auszahlung", "2027-0" + std::to_string(4 + i) + "-01"},
                                       {"betrag", 25000.0 + 10000 * i},
                                       {"zins", 0.068},
                                       {"beginn", "2027-07-01"},
                                       {"monatlich", true},
                                       {"tilgungssatz", i == 2 ? 0.02 : 0.0},
                                       {"laufzeitMonate", i == 2 ? 0 : 156}};
    }
    return d;
}

void tastendruecke(benchmark::State& state, Json dokument)
{
    const auto plan = std::make_shared<kwx::Plan>("bench", std::make_shared<Json>(std::move(dokument)));
    kwx::DarlehenBlattWerte werte = kwx::darlehenStartWerte(*plan, "annuitaetendarlehen", 1);
    int taste = 0;
    for (auto _ : state) {
        werte.betrag = std::to_string(35000 + (++taste % 10)); // a new amount at every keystroke
        const auto verlauf = kwx::berechneDarlehensVerlauf(*plan, werte.art, werte.platz,
                                                           kwx::sammleDarlehenWerte(*plan, werte));
        if (!verlauf) state.SkipWithError("kein Verlauf");
        benchmark::DoNotOptimize(verlauf);
    }
}
void BM_DarlehensVerlaufJeTastendruck(benchmark::State& state)
{
    tastendruecke(state, vierzehnJahreAlleDarlehen());
}
void BM_DarlehensVerlaufJeTastendruck1000Erloese(benchmark::State& state)
{
    kwx::bench::PlanVariante v;
    v.erloesZeilen = 1000;
    tastendruecke(state, kwx::bench::grosserPlan(v));
}
BENCHMARK(BM_DarlehensVerlaufJeTastendruck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DarlehensVerlaufJeTastendruck1000Erloese)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
