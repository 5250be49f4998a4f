/*
 * Checks the object that switches the current language, stores the choice in the settings and
 * tells its listeners. The order matters: the language is switched before listeners run, and a
 * failed write is returned to the caller without undoing the switch.
 */
#include "core/sprach_zustand.h"

#include "core/datei_ablage.h"
#include "core/einstellungen.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

class SprachZustandTest : public testing::Test
{
  protected:
    void TearDown() override
    {
        // The write hook and the current language are global, so they would leak into the next
        // test.
        setzeSchreibHaken({});
        setzeAktuelleSprache(Sprache::de);
    }
    // Must be declared before the storage, which takes its path from this folder.
    test::TestOrdner ordner;
    DateiAblage ablage{ordner.pfad() / "KWX"};
};

TEST_F(SprachZustandTest, SetztBeimBauenUndBeimWechsel)
{
    SprachZustand zustand(ablage, Sprache::fr);
    EXPECT_EQ(aktuelleSprache(), Sprache::fr);
    EXPECT_EQ(&zustand.ablage(), &ablage);
    int gemeldet = 0;
    Sprache beimMelden = Sprache::de;
    zustand.fuegeZuhoererHinzu([&] {
        ++gemeldet;
        // Reads the global language inside the callback, which proves that the switch comes before
        // the message.
        beimMelden = aktuelleSprache();
    });

    // The current language writes nothing and notifies nobody.
    EXPECT_TRUE(zustand.setzeSprache(Sprache::fr));
    EXPECT_EQ(gemeldet, 0);
    EXPECT_FALSE(std::filesystem::exists(ordner.pfad() / "KWX" / "einstellungen.json"));

    EXPECT_TRUE(zustand.setzeSprache(Sprache::ptBR));
    EXPECT_EQ(gemeldet, 1);
    EXPECT_EQ(beimMelden, Sprache::ptBR);
    EXPECT_EQ(zustand.sprache(), Sprache::ptBR);
    EXPECT_EQ(leseEinstellung(ablage, einstellung::sprache), "pt_BR");
    // Read back at the next start, the stored code selects Portuguese.
    EXPECT_EQ(startSprache(leseEinstellung(ablage, einstellung::sprache), "de"), Sprache::pt);
}

TEST_F(SprachZustandTest, ZuhoererEntfernenAuchWaehrendDerMeldung)
{
    SprachZustand zustand(ablage, Sprache::de);
    int a = 0, b = 0, c = 0;
    // Filled only after the first listener is registered; the callback captures it by reference
    // and so sees the later value.
    int nummerB = -1;
    zustand.fuegeZuhoererHinzu([&] {
        ++a;
        zustand.entferneZuhoerer(nummerB);
    });
    nummerB = zustand.fuegeZuhoererHinzu([&] { ++b; });
    const int nummerC = zustand.fuegeZuhoererHinzu([&] { ++c; });
    zustand.entferneZuhoerer(nummerC);
    // The first listener removes the second while the round is running, and the removed one must
    // no longer be called in that same round.
    EXPECT_TRUE(zustand.setzeSprache(Sprache::en));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
}

TEST_F(SprachZustandTest, SchreibfehlerGehtAnDenAufrufer)
{
    SprachZustand zustand(ablage, Sprache::de);
    // A text returned from the hook makes the write step fail with that message.
    setzeSchreibHaken([](SchreibSchritt, const std::filesystem::path&) -> std::optional<std::string> {
        return "Datenträger voll";
    });
    int gemeldet = 0;
    zustand.fuegeZuhoererHinzu([&] { ++gemeldet; });
    const auto ergebnis = zustand.setzeSprache(Sprache::en);
    EXPECT_FALSE(ergebnis.ok());
    // The UI has switched already; only the stored setting is missing.
    EXPECT_EQ(aktuelleSprache(), Sprache::en);
    EXPECT_EQ(gemeldet, 1);
}

} // namespace
} // namespace kwx
