// A program killed at any moment while it renames and saves a plan: the next start must find the
// newest save that had succeeded, in exactly one file, also with copies of the plan's file (one id)
// put into the folder now and then.
#include "core/datei_ablage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kwx {
namespace {

constexpr const char* planId = "mg8v3k2p1a";
constexpr int abbrueche = 300;

// The child: starts like the program (loads the plan folder), then saves the plan again and again,
// mostly under a new name, and reports every save that succeeded through the pipe. It never returns.
[[noreturn]] void speichereBisZumAbbruch(const std::filesystem::path& ordner, int schreibEnde, unsigned saat)
{
    DateiAblage ablage(ordner);
    PlanDokumente plaene = ablage.ladePlanDateien();
    const auto plan =
        std::find_if(plaene.begin(), plaene.end(), [](const auto& p) { return p.first == planId; });
    if (plan == plaene.end()) _exit(2);
    Json dokument = plan->second;
    long long stand = dokument["stand"].get<long long>();
    std::mt19937 zufall(saat);
    const char* namen[] = {"Alpha", "Beta", "Café Gamma"};
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < ende) {
        dokument["stand"] = ++stand;
        dokument["name"] = namen[zufall() % 3];
        if (ablage.speicherePlanDatei(planId, dokument))
            if (::write(schreibEnde, &stand, sizeof stand) != sizeof stand) _exit(3);
    }
    _exit(0);
}

std::size_t planDateien(const std::filesystem::path& ordner)
{
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(ordner / "plaene"))
        if (e.path().extension() == ".json") ++n;
    return n;
}

// A folder in memory where there is one: a kill leaves the page cache as it was, so the disk sync only
// slows the saves down, and hundreds of kills fit into a few seconds.
struct SchnellerOrdner
{
    std::filesystem::path pfad_;
    SchnellerOrdner()
    {
        const std::filesystem::path basis = std::filesystem::is_directory("/dev/shm")
                                                ? std::filesystem::path("/dev/shm")
                                                : std::filesystem::temp_directory_path();
        pfad_ = basis / ("kwx_absturz_" + std::to_string(::getpid()));
        std::filesystem::remove_all(pfad_);
        std::filesystem::create_directories(pfad_);
    }
    ~SchnellerOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(pfad_, ec);
    }
    const std::filesystem::path& pfad() const { return pfad_; }
};

TEST(AblageAbsturz, NachJedemAbbruchLaedtDerStartDenNeuestenStandAusEinerDatei)
{
    SchnellerOrdner ordner;
    {
        DateiAblage ablage(ordner.pfad());
        ASSERT_TRUE(ablage.speicherePlanDatei(planId, Json{{"name", "Alpha"}, {"stand", 0}}));
    }
    std::mt19937 zufall(2026);
    long long gemeldet = 0; // the newest save a child reported as done
    int mitten = 0;         // kills that found two files of the plan on disk
    std::size_t kopien = 0; // copies with other content: each is a plan of its own
    for (int runde = 0; runde < abbrueche; ++runde) {
        int rohr[2];
        ASSERT_EQ(::pipe(rohr), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::close(rohr[0]);
            speichereBisZumAbbruch(ordner.pfad(), rohr[1], static_cast<unsigned>(runde));
        }
        ::close(rohr[1]);
        long long stand = 0;
        // Mostly killed while saving: after its first save, however slow the machine is; now and then
        // while it starts.
        if (zufall() % 4 != 0 && ::read(rohr[0], &stand, sizeof stand) == sizeof stand)
            gemeldet = std::max(gemeldet, stand);
        ::usleep(zufall() % 3000);
        ::kill(kind, SIGKILL);
        int status = 0;
        ::waitpid(kind, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "Kind endete selbst mit " << WEXITSTATUS(status);
        while (::read(rohr[0], &stand, sizeof stand) == sizeof stand)
            gemeldet = std::max(gemeldet, stand);
        ::close(rohr[0]);
        if (planDateien(ordner.pfad()) > 1 + kopien) ++mitten;

        // The next start.
        DateiAblage ablage(ordner.pfad());
        const PlanDokumente plaene = ablage.ladePlanDateien();
        ASSERT_EQ(plaene.size(), 1u + kopien) << "Runde " << runde;
        const auto plan =
            std::find_if(plaene.begin(), plaene.end(), [](const auto& p) { return p.first == planId; });
        ASSERT_NE(plan, plaene.end()) << "Runde " << runde;
        const long long geladen = plan->second["stand"].get<long long>();
        // The save under way when the kill came may have made it to disk before it was reported.
        ASSERT_GE(geladen, gemeldet) << "Runde " << runde;
        ASSERT_LE(geladen, gemeldet + 1) << "Runde " << runde;
        ASSERT_EQ(planDateien(ordner.pfad()), 1u + kopien) << "Runde " << runde;
        gemeldet = geladen;

        // Now and then a copy of the plan's file, with a fresh time: an older state (which must not
        // take over the plan) or the same content (which folds into it).
        if (runde % 20 == 10) {
            const std::filesystem::path datei = *ablage.dateiVon(planId);
            const std::filesystem::path kopie =
                datei.parent_path() / (datei.stem().string() + " (Kopie " + std::to_string(runde) + ").json");
            Json inhalt = Json::parse(std::ifstream(datei));
            const bool aelter = runde % 40 == 10;
            if (aelter) inhalt["stand"] = geladen - 5;
            std::ofstream(kopie) << inhalt.dump();
            std::filesystem::last_write_time(kopie,
                                             std::filesystem::last_write_time(datei) + std::chrono::hours(1));
            if (aelter) ++kopien;
        }
    }
    // The kills did land between writing a renamed plan's new file and deleting its old one.
    EXPECT_GT(mitten, 0);
}

} // namespace
} // namespace kwx
