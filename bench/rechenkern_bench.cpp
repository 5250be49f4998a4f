// One full calculation of a 14-year plan in which every list is filled.

#include "bench_plaene.h"
#include "calc/rechenkern.h"
#include "core/plan.h"
#include "core/plan_lesen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kwx::Json;

// Times the plan calculation at different depths. One benchmark runs it alone on a model that has
// already been read, one also includes reading the document through a new Plan, and the rest run
// it on variants of the large shared plan. The small builders produce Json series, payments and
// lines, which vollesDokument assembles into one document. Setup stays before each timed loop, and
// each result goes to DoNotOptimize so that the compiler cannot drop the calculation.
constexpr int jahre = 14;
// Derived from jahre, which also fills the document's "years", so series length and plan length
// change together.
constexpr int monate = jahre * 12;

// Linear, not compound, growth of 0.2 % of the start value per month: reihe(50) starts at 50,
// reaches 51.2 at index 12 and 66.7 at index 167.
Json reihe(double wert)
{
    Json r = Json::array();
    for (int m = 0; m < monate; ++m)
        r.push_back(wert * (1 + 0.002 * m));
    return r;
}

// One payment of the same amount per month, counted from January 2026 and not from the document's
// startDate. The month needs its leading zero: i = 8 gives 2026-09-01, i = 9 gives 2026-10-01 and
// i = 12 rolls over to 2027-01-01.
Json zahlungen(int anzahl, double betrag)
{
    Json z = Json::array();
    for (int i = 0; i < anzahl; ++i)
        z.push_back({{"datum", std::to_string(2026 + i / 12) + "-" + (i % 12 < 9 ? "0" : "") +
                                   std::to_string(i % 12 + 1) + "-01"},
                     {"betrag", betrag}});
    return z;
}

Json mengePreisZeilen(const char* name, int anzahl, double preis, bool mitZiel)
{
    Json zeilen = Json::array();
    for (int i = 0; i < anzahl; ++i) {
        Json z = {{"name", std::string(name) + " " + std::to_string(i)},
                  {"ustSatz", i % 2 ? 0.19 : 0.07},
                  {"menge", reihe(10 + i)},
                  {"preis", reihe(preis)}};
        // Even lines get no key at all, which is different from a term of 0 (i = 3). The revenue
        // booking builds a separate receipt pattern for a line with its own term and shares the
        // plan's distribution among the others, so the mix exercises both paths.
        if (mitZiel && i % 2) z["zahlungsziel"] = i % 3;
        zeilen.push_back(z);
    }
    return zeilen;
}

