#include "core/asset_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(AssetOrdner, PfadeMitUndOhneVorsilbeLiegenImOrdner)
{
    const std::filesystem::path ordner = "/opt/kwx/assets";
    EXPECT_EQ(assetDateiIn(ordner, "assets/vorlage.json"), ordner / "vorlage.json");
    EXPECT_EQ(assetDateiIn(ordner, "fonts/LiberationSans-Bold.ttf"),
              ordner / "fonts" / "LiberationSans-Bold.ttf");
    EXPECT_EQ(assetDateiIn(ordner, "assets"), ordner);
    // The folder the test program set at its start, as the start-up does.
    EXPECT_TRUE(std::filesystem::exists(assetDatei("assets/musterdaten.json")));
}

} // namespace
} // namespace kwx
