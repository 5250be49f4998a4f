/*
 * Checks the five payment shares first through the plain functions, then through the opened sheet:
 * fields are filled, the sheet is applied and the stored JSON array is compared. The fields show
 * percentages while the document holds fractions, so 55 in a field is stored as 0.55.
 */
#include "input/zahlungseingang_dialog.h"

#include "blatt_test_hilfen.h"
#include "input/unternehmen_seite.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using Felder = std::array<std::string, anteileZahlungseingang>;

TEST(Zahlungseingang, HinweisNenntDieSumme)
{
    struct Fall
    {
        Felder felder;
        std::optional<std::string> hinweis;
    };
    // Empty and unreadable fields add nothing and a percent sign is accepted: "50 %", "50" and "x"
    // sum to 100, so there is no message.
    const Fall faelle[] = {
        {{"60", "30", "10", "0", "0"}, std::nullopt},
        {{"99,99", "", "", "", ""}, "Die Anteile ergeben 99,99 % statt 100 %."},
        {{"99,999", "0", "0", "0", "0"}, std::nullopt}, // within 0.001 of 100
        {{"50 %", "50", "x", "", ""}, std::nullopt},
        {{"0", "0", "0", "0", "0"}, "Die Anteile ergeben 0 % statt 100 %."},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(verteilungsHinweis(f.felder), f.hinweis) << f.felder[0];
    EXPECT_EQ(verteilungAusFeldern({"60", "30", "10", "0", "0"}), (std::vector<double>{0.6, 0.3, 0.1, 0, 0}));
}

class ZahlungseingangTest : public test::BlattTest<UnternehmenSeite>
{
};

TEST_F(ZahlungseingangTest, SiebenAnteileWerdenZuFuenf)
{
    // The seven shares sum to 1, but the five that have a field sum to 0.95.
    aendere([](Json& d) { d["forderungsverteilung"] = Json::array({0.5, 0.2, 0.1, 0.1, 0.05, 0.03, 0.02}); });
    zeige();
    tippe("umsatzverteilung");
    EXPECT_EQ(feld("anteil_4")->text(), "5");
    EXPECT_EQ(blattHinweis(), "Die Anteile ergeben 95 % statt 100 %.");
    // Raising 50 to 55 closes the gap, and applying drops the two shares without a field.
    schreibe("anteil_0", "55");
    uebernimm();
    EXPECT_EQ(dokument()["forderungsverteilung"], Json::array({0.55, 0.2, 0.1, 0.1, 0.05}));
    EXPECT_TRUE(u.speicher.kannRueckgaengig(id));
}

TEST_F(ZahlungseingangTest, LeereVerteilungZeigtNullen)
{
    aendere([](Json& d) { d.erase("forderungsverteilung"); });
    zeige();
    tippe("umsatzverteilung");
    for (const char* k : {"anteil_0", "anteil_1", "anteil_2", "anteil_3", "anteil_4"})
        EXPECT_EQ(feld(k)->text(), "0");
    EXPECT_EQ(blattHinweis(), "Die Anteile ergeben 0 % statt 100 %.");
    schreibe("anteil_0", "60");
    schreibe("anteil_1", "30");
    schreibe("anteil_2", "10");
    uebernimm();
    // Untouched fields are written as 0.0, so the array keeps five entries.
    EXPECT_EQ(dokument()["forderungsverteilung"], Json::array({0.6, 0.3, 0.1, 0.0, 0.0}));
}

} // namespace
} // namespace kwx
