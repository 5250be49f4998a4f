#include "core/sprach_zustand.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kwx {
namespace {

class SprachZustandTest : public testing::Test
{
  protected:
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }
    std::vector<std::pair<std::string, std::string>> gespeichert;
    SprachZustand::SpeichereEinstellung speichere = [this](std::string_view k, const std::string& w) {
        gespeichert.emplace_back(std::string(k), w);
    };
};

TEST_F(SprachZustandTest, SetztBeimBauenUndBeimWechsel)
{
    SprachZustand zustand(nullptr, Sprache::fr, speichere);
    EXPECT_EQ(aktuelleSprache(), Sprache::fr);
    int gemeldet = 0;
    Sprache beimMelden = Sprache::de;
    zustand.fuegeZuhoererHinzu([&] {
        ++gemeldet;
        beimMelden = aktuelleSprache();
    });

    zustand.setzeSprache(Sprache::fr);
    EXPECT_EQ(gemeldet, 0);
    EXPECT_TRUE(gespeichert.empty());

    zustand.setzeSprache(Sprache::ptBR);
    EXPECT_EQ(gemeldet, 1);
    EXPECT_EQ(beimMelden, Sprache::ptBR);
    EXPECT_EQ(zustand.sprache(), Sprache::ptBR);
    ASSERT_EQ(gespeichert.size(), 1u);
    EXPECT_EQ(gespeichert[0], (std::pair<std::string, std::string>{"sprache", "pt_BR"}));
}

TEST_F(SprachZustandTest, ZuhoererEntfernenAuchWaehrendDerMeldung)
{
    SprachZustand zustand(nullptr, Sprache::de, speichere);
    int a = 0, b = 0;
    int nummerB = -1;
    zustand.fuegeZuhoererHinzu([&] {
        ++a;
        zustand.entferneZuhoerer(nummerB);
    });
    nummerB = zustand.fuegeZuhoererHinzu([&] { ++b; });
    zustand.setzeSprache(Sprache::en);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(SprachZustandTest, SchreibfehlerGehtAnDenAufrufer)
{
    SprachZustand zustand(nullptr, Sprache::de,
                          [](std::string_view, const std::string&) { throw std::runtime_error("voll"); });
    EXPECT_THROW(zustand.setzeSprache(Sprache::en), std::runtime_error);
    EXPECT_EQ(aktuelleSprache(), Sprache::en);
}

} // namespace
} // namespace kwx
