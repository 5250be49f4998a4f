/*
 * Checks the lookup of translated texts: German source texts are the keys, and two JSON assets
 * supply the other languages. Each test loads its own assets through a callback, sets the current
 * language and compares the result. A text without a usable translation comes back in German, and
 * placeholders are filled in either case. The loaded table and the language are global, so the
 * fixture resets both.
 */
#include "core/uebersetzung.h"

#include "core/sprache.h"

#include <gtest/gtest.h>

#include <map>

namespace kwx {
namespace {

class Uebersetzung : public testing::Test
{
  protected:
    void lade(std::map<std::string, std::string> assets)
    {
        // The map is copied into the callback, and a name missing from it is reported as an absent
        // asset.
        ladeUebersetzungen([assets](std::string_view name) -> std::optional<std::string> {
            const auto it = assets.find(std::string(name));
            if (it == assets.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override
    {
        setzeAktuelleSprache(Sprache::de);
        // Loads once more with no assets, so later tests don't depend on the texts of this one.
        lade({});
    }
};

const std::string excel = "assets/uebersetzungen_excel.json";
const std::string app = "assets/uebersetzungen_app.json";

TEST_F(Uebersetzung, NachSpracheMitRueckfallAufDeutsch)
{
    // A list starts with English, so a language's entry is its index minus 1. The third entry is
    // Italian and empty, which counts as not translated; Brazilian Portuguese has index 10 and
    // takes the tenth entry.
    lade({{app, R"({
        "Kopie": ["Copy", "Copie", "", "Copia", "Cópia", "Kopya", "Kopia", "Salinan", "Копія", "Cópia BR"],
        "Kurz": ["Short", "Court", "Corto", "Corto", "Curto"]
    })"}});
    struct Fall
    {
        Sprache sprache;
        const char* text;
        const char* erwartet;
    };
    // The short list ends with Portuguese. Ukrainian would need the ninth entry, so it falls back
    // to German instead of reading past the end.
    const Fall faelle[] = {
        {Sprache::de, "Kopie", "Kopie"},         {Sprache::en, "Kopie", "Copy"},
        {Sprache::it, "Kopie", "Kopie"},         {Sprache::ptBR, "Kopie", "Cópia BR"},
        {Sprache::uk, "Kurz", "Kurz"},           {Sprache::pt, "Kurz", "Curto"},
        {Sprache::en, "Unbekannt", "Unbekannt"},
    };
    for (const auto& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_EQ(uebersetze(f.text), f.erwartet) << sprachCode(f.sprache) << " " << f.text;
    }
    EXPECT_TRUE(istUebersetzbar("Kurz"));
    EXPECT_FALSE(istUebersetzbar("Unbekannt"));
    ASSERT_NE(uebersetzungenVon("Kurz"), nullptr);
    EXPECT_EQ(uebersetzungenVon("Kurz")->size(), 5u);
    EXPECT_EQ(uebersetzungenVon("Unbekannt"), nullptr);
}

TEST_F(Uebersetzung, PlatzhalterNummeriertUndBenannt)
{
    lade({{app, R"({"{0} Jahre": ["{0} years"], "{name} von {anzahl}": ["{name} of {anzahl}"]})"}});
    // A number may occur more than once in the text, and a text without a translation has its
    // placeholders filled too.
    EXPECT_EQ(uebersetze("{0} Jahre", std::vector<std::string>{"5"}), "5 Jahre");
    EXPECT_EQ(uebersetze("{0} bis {1}, noch einmal {0}", std::vector<std::string>{"1", "2"}),
              "1 bis 2, noch einmal 1");
    EXPECT_EQ(uebersetze("Unbekannt {0}", std::vector<std::string>{"7"}), "Unbekannt 7");
    using Benannt = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(uebersetze("{name} von {anzahl}", Benannt{{"name", "Plan"}, {"anzahl", "3"}}), "Plan von 3");
    // The same calls with plain braces must pick the right overload, for pairs, literals, a mix of
    // string and literal, and integers.
    EXPECT_EQ(uebersetze("{name} von {anzahl}", {{"name", "Plan"}, {"anzahl", "3"}}), "Plan von 3");
    EXPECT_EQ(uebersetze("{0} Jahre", {"5"}), "5 Jahre");
    const std::string eins = "1";
    EXPECT_EQ(uebersetze("{0} bis {1}", {eins, "2"}), "1 bis 2");
    EXPECT_EQ(uebersetze("{0} bis {1}", {-3, 0}), "-3 bis 0");
    // A value that holds a placeholder is not filled again by the same name.
    EXPECT_EQ(uebersetze("{a}", Benannt{{"a", "{a}"}}), "{a}");
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(uebersetze("{0} Jahre", std::vector<std::string>{"5"}), "5 years");
    EXPECT_EQ(uebersetze("{name} von {anzahl}", Benannt{{"name", "Plan"}, {"anzahl", "3"}}), "Plan of 3");
}

TEST_F(Uebersetzung, AppAssetGewinntUndDefekteAssetsBleibenTeilweise)
{
    // Both assets hold the same key with different texts, and the one from the app asset must win.
    // A key found only in the workbook asset still counts.
    lade({{excel, R"({"Blatt": ["Sheet"], "Beide": ["from workbook"]})"},
          {app, R"({"Beide": ["from app"]})"}});
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(uebersetze("Beide"), "from app");
    EXPECT_EQ(uebersetze("Blatt"), "Sheet");

    // Entries before the first bad value stay, the rest of that asset is dropped.
    lade({{excel, R"({"Eins": ["One"], "Kaputt": "kein Array", "Zwei": ["Two"]})"},
          {app, R"({"Drei": ["Three", 4], "Vier": ["Four"]})"}});
    EXPECT_EQ(uebersetze("Eins"), "One");
    EXPECT_EQ(uebersetze("Zwei"), "Zwei");
    EXPECT_EQ(uebersetze("Drei"), "Drei");
    EXPECT_EQ(uebersetze("Vier"), "Vier");

    // Not JSON, no object, ill-formed UTF-8: nothing of that asset counts, the other one still does.
    const std::string vorher = R"({"Vorher": ["Before"], )";
    // Each text holds a sound entry before the fault, and unlike above it must not survive. In the
    // last one the byte C3 opens a two-byte character that 28 can't continue.
    for (const std::string& kaputt : {vorher + R"("a": [)", std::string(R"([{"Vorher": ["Before"]}])"),
                                      vorher + "\"Schlecht\": [\"\xC3\x28\"]}"}) {
        lade({{excel, kaputt}, {app, R"({"Gut": ["Good"]})"}});
        EXPECT_EQ(uebersetze("Vorher"), "Vorher") << kaputt;
        EXPECT_EQ(uebersetze("Gut"), "Good");
    }
    // A missing asset leaves the other one.
    lade({{excel, R"({"Gut": ["Good"]})"}});
    EXPECT_EQ(uebersetze("Gut"), "Good");
}

TEST_F(Uebersetzung, LaedtDieAusgeliefertenAssets)
{
    // Reads the real asset folder, whose path is set at build time, so a renamed key or a broken
    // file shows up here.
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(uebersetze("Umsatz"), "Revenue");
    EXPECT_TRUE(istUebersetzbar("Kunden zahlen {0} Monate später"));
}

} // namespace
} // namespace kwx
