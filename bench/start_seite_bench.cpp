// The start with 1000 stored plans: from the start-up until the home page shows its plan cards.
// Each run is a fresh process (a child), so the time counts fonts, translations and the plan load,
// and the memory figure is that process's peak. Goal: listed within 1 s, under 250 MB; a folder of
// files at the size limit stays within a few hundred MB.
#include "app/anwendungs_start.h"
#include "core/datei_ablage.h"
#include "core/json.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int anzahlPlaene = 1000;

// The sample plan 1000 times under different names, written as the file storage writes them.
std::filesystem::path datenOrdnerMitPlaenen()
{
    const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "kwx_start_seite_bench";
    std::filesystem::remove_all(ordner);
    kwx::DateiAblage ablage(ordner);
    const std::filesystem::path plaene = ablage.planOrdner();
    std::ifstream ein(std::string(KWX_ASSETS_ZIEL) + "/musterdaten.json", std::ios::binary);
    const kwx::Json muster = kwx::Json::parse(ein);
    for (int i = 0; i < anzahlPlaene; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Plan %04d", (i * 7919) % anzahlPlaene);
        const std::string id = ablage.neuePlanId();
        // `_id` first, then the document's keys, compact: the storage's own file form.
        kwx::Json datei = kwx::Json::object();
        datei["_id"] = id;
        for (const auto& [schluessel, wert] : muster.items())
            datei[schluessel] = wert;
        datei["name"] = name;
        std::ofstream(plaene / (kwx::DateiAblage::dateiNameFuerPlan(id, std::string(name)) + ".json"),
                      std::ios::binary)
            << datei.dump();
    }
    return ordner;
}

// Six plan files just within the size limit, each a list of empty lists: the dearest kind of file
// to hold in memory (19 times its size), so the start reads only what fits in its memory frame.
std::filesystem::path datenOrdnerMitGrossenDateien()
{
    const std::filesystem::path ordner = std::filesystem::temp_directory_path() / "kwx_start_seite_gross";
    std::filesystem::remove_all(ordner);
    kwx::DateiAblage ablage(ordner);
    const std::filesystem::path plaene = ablage.planOrdner();
    for (int i = 0; i < 6; ++i) {
        const std::string id = ablage.neuePlanId();
        const std::string name = "Gross " + std::to_string(i);
        std::string text = "{\"_id\":\"" + id + "\",\"name\":\"" + name + "\",\"x\":[";
        while (text.size() < kwx::hoechstePlanDateiGroesse - 16)
            text += "[],";
        text += "[]]}";
        std::ofstream(plaene / (kwx::DateiAblage::dateiNameFuerPlan(id, name) + ".json"), std::ios::binary)
            << text;
    }
    return ordner;
}

bool kartenSichtbar(const QMainWindow& fenster)
{
    for (QWidget* w : fenster.findChildren<QWidget*>(QStringLiteral("plan_karte")))
        if (w->isVisible()) return true;
    return false;
}

struct Messung
{
    double millisekunden = 0;
    double spitzeMb = 0;
    double karten = 0;
};

// In the child: start the application, wait until the home page lists plan cards, paint one frame.
[[noreturn]] void starteUndMiss(const std::filesystem::path& daten, int rohr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char programm[] = "bench_start_seite";
    char* argv[] = {programm, nullptr};
    QApplication app(argc, argv);
    const auto beginn = std::chrono::steady_clock::now();
    Messung messung;
    {
        kwx::AnwendungsStart start(kwx::StartOrte{daten, KWX_ASSETS_ZIEL});
        start.zeige();
        while (!kartenSichtbar(start.fenster()) &&
               std::chrono::steady_clock::now() - beginn < std::chrono::seconds(60))
            app.processEvents(QEventLoop::AllEvents, 5);
        app.processEvents();
        benchmark::DoNotOptimize(start.fenster().grab());
        messung.millisekunden =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - beginn).count();
        rusage nutzung{};
        ::getrusage(RUSAGE_SELF, &nutzung);
        messung.spitzeMb = static_cast<double>(nutzung.ru_maxrss) / 1024.0;
        messung.karten =
            static_cast<double>(start.fenster().findChildren<QWidget*>(QStringLiteral("plan_karte")).size());
    }
    const bool geschrieben = ::write(rohr, &messung, sizeof messung) == static_cast<ssize_t>(sizeof messung);
    ::_exit(geschrieben ? 0 : 1);
}

void missStart(benchmark::State& state, const std::filesystem::path& daten)
{
    Messung summe;
    int laeufe = 0;
    for (auto _ : state) {
        int rohr[2];
        if (::pipe(rohr) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const pid_t kind = ::fork();
        if (kind == 0) {
            ::close(rohr[0]);
            starteUndMiss(daten, rohr[1]);
        }
        ::close(rohr[1]);
        Messung messung;
        const bool gelesen =
            ::read(rohr[0], &messung, sizeof messung) == static_cast<ssize_t>(sizeof messung);
        ::close(rohr[0]);
        int status = 0;
        ::waitpid(kind, &status, 0);
        if (!gelesen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("Kindprozess fehlgeschlagen");
            break;
        }
        state.SetIterationTime(messung.millisekunden / 1000.0);
        summe.spitzeMb += messung.spitzeMb;
        summe.karten += messung.karten;
        ++laeufe;
    }
    if (laeufe > 0) {
        state.counters["spitze_MB"] = summe.spitzeMb / laeufe;
        state.counters["karten_gebaut"] = summe.karten / laeufe;
    }
    std::filesystem::remove_all(daten);
}

void BM_StartMit1000Plaenen(benchmark::State& state)
{
    missStart(state, datenOrdnerMitPlaenen());
}
BENCHMARK(BM_StartMit1000Plaenen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartMitSechsGrossenDateien(benchmark::State& state)
{
    missStart(state, datenOrdnerMitGrossenDateien());
}
BENCHMARK(BM_StartMitSechsGrossenDateien)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
