// The what-if calculation after a slider is released: a new variant of a 14-year plan and its result,
// and of the large plan with 1000 revenue lines (goal: within 8 ms).

#include "bench_plaene.h"
#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "calc/szenarien.h"
#include "calc/szenario_rechner.h"
#include "core/plan.h"
#include "core/plan_migration.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kwx;

// The sample plan stretched to 14 years: every series repeats its first year.
PlanPtr vierzehnJahre()
{
    std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    auto dokument = std::make_shared<Json>(Json::parse(datei));
    const int alt = (*dokument)["years"].get<int>();
    std::function<void(Json&)> strecke = [&](Json& k) {
        if (k.is_array() && static_cast<int>(k.size()) == alt * 12 && !k.empty() && k[0].is_number()) {
            const Json kopie = k;
            for (int m = alt * 12; m < 14 * 12; ++m)
                k.push_back(kopie[static_cast<std::size_t>(m % 12)]);
            return;
        }
        if (k.is_structured())
            for (auto& [schluessel, wert] : k.items())
                strecke(wert);
    };
    strecke(*dokument);
    (*dokument)["years"] = 14;
    return oeffnePlanEintrag("bench", dokument, {});
}

void schritte(benchmark::State& state, const PlanPtr& plan)
{
    benchmark::DoNotOptimize(&plan->modell()); // as on the page, where the plan itself is shown
    SzenarioRechnerEinstellung e;
    e.umsatz = -15;
    e.kosten = 10;
    e.verzug = 2;
    for (auto _ : state) {
        const PlanPtr variante = planVariante(*plan, abweichungenAusSzenarioRechner(e), e.verzug);
        benchmark::DoNotOptimize(tiefsterKontostand(*variante));
        benchmark::DoNotOptimize(kontostandMonatsende(*variante, 14 * 12 - 1));
    }
}
void BM_WasWaereWennNachLoslassen(benchmark::State& state)
{
    schritte(state, vierzehnJahre());
}
void BM_WasWaereWennNachLoslassen1000Erloese(benchmark::State& state)
{
    bench::PlanVariante v;
    v.erloesZeilen = 1000;
    const PlanPtr plan = oeffnePlanEintrag("bench", std::make_shared<Json>(bench::grosserPlan(v)), {});
    schritte(state, plan);
}
BENCHMARK(BM_WasWaereWennNachLoslassen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WasWaereWennNachLoslassen1000Erloese)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
