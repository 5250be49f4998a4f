#include "core/einstellungen.h"

#include "core/datei_ablage.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::leseAlles;
using test::schreibe;
using test::TestOrdner;

class EinstellungenTest : public ::testing::Test
{
  protected:
    TestOrdner ordner;
    DateiAblage ablage{ordner.pfad() / "neu" / "KWX"};

    std::filesystem::path datei() { return ordner.pfad() / "neu" / "KWX" / "einstellungen.json"; }
    void TearDown() override { setzeSchreibHaken({}); }
};

TEST_F(EinstellungenTest, SchluesselBleibenBeimSchreibenErhalten)
{
    EXPECT_EQ(ladeEinstellungen(ablage), Json::object());
    EXPECT_FALSE(leseEinstellung(ablage, einstellung::sprache).has_value());

    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "fr"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "pt_BR"));
    EXPECT_EQ(leseAlles(datei()), R"({"sprache":"pt_BR","pruefmodus":"1"})");
    EXPECT_EQ(leseEinstellung(ablage, einstellung::pruefmodus), "1");

    ASSERT_TRUE(entferneEinstellung(ablage, einstellung::pruefmodus));
    EXPECT_EQ(leseAlles(datei()), R"({"sprache":"pt_BR"})");
}

TEST_F(EinstellungenTest, FremdeSchluesselUndWerteBleiben)
{
    std::filesystem::create_directories(datei().parent_path());
    std::filesystem::copy_file(KWX_TEST_DATEN "/core/daten/ablage/einstellungen_fremd.json", datei());
    EXPECT_FALSE(leseEinstellung(ablage, "zahl").has_value());
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::zuletztGeoeffnet, "abc|erloese"));
    EXPECT_EQ(leseAlles(datei()),
              R"({"sprache":"fr","fremd":"bleibt","zahl":7,"zuletzt_geoeffnet":"abc|erloese"})");
}

TEST_F(EinstellungenTest, UnlesbareDateiGiltAlsLeer)
{
    const std::string inhalte[] = {"{kaputt", "[\"sprache\",\"fr\"]", "", "\"de\""};
    for (const auto& inhalt : inhalte) {
        std::filesystem::create_directories(datei().parent_path());
        schreibe(datei(), inhalt);
        DateiAblage start{datei().parent_path()};
        EXPECT_EQ(ladeEinstellungen(start), Json::object()) << inhalt;
        // Removing a key that is not there leaves the file as it was.
        ASSERT_TRUE(entferneEinstellung(start, einstellung::sprache));
        EXPECT_EQ(leseAlles(datei()), inhalt);
        ASSERT_TRUE(setzeEinstellung(start, einstellung::bedingungen, "2026-11"));
        EXPECT_EQ(leseAlles(datei()), R"({"bedingungen":"2026-11"})");
    }
}

TEST_F(EinstellungenTest, TiefVerschachtelterEintragFaelltWegDerRestBleibt)
{
    // 100,000 levels would exhaust the stack when encoded; 64 are still kept.
    const std::string tief = std::string(100000, '[') + std::string(100000, ']');
    const std::string grenze = std::string(64, '[') + std::string(64, ']');
    std::filesystem::create_directories(datei().parent_path());
    schreibe(datei(), R"({"sprache":"fr","muell":{"a":)" + tief + R"(},"bedingungen":"2026-11","tief64":)" +
                          grenze + "}");
    EXPECT_EQ(leseEinstellung(ablage, einstellung::sprache), "fr");
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    EXPECT_EQ(leseAlles(datei()),
              R"({"sprache":"fr","bedingungen":"2026-11","tief64":)" + grenze + R"(,"pruefmodus":"1"})");
}

TEST_F(EinstellungenTest, FehlgeschlagenesSchreibenMeldetUndLaesstAltesStehen)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "de"));
    setzeSchreibHaken([](SchreibSchritt s, const std::filesystem::path&) -> std::optional<std::string> {
        if (s == SchreibSchritt::schreiben) return "Platte voll";
        return std::nullopt;
    });
    EXPECT_EQ(setzeEinstellung(ablage, einstellung::sprache, "en").fehler, "Platte voll");
    EXPECT_FALSE(entferneEinstellung(ablage, einstellung::sprache).ok());
    EXPECT_EQ(leseAlles(datei()), R"({"sprache":"de"})");
    EXPECT_FALSE(std::filesystem::exists(datei().string() + ".tmp"));
}

} // namespace
} // namespace kwx
