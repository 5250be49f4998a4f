/*
 * Checks that a save replaces its target whole or not at all, and that reading keeps to a size
 * limit. The new text goes to a .tmp file beside the target first, so the save tests also list the
 * folder to find leftovers. A global hook can stop a write at a chosen step and has to be cleared
 * afterwards.
 */
#include "core/atomare_datei.h"

#include "test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::dateiNamen;
using test::leseAlles;
using test::TestOrdner;

TEST(SchreibeAtomar, ErsetztGanzUndLaesstKeinTmp)
{
    TestOrdner ordner;
    const auto ziel = ordner.pfad() / "a.json";
    ASSERT_TRUE(schreibeAtomar(ziel, "erster langer Inhalt"));
    ASSERT_TRUE(schreibeAtomar(ziel, "kurz"));
    EXPECT_EQ(leseAlles(ziel), "kurz");
    ASSERT_TRUE(schreibeAtomar(ziel, ""));
    EXPECT_EQ(leseAlles(ziel), "");
    EXPECT_EQ(dateiNamen(ordner.pfad()), (std::set<std::string>{"a.json"}));
}

TEST(SchreibeAtomar, FehlerLaesstZielUnberuehrt)
{
    TestOrdner ordner;
    const auto ziel = ordner.pfad() / "a.json";
    ASSERT_TRUE(schreibeAtomar(ziel, "alt"));
    std::vector<std::string> gesehen;
    // Called during the write with the temporary path: a returned text breaks the write off and
    // becomes its fehler, nullopt lets it go on.
    setzeSchreibHaken([&](SchreibSchritt s, const std::filesystem::path& tmp) -> std::optional<std::string> {
        gesehen.push_back(utf8AusPfad(tmp.filename()));
        // Half of the new text is already in the temporary file when the write breaks off.
        if (s == SchreibSchritt::schreiben) {
            // "neu Text" has 8 bytes, so half of it is "neu ".
            EXPECT_EQ(leseAlles(tmp), "neu ");
            return "abgebrochen";
        }
        return std::nullopt;
    });
    const auto ergebnis = schreibeAtomar(ziel, "neu Text");
    // Cleared at once, since it would also act on later writes and refers to a local variable of
    // this test.
    setzeSchreibHaken({});
    EXPECT_EQ(ergebnis.fehler, "abgebrochen");
    EXPECT_EQ(gesehen, (std::vector<std::string>{"a.json.tmp", "a.json.tmp"}));
    EXPECT_EQ(leseAlles(ziel), "alt");
    EXPECT_EQ(dateiNamen(ordner.pfad()), (std::set<std::string>{"a.json"}));
}

TEST(SchreibeAtomar, MeldetFehlerDesDateisystems)
{
    TestOrdner ordner;
    EXPECT_FALSE(schreibeAtomar(ordner.pfad() / "fehlt" / "a.json", "x").ok());
    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directories(ordner.pfad() / "b.json");
    const auto ergebnis = schreibeAtomar(ordner.pfad() / "b.json", "x");
    EXPECT_FALSE(ergebnis.ok());
    EXPECT_FALSE(ergebnis.fehler.empty());
    EXPECT_EQ(dateiNamen(ordner.pfad()), (std::set<std::string>{"b.json"}));
}

TEST(LeseDateiText, GrenzeUndFehlendeDatei)
{
    TestOrdner ordner;
    const auto datei = ordner.pfad() / "a.txt";
    ASSERT_TRUE(schreibeAtomar(datei, "12345"));
    // The limit itself is allowed: 5 bytes pass with 5 and fail with 4.
    EXPECT_EQ(leseDateiText(datei, 5), "12345");
    std::string fehler;
    EXPECT_FALSE(leseDateiText(datei, 4, &fehler).has_value());
    EXPECT_NE(fehler.find("zu groß"), std::string::npos);
    EXPECT_FALSE(leseDateiText(ordner.pfad() / "fehlt.txt", 100).has_value());
}

} // namespace
} // namespace kwx
