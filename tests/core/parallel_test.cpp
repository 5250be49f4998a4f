#include "core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kwx {
namespace {

TEST(FuerJedenParallel, JederIndexGenauEinmal)
{
    for (const std::size_t anzahl : {0u, 1u, 15u, 1000u}) {
        std::vector<std::atomic<int>> besucht(anzahl);
        fuerJedenParallel(anzahl, [&](std::size_t i) { ++besucht[i]; });
        for (std::size_t i = 0; i < anzahl; ++i)
            EXPECT_EQ(besucht[i].load(), 1) << anzahl << " / " << i;
    }
}

// A failing item does not stop the others; its exception reaches the caller once all are done.
TEST(FuerJedenParallel, FehlerKommtNachAllenAnderenBeimAufruferAn)
{
    std::atomic<int> fertig{0};
    EXPECT_THROW(fuerJedenParallel(500,
                                   [&](std::size_t i) {
                                       if (i == 7) throw std::runtime_error("sieben");
                                       ++fertig;
                                   }),
                 std::runtime_error);
    EXPECT_EQ(fertig.load(), 499);
}

} // namespace
} // namespace kwx
