/*
 * Runs the settings functions against a real file in a temporary folder and compares the text left
 * on disk byte for byte. Reads and writes go through a DateiAblage, which keeps what it first
 * read, so cases that replace the file several times build a new store for each content. Bad
 * content must end in an empty or reduced settings object, and a refused or failed write must
 * leave the old file in place.
 */
#include "core/einstellungen.h"

#include "core/datei_ablage.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kwx {
namespace {

using test::leseAlles;
using test::schreibe;
using test::TestOrdner;

class EinstellungenTest : public ::testing::Test
{
  protected:
    // Declared before ablage because the initialiser of ablage calls ordner.pfad(), and members
    // are built in the order of their declaration.
    TestOrdner ordner;
    DateiAblage ablage{ordner.pfad() / "neu" / "KWX"};

    std::filesystem::path datei() { return ordner.pfad() / "neu" / "KWX" / "einstellungen.json"; }
    // The write hook is set through a free function and would outlive the test that set it, making
    // later writes fail too.
    void TearDown() override { setzeSchreibHaken({}); }
};

TEST_F(EinstellungenTest, SchluesselBleibenBeimSchreibenErhalten)
{
    EXPECT_EQ(ladeEinstellungen(ablage), Json::object());
    EXPECT_FALSE(leseEinstellung(ablage, einstellung::sprache).has_value());

    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "fr"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    // Setting a key a second time replaces its value where it stands: sprache stays in front of
    // pruefmodus.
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
    // The key exists, but its value is the number 7 and not a text, so the read gives no value.
    // The number itself must survive the write below.
    EXPECT_FALSE(leseEinstellung(ablage, "zahl").has_value());
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::zuletztGeoeffnet, "abc|erloese"));
    EXPECT_EQ(leseAlles(datei()),
              R"({"sprache":"fr","fremd":"bleibt","zahl":7,"zuletzt_geoeffnet":"abc|erloese"})");
}

TEST_F(EinstellungenTest, UnlesbareDateiGiltAlsLeer)
{
    // Broken syntax, a valid list, no text at all and a bare string: the last check is that valid
    // JSON whose root is not an object counts as empty too.
    const std::string inhalte[] = {"{kaputt", "[\"sprache\",\"fr\"]", "", "\"de\""};
    for (const auto& inhalt : inhalte) {
        std::filesystem::create_directories(datei().parent_path());
        schreibe(datei(), inhalt);
        DateiAblage start{datei().parent_path()};
        EXPECT_EQ(ladeEinstellungen(start), Json::object()) << inhalt;
        // Removing a key that is not there leaves the file as it was.
        ASSERT_TRUE(entferneEinstellung(start, einstellung::sprache));
        EXPECT_EQ(leseAlles(datei()), inhalt);
        // The first real write replaces the unusable content completely; nothing of it is carried
        // over.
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
    // The deep lists sit in muell.a, yet the whole member muell is dropped, not just a. Its
    // neighbours keep their order and the new key goes to the end.
    schreibe(datei(), R"({"sprache":"fr","muell":{"a":)" + tief + R"(},"bedingungen":"2026-11","tief64":)" +
                          grenze + "}");
    EXPECT_EQ(leseEinstellung(ablage, einstellung::sprache), "fr");
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    EXPECT_EQ(leseAlles(datei()),
              R"({"sprache":"fr","bedingungen":"2026-11","tief64":)" + grenze + R"(,"pruefmodus":"1"})");
}

TEST_F(EinstellungenTest, TieferEintragDirektUnterDerWurzelHinterlaesstGueltigesJson)
{
    // One level more than the 64 that the test above sees kept.
    const std::string tief = std::string(65, '[') + std::string(65, ']');
    std::filesystem::create_directories(datei().parent_path());
    // x is too deep itself, y only through its first entry; both go as a whole, including the 1 in
    // y.
    schreibe(datei(), R"({"sprache":"fr","x":)" + tief + R"(,"bedingungen":"2026-11","y":[)" + tief +
                          R"(,1],"pruefmodus":"1"})");
    // Brackets inside a text value are not nesting, so this one is stored as it is.
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLog, "[]"));
    const std::string text = leseAlles(datei());
    // Checked before the exact text, so that a comma or key left behind by a dropped member shows
    // up as invalid JSON.
    ASSERT_TRUE(Json::accept(text)) << text;
    EXPECT_EQ(text, R"({"sprache":"fr","bedingungen":"2026-11","pruefmodus":"1","diagnose_log":"[]"})");
}

