// aktualisierePlan on a 14-year plan with every list filled: copy, edit, JSON comparison, new Plan
// object with the migrations, and the save. Goal: under 5 ms median without the disk sync.
#include "core/datei_ablage.h"
#include "core/plan_laden.h"
#include "core/plan_speicher.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kwx::Json;

constexpr int jahre = 14;

Json reihe(double basis, double schritt)
{
    Json r = Json::array();
    for (int i = 0; i < jahre * 12; ++i)
        r.push_back(basis + schritt * (i % 12) + 0.01 * (i % 7));
    return r;
}

Json zahlungen(int anzahl, int startJahr)
{
    Json liste = Json::array();
    for (int i = 0; i < anzahl; ++i) {
        char datum[16];
        std::snprintf(datum, sizeof datum, "%04d-%02d-01", startJahr + i / 12, i % 12 + 1);
        liste.push_back({{"datum", datum}, {"betrag", 1500.0 + i}});
    }
    return liste;
}

Json mengePreisZeilen(const char* name, int anzahl, int unter)
{
    Json zeilen = Json::array();
    for (int i = 0; i < anzahl; ++i) {
        Json z = {{"name", std::string(name) + " " + std::to_string(i + 1)},
                  {"ustSatz", 0.19},
                  {"menge", reihe(100 + i, 3)},
                  {"preis", reihe(12.5 + i, 0.25)},
                  {"zahlungsziel", 1},
                  {"steigerung", {{"preis", 0.02}, {"menge", 0.05}}}};
        if (i % 4 == 1) z["saison"] = 2;
        for (int u = 0; u < unter; ++u)
            z["unterpositionen"].push_back({{"name", "Teil " + std::to_string(u + 1)},
                                            {"ustSatz", 0.07},
                                            {"menge", reihe(10 + u, 1)},
                                            {"preis", reihe(4.2 + u, 0.1)}});
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// A plan laid out like the template (its number of lines per section), over 14 years, with every
// list in use and every series filled with amounts that have cents.
Json grosserPlan()
{
    Json p = {{"name", "Café Lindner"},
              {"startDate", "2026-03-01"},
              {"years", jahre},
              {"ustPflicht", true},
              {"istVersteuerung", false},
              {"kapitalgesellschaft", true},
              {"kstSatz", 0.15},
              {"kstMonate", {3, 6, 9, 12}},
              {"gewstPflicht", true},
              {"gewstMonate", {2, 5, 8, 11}},
              {"gewstMesszahl", 0.035},
              {"gewstHebesatz", 4.1},
              {"habenzins", 0.01},
              {"sollzins", 0.09},
              {"forderungsverteilung", {0.6, 0.3, 0.1}},
              {"waehrung", "EUR"},
              {"liquiditaetsreserve", 5000}};
    p["eigenmittel"] = zahlungen(6, 2026);
    p["gruenderzuschuss"] = zahlungen(6, 2026);
    p["foerdermittel"] = Json::array();
    for (int f = 0; f < 3; ++f)
        p["foerdermittel"].push_back(
            {{"name", "Förderung " + std::to_string(f + 1)}, {"zahlungen", zahlungen(4, 2026 + f)}});
    p["sonstigeEinzahlungen"] = zahlungen(8, 2027);
    p["sonstigeAuszahlungen"] = zahlungen(8, 2027);
    for (int k = 0; k < 3; ++k) {
        p["ratendarlehen"].push_back({{"name", "Darlehen " + std::to_string(k + 1)},
                                      {"auszahlung", "2026-04-01"},
                                      {"betrag", 40000},
                                      {"zins", 0.045},
                                      {"tilgungsbeginn", "2027-01-01"},
                                      {"monatlich", true},
                                      {"laufzeitMonate", 96}});
        p["annuitaetendarlehen"].push_back({{"name", "Kredit " + std::to_string(k + 1)},
                                            {"auszahlung", "2026-05-01"},
                                            {"betrag", 60000},
                                            {"zins", 0.05},
                                            {"beginn", "2026-06-01"},
                                            {"monatlich", true},
                                            {"tilgungssatz", 0.03},
                                            {"rate", 0},
                                            {"laufzeitMonate", 120}});
    }
    p["erloese"] = mengePreisZeilen("Erlös", 10, 0);
    for (Json& z : p["erloese"])
        z["provision"] = reihe(0.05, 0);
    p["sonstigeErtraege"] = mengePreisZeilen("Ertrag", 5, 0);
    p["wareneinkauf"] = mengePreisZeilen("Ware", 8, 1);
    p["fremdleistungen"] = mengePreisZeilen("Leistung", 5, 0);
    p["provision"] = {{"satz", reihe(0.05, 0)}, {"ustSatz", 0.19}, {"zahlungsziel", 0}};
    for (const char* kategorie : {"raumkosten", "fahrzeugkosten", "kommunikation", "versicherungen",
                                  "reparatur", "warenabgabe", "sonstigeKosten"}) {
        Json zeilen = Json::array();
        for (int i = 0; i < 3; ++i) {
            Json z = {{"name", std::string(kategorie) + " " + std::to_string(i + 1)},
                      {"ustSatz", 0.19},
                      {"betrag", reihe(250 + 10 * i, 1.5)},
                      {"steigerung", {{"betrag", 0.02}}}};
            if (i == 0)
                for (int u = 0; u < 2; ++u)
                    z["unterpositionen"].push_back(
                        {{"name", "Teil " + std::to_string(u + 1)}, {"betrag", reihe(80, 0.5)}});
            zeilen.push_back(std::move(z));
        }
        p["kosten"][kategorie] = std::move(zeilen);
    }
    for (int i = 0; i < 8; ++i)
        p["personal"].push_back({{"name", "Stelle " + std::to_string(i + 1)},
                                 {"sozialSatz", 0.21},
                                 {"anzahl", reihe(1, 0)},
                                 {"gehalt", reihe(3200 + 100 * i, 0)},
                                 {"steigerung", {{"gehalt", 0.03}}}});
    for (int i = 0; i < 10; ++i)
        p["investitionen"].push_back({{"name", "Anlage " + std::to_string(i + 1)},
                                      {"datum", "2026-0" + std::to_string(i % 9 + 1) + "-01"},
                                      {"nettopreis", 2500.0 * (i + 1)},
                                      {"afaJahre", 5},
                                      {"ustSatz", 0.19}});
    p["privat"] = {{"inflationAbJahr", 2027}, {"sonstigeEntnahmen", 200}, {"positionen", Json::array()}};
    for (int i = 0; i < 20; ++i)
        p["privat"]["positionen"].push_back({{"name", "Privat " + std::to_string(i + 1)},
                                             {"monatlich", 50.0 + i},
                                             {"inflation", 0.02},
                                             {"zeile", i}});
    for (int j = 2026; j < 2026 + jahre; ++j) {
        p["steuerbescheide"]["kst:" + std::to_string(j)] = 1000.0 + j;
        p["steuerbescheide"]["gewst:vz:" + std::to_string(j) + "-05"] = 300.0;
    }
    p["szenarien"] = {{"worst", {{"erloese", -0.1}}}, {"best", {{"erloese", 0.1}}}};
    p["szenarioRechner"] = {{"aktiv", false}, {"umsatz", 0}, {"material", 0},
                            {"personal", 0},  {"kosten", 0}, {"verzug", 0}};
    return p;
}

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
