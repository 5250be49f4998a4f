/*
 * Counts taps that follow each other quickly and switches a diagnostic mode, checking the counter
 * and the switch separately. zaehleVersionsTipp receives the time of each tap, so the tests need
 * no waiting. Counter and mode outlive a single test, which is why the fixture resets them.
 */
#include "shell/hilfe/pruefmodus_schalter.h"

#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "tests/core/test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using namespace std::chrono_literals;
using Zeit = std::chrono::system_clock::time_point;

class PruefmodusSchalterTest : public ::testing::Test
{
  protected:
    void SetUp() override { setzeVersionsTippsZurueck(); }
    void TearDown() override
    {
        setzeVersionsTippsZurueck();
        setzeDiagnoseZurueck();
    }
    // Taps at `start` plus each offset; "1" for a tap that toggles, "0" otherwise.
    static std::string tippe(Zeit start, const std::vector<std::chrono::microseconds>& abstaende)
    {
        // Each offset is relative to the previous tap, not to the start: 0s, 1s, 1s gives taps at
        // 0, 1 and 2 seconds.
        std::string ergebnis;
        Zeit t = start;
        for (auto abstand : abstaende) {
            t += abstand;
            ergebnis += zaehleVersionsTipp(t) ? '1' : '0';
        }
        return ergebnis;
    }
    const Zeit start_ = zeitpunktAusLokal(LokaleZeit{2027, 3, 5, 9, 0, 0});
};

TEST_F(PruefmodusSchalterTest, SiebenSchnelleTippsSchalten)
{
    struct Fall
    {
        const char* name;
        std::vector<std::chrono::microseconds> abstaende;
        std::string erwartet;
    };
    // One microsecond below the two seconds at which a series breaks.
    const std::chrono::microseconds knapp = 1999999us;
    // The pause case taps six times, then the 3s gap makes the next tap number one again, so the
    // thirteenth switches. When the clock runs back, the fourth tap starts over and the ninth is
    // only the sixth of its series.
    const Fall faelle[] = {
        {"sieben schnelle", {0us, 1s, 1s, 1s, 1s, 1s, 1s}, "0000001"},
        {"knapp unter 2 s", {0us, knapp, knapp, knapp, knapp, knapp, knapp}, "0000001"},
        {"genau 2 s beginnt neu", {0us, 1s, 1s, 1s, 1s, 1s, 2s}, "0000000"},
        {"Pause nach sechs, dann sieben",
         {0us, 1s, 1s, 1s, 1s, 1s, 3s, 1s, 1s, 1s, 1s, 1s, 1s},
         "0000000000001"},
        {"nach dem Schalten zählt es neu",
         {0us, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s, 1s},
         "00000010000001"},
        {"Uhr läuft zurück", {0us, 1s, 1s, -1s, 1s, 1s, 1s, 1s, 1s}, "000000000"},
    };
    for (const Fall& f : faelle) {
        // Without this, taps left over from the previous case would count towards the next one.
        setzeVersionsTippsZurueck();
        EXPECT_EQ(tippe(start_, f.abstaende), f.erwartet) << f.name;
    }
}

TEST_F(PruefmodusSchalterTest, DerErsteTippZaehltImmerAlsEins)
{
    // Even a tap right at the clock's epoch starts a series rather than continuing one.
    EXPECT_EQ(tippe(Zeit{}, {0us, 1s, 1s, 1s, 1s, 1s}), "000000");
    // The seventh tap in the series, one second after the sixth at 5s, so the tap at the epoch did
    // count as one.
    EXPECT_TRUE(zaehleVersionsTipp(Zeit{} + 6s));
}

TEST_F(PruefmodusSchalterTest, SchaltenSpeichertUndEntferntDieEinstellung)
{
    test::TestOrdner ordner;
    DateiAblage ablage(ordner.pfad());
    // schaltePruefmodus takes no storage argument; it writes to the one handed over here.
    lesePruefmodus(ablage);
    ASSERT_FALSE(pruefmodusAn());

    EXPECT_TRUE(schaltePruefmodus());
    EXPECT_TRUE(pruefmodusAn());
    EXPECT_EQ(leseEinstellung(ablage, einstellung::pruefmodus), "1");
    EXPECT_EQ(pruefmodusMeldung(true), "Prüfmodus an: Im Export gibt es jetzt „Prüfmappe (Excel)“.");

    EXPECT_FALSE(schaltePruefmodus());
    EXPECT_FALSE(pruefmodusAn());
    // Switching off removes the entry rather than storing another value.
    EXPECT_EQ(leseEinstellung(ablage, einstellung::pruefmodus), std::nullopt);
    EXPECT_EQ(pruefmodusMeldung(false), "Prüfmodus aus.");
}

// No storage is handed over here, so switching must work without a place to write to.
TEST_F(PruefmodusSchalterTest, OhneAblageGiltDerModusNurImSpeicher)
{
    EXPECT_TRUE(schaltePruefmodus());
    EXPECT_TRUE(pruefmodusAn());
}

} // namespace
} // namespace kwx