// Files the start must not wait for or take seconds over read as empty, at once.
TEST_F(EinstellungenTest, UnbrauchbareDateiGiltSofortAlsLeer)
{
    std::string breit = "{";
    for (int i = 0; i < 40000; ++i)
        breit += "\"k" + std::to_string(i) + "\":\"v\",";
    breit += R"("sprache":"fr"})";
    std::string leereListen = R"({"sprache":"fr","x":[)";
    // Stops at the size limit or just above it; the closing part then adds four bytes, so the text
    // is over the limit in either case.
    while (leereListen.size() < hoechsteDateiGroesse)
        leereListen += "[],";
    leereListen += "[]]}";
    // Of a file too wide to parse whole only the program's own settings are read.
    const std::pair<std::string, Json> faelle[] = {{breit, {{"sprache", "fr"}}},
                                                   {leereListen, Json::object()}};
    // The wide text still yields sprache, its very last member, while the oversized one yields
    // nothing although sprache comes first.
    for (const auto& [inhalt, gelesen] : faelle) {
        std::filesystem::create_directories(datei().parent_path());
        schreibe(datei(), inhalt);
        DateiAblage start{datei().parent_path()};
        EXPECT_EQ(ladeEinstellungen(start), gelesen) << inhalt.size();
    }
#ifndef _WIN32
    // A FIFO under the file's name would make a plain read wait forever.
    std::filesystem::remove(datei());
    // mkfifo fails if the name is taken, hence the removal before it. Without the FIFO the read
    // below would prove nothing, so the test stops here.
    ASSERT_EQ(::mkfifo(datei().c_str(), 0600), 0);
    DateiAblage start{datei().parent_path()};
    EXPECT_EQ(ladeEinstellungen(start), Json::object());
#endif
}

TEST_F(EinstellungenTest, WirdEinmalGelesenUndNieUeberDieGrenzeGeschrieben)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "fr"));
    // Written past the store, which goes on answering "fr" from what it holds.
    schreibe(datei(), R"({"sprache":"en"})");
    EXPECT_EQ(leseEinstellung(ablage, einstellung::sprache), "fr");

    // A value the next start would refuse to read is not written: the other settings stay.
    EXPECT_FALSE(setzeEinstellung(ablage, "gross", std::string(hoechsteDateiGroesse, 'a')));
    // Still the text written past the store: a refused value does not even cause the old settings
    // to be written again.
    EXPECT_EQ(leseAlles(datei()), R"({"sprache":"en"})");
    EXPECT_FALSE(leseEinstellung(ablage, "gross").has_value());
}

TEST_F(EinstellungenTest, FehlgeschlagenesSchreibenMeldetUndLaesstAltesStehen)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::sprache, "de"));
    // A text returned by the hook makes that step fail with this message; nullopt lets the step go
    // ahead.
    setzeSchreibHaken([](SchreibSchritt s, const std::filesystem::path&) -> std::optional<std::string> {
        if (s == SchreibSchritt::schreiben) return "Platte voll";
        return std::nullopt;
    });
    EXPECT_EQ(setzeEinstellung(ablage, einstellung::sprache, "en").fehler, "Platte voll");
    // Removing has to write as well and fails the same way. The key must be present for this,
    // since removing a missing one succeeds without touching the file.
    EXPECT_FALSE(entferneEinstellung(ablage, einstellung::sprache).ok());
    EXPECT_EQ(leseAlles(datei()), R"({"sprache":"de"})");
    EXPECT_FALSE(std::filesystem::exists(datei().string() + ".tmp"));
}

} // namespace
} // namespace kwx
