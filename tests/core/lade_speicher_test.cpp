#include "core/lade_speicher.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace kwx {
namespace {

constexpr std::size_t mb = 1024u * 1024u;

LadeKosten kostenVon(const std::string& text)
{
    const JsonAufbau aufbau = pruefeJsonAufbau(text);
    return {text.size(), aufbau.speicher, aufbau.spitze};
}

// A folder of real plans is read whole; of the files that cannot all fit the cheapest are read,
// whatever their order.
TEST(LadeSpeicher, RealePlaeneImmerDieTeurenZuletzt)
{
    std::ifstream ein(KWX_ASSETS "/musterdaten.json", std::ios::binary);
    const std::string muster = Json::parse(std::string(std::istreambuf_iterator<char>(ein), {})).dump();
    std::string leer = "{\"x\":[";
    while (leer.size() < 8 * mb - 8)
        leer += "[],";
    leer += "[]]}";
    const LadeKosten plan = kostenVon(muster);
    const LadeKosten gross = kostenVon(leer);
    ASSERT_GT(gross.speicher, 100 * mb); // nineteen times its text

    // 1000 plans of the sample's size, with six files at the size limit in front of them.
    std::vector<std::optional<LadeKosten>> kosten(6, gross);
    kosten.insert(kosten.end(), 1000, plan);
    kosten.push_back(std::nullopt);
    const std::vector<bool> gelesen = passtInLadeSpeicher(kosten);
    EXPECT_EQ(std::count(gelesen.begin() + 6, gelesen.end() - 1, true), 1000);
    EXPECT_FALSE(gelesen.back());
    EXPECT_EQ(std::count(gelesen.begin(), gelesen.begin() + 6, true), 0);

    // Alone, one of them fits; of several equal ones the first are read.
    const std::vector<bool> nurGrosse = passtInLadeSpeicher(std::vector<std::optional<LadeKosten>>(6, gross));
    EXPECT_EQ(nurGrosse, (std::vector<bool>{true, false, false, false, false, false}));

    // What one parse holds on the way counts once, beside every document.
    const std::vector<std::optional<LadeKosten>> spitz = {LadeKosten{1, 10, 60}, LadeKosten{1, 10, 20},
                                                          LadeKosten{1, 30, 30}};
    EXPECT_EQ(passtInLadeSpeicher(spitz, 101), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(passtInLadeSpeicher(spitz, 100), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(passtInLadeSpeicher(spitz, 50), (std::vector<bool>{false, true, false}));
}

TEST(LadeSpeicher, SchrankeLaesstGrosseNurAlleinHinein)
{
    LadeSchranke schranke(10);
    std::atomic<int> drin{0};
    std::atomic<int> meiste{0};
    std::vector<std::thread> faeden;
    for (int i = 0; i < 8; ++i)
        faeden.emplace_back([&, i] {
            const std::size_t last = i % 2 == 0 ? 20 : 4;
            for (int n = 0; n < 50; ++n) {
                schranke.betrete(last);
                const int jetzt = ++drin;
                if (last > 10) {
                    EXPECT_EQ(jetzt, 1);
                }
                int alt = meiste.load();
                while (jetzt > alt && !meiste.compare_exchange_weak(alt, jetzt)) {
                }
                --drin;
                schranke.verlasse(last);
            }
        });
    for (auto& f : faeden)
        f.join();
    EXPECT_LE(meiste.load(), 2);
}

} // namespace
} // namespace kwx
