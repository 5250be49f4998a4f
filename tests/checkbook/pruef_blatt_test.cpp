#include "checkbook/pruef_blatt.h"
#include "checkbook/pruef_paket.h"

#include <gtest/gtest.h>

namespace kwx::pruef {
namespace {

TEST(PruefBlatt, Platzhalter) { EXPECT_EQ(spaltenBuchstabe(26), "AA"); }

} // namespace
} // namespace kwx::pruef