Json vollesDokument()
{
    // A brace list turns into an object when each element is a pair that starts with a string, and
    // into an array otherwise, as with kstMonate. The arrays left empty here are filled by the
    // loops below.
    Json d = {
        {"name", "Benchmark"},
        {"startDate", "2026-04-01"},
        {"years", jahre},
        {"ustPflicht", true},
        {"istVersteuerung", false},
        {"ustQuartal", true},
        {"kapitalgesellschaft", false},
        {"kstSatz", 0.15},
        {"kstMonate", {3, 6, 9, 12}},
        {"gewstPflicht", true},
        {"gewstMonate", {2, 5, 8, 11}},
        {"gewstMesszahl", 0.035},
        {"gewstHebesatz", 4.0},
        {"gewstFreibetrag", 24500},
        {"estSatz", 0.3},
        {"habenzins", 0.01},
        {"sollzins", 0.09},
        {"forderungsverteilung", {0.5, 0.3, 0.2}},
        {"eigenmittel", zahlungen(3, 10000)},
        {"gruenderzuschuss", zahlungen(6, 1500)},
        {"foerdermittel", Json::array({{{"name", "Programm A"}, {"zahlungen", zahlungen(4, 2000)}},
                                       {{"name", "Programm B"}, {"zahlungen", zahlungen(2, 5000)}}})},
        {"sonstigeEinzahlungen", zahlungen(24, 100)},
        {"sonstigeAuszahlungen", zahlungen(24, 80)},
        {"ratendarlehen",
         Json::array(
             {{{"auszahlung", "2026-04-01"},
               {"betrag", 50000},
               {"zins", 0.05},
               {"monatlich", true},
               {"laufzeitMonate", 120}},
              {{"auszahlung", "2027-01-01"}, {"betrag", 20000}, {"zins", 0.04}, {"laufzeitMonate", 60}}})},
        {"annuitaetendarlehen", Json::array({{{"auszahlung", "2026-06-01"},
                                              {"betrag", 100000},
                                              {"zins", 0.06},
                                              {"monatlich", true},
                                              {"laufzeitMonate", 120}},
                                             {{"auszahlung", "2026-04-01"},
                                              {"betrag", 30000},
                                              {"zins", 0.05},
                                              {"tilgungssatz", 0.02},
                                              {"monatlich", true}}})},
        {"erloese", mengePreisZeilen("Produkt", 12, 50, true)},
        {"sonstigeErtraege", mengePreisZeilen("Nebenerloes", 3, 20, false)},
        {"wareneinkauf", mengePreisZeilen("Material", 8, 15, true)},
        {"fremdleistungen", mengePreisZeilen("Dienstleister", 4, 30, true)},
        {"provision", {{"satz", reihe(0.05)}, {"ustSatz", 0.19}, {"zahlungsziel", 1}}},
        {"personal", Json::array()},
        {"investitionen", Json::array()},
        {"privat", {{"inflationAbJahr", 0}, {"sonstigeEntnahmen", 200}, {"positionen", Json::array()}}},
        {"steuerbescheide", {{"est:2027", 12000}, {"gewst:2028-02", 900}, {"est-nach:2026:2027-08", -300}}},
        {"privatUebernehmen", true},
        {"gzUeberschussEinlage", true}};
    Json kosten = Json::object();
    // Takes its keys from the program's own category list, so a category added there is measured
    // too without a change here.
    for (const char* kategorie : kwx::kostenKategorienReihenfolge) {
        Json zeilen = Json::array();
        for (int i = 0; i < 4; ++i)
            zeilen.push_back({{"name", std::string(kategorie) + " " + std::to_string(i)},
                              {"ustSatz", i % 2 ? 0.19 : 0.0},
                              {"betrag", reihe(100 + 50 * i)},
                              {"zahlungsziel", i % 2}});
        kosten[kategorie] = zeilen;
    }
    d["kosten"] = kosten;
    // With the first values of both series, the staff formula gives (3000 * 0.21 + 3000) * 1 =
    // 3630 per line.
    for (int i = 0; i < 6; ++i)
        d["personal"].push_back({{"name", "Stelle " + std::to_string(i)},
                                 {"sozialSatz", 0.21},
                                 {"anzahl", reihe(1)},
                                 {"gehalt", reihe(3000)}});
    // Every third asset costs 700 net and is flagged gwg, so it stays under the 800 limit and is
    // written off in one month. The others spread: i = 1 costs 10000 over 4 years, about 208.33 a
    // month. For i = 8, bought in May 2034 with 6 years, the last month would be index 171, so the
    // plan end at 167 cuts it off.
    for (int i = 0; i < 10; ++i)
        d["investitionen"].push_back({{"name", "Anlage " + std::to_string(i)},
                                      {"datum", std::to_string(2026 + i) + "-05-01"},
                                      {"nettopreis", i % 3 ? 5000.0 * (i + 1) : 700.0},
                                      {"afaJahre", 3 + i % 5},
                                      {"ustSatz", 0.19},
                                      {"gwg", i % 3 == 0},
                                      {"zahlungsziel", i % 2}});
    // Only i = 7 is income; the monthly amounts run from 150 to 220.
    for (int i = 0; i < 8; ++i)
        d["privat"]["positionen"].push_back({{"name", "Privat " + std::to_string(i)},
                                             {"monatlich", 150.0 + 10 * i},
                                             {"inflation", 0.02},
                                             {"art", i == 7 ? "einnahme" : "kosten"},
                                             {"zeile", i == 3 ? 48 : i}});
    return d;
}

void BM_VolleBerechnung(benchmark::State& state)
{
    const kwx::PlanModell modell = kwx::lesePlan(vollesDokument());
    for (auto _ : state) {
        // The Rechenkern is a temporary, so its construction counts towards the measured time.
        kwx::Rechenergebnis e = kwx::Rechenkern(modell).berechne();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_VolleBerechnung)->Unit(benchmark::kMicrosecond);

// A new Plan from a document and its result: reading the model and the whole calculation.
void BM_PlanMitErgebnis(benchmark::State& state)
{
    // Built once and shared, so building the Json is not part of the measurement.
    const auto dokument = std::make_shared<Json>(vollesDokument());
    for (auto _ : state) {
        // Must stay inside the loop so that each pass starts from the document again; destroying
        // the Plan is timed as well.
        const kwx::Plan plan("bench", dokument);
        benchmark::DoNotOptimize(&plan.ergebnis());
    }
}
BENCHMARK(BM_PlanMitErgebnis)->Unit(benchmark::kMicrosecond);

// The store benchmark's 14-year plan: as it is (3 interest passes), with every quantity times 5 and
// 5 % credit interest (11 passes), and with 100 and 1000 revenue lines. Goal: the many-pass plan within
// 1.3 times the plan as it is, and under 0.3 ms.
void berechneVariante(benchmark::State& state, const kwx::bench::PlanVariante& variante)
{
    // Reading the plan here keeps its cost, which grows with the number of lines, out of the
    // figures.
    const kwx::PlanModell modell = kwx::lesePlan(kwx::bench::grosserPlan(variante));
    for (auto _ : state) {
        kwx::Rechenergebnis e = kwx::Rechenkern(modell).berechne();
        benchmark::DoNotOptimize(e);
    }
}
void BM_GrosserPlan(benchmark::State& state)
{
    berechneVariante(state, {});
}
void BM_GrosserPlanVieleDurchlaeufe(benchmark::State& state)
{
    // Designated initialisers must follow the member order of PlanVariante; members not named keep
    // their defaults.
    berechneVariante(state, {.mengenFaktor = 5, .habenzins = 0.05});
}
void BM_GrosserPlan100Erloese(benchmark::State& state)
{
    berechneVariante(state, {.erloesZeilen = 100});
}
void BM_GrosserPlan1000Erloese(benchmark::State& state)
{
    berechneVariante(state, {.erloesZeilen = 1000});
}
// The same as an edit finds it: the comparison and copy of the document have pushed the model's
// series out of the caches.
void BM_GrosserPlan1000ErloeseKalt(benchmark::State& state)
{
    const kwx::PlanModell modell = kwx::lesePlan(kwx::bench::grosserPlan({.erloesZeilen = 1000}));
    // 64 MiB, which displaces the model only as far as it exceeds the processor's caches.
    std::vector<char> verdraengen(std::size_t{64} << 20);
    for (auto _ : state) {
        // The eviction would otherwise count as calculation time. It has to run again in each
        // pass, because the calculation itself brings the series back into the caches.
        state.PauseTiming();
        // One write per 64 bytes is enough to pull in each cache line of that size, and takes far
        // fewer steps than touching each byte.
        for (std::size_t i = 0; i < verdraengen.size(); i += 64)
            ++verdraengen[i];
        // Makes the writes count as used; without it the compiler could remove the loop above.
        benchmark::DoNotOptimize(verdraengen.data());
        state.ResumeTiming();
        kwx::Rechenergebnis e = kwx::Rechenkern(modell).berechne();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_GrosserPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrosserPlanVieleDurchlaeufe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrosserPlan100Erloese)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrosserPlan1000Erloese)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrosserPlan1000ErloeseKalt)->Unit(benchmark::kMicrosecond);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace, and the file builds into a
// program of its own.
BENCHMARK_MAIN();
