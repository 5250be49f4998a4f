/*
 * Exercises a diagnostic log and crash marker that are kept in a settings store, so that they
 * outlive the program run. Each test plays one or more runs against a store in a test folder: it
 * resets the in-memory state, prepares stored settings, starts the diagnosis and compares memory
 * with what was saved. The log, the check mode and the clock sit behind free functions and are
 * shared by the tests, so the fixture resets them before and after each one. A start reads the
 * check mode first and only then starts the diagnosis.
 */
#include "core/diagnose.h"

#include "core/einstellungen.h"
#include "test_ordner.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::festeUhr;
using test::leseAlles;
using test::TestOrdner;

class DiagnoseTest : public ::testing::Test
{
  protected:
    TestOrdner ordner;
    // Must stay below ordner: members are initialized in declaration order, and this one needs the
    // folder's path.
    DateiAblage ablage{ordner.pfad()};

    void SetUp() override { neueSitzung(); }
    // Forgets all in-memory state, as a new run of the program would.
    void neueSitzung()
    {
        setzeDiagnoseZurueck();
        // Pins the time after the reset, which is why lines written by the tests begin with
        // 14:05:09.
        setzeDiagnoseUhr(festeUhr({2026, 3, 3, 14, 5, 9}));
    }
    void TearDown() override { setzeDiagnoseZurueck(); }

    // Decodes the stored log, a JSON array of strings. A missing entry counts as an empty log,
    // while malformed content throws and fails the test.
    std::vector<std::string> gespeichertesLog()
    {
        const auto text = leseEinstellung(ablage, einstellung::diagnoseLog);
        return text ? Json::parse(*text).get<std::vector<std::string>>() : std::vector<std::string>{};
    }
    // A start of the program with the check mode as stored.
    void starte()
    {
        lesePruefmodus(ablage);
        starteDiagnose(ablage);
    }
};

TEST_F(DiagnoseTest, OhnePruefmodusAendertSichNichts)
{
    starte();
    EXPECT_FALSE(pruefmodusAn());
    protokolliere("Plan geöffnet", "x");
    merkeStand("Plan geöffnet");
    EXPECT_TRUE(diagnoseZeilen().empty());
    // Not even an empty settings file may appear while the check mode is off.
    EXPECT_FALSE(std::filesystem::exists(ordner.pfad() / "einstellungen.json"));
}

TEST_F(DiagnoseTest, PruefmodusNurBeiGenauEins)
{
    struct Fall
    {
        std::optional<std::string> wert;
        bool an;
    };
    // The missing value comes last, so the removal has a stored " 1" to take away.
    const Fall faelle[] = {{"1", true}, {"true", false}, {"0", false}, {" 1", false}, {std::nullopt, false}};
    for (const auto& f : faelle) {
        const auto geschrieben = f.wert ? setzeEinstellung(ablage, einstellung::pruefmodus, *f.wert)
                                        : entferneEinstellung(ablage, einstellung::pruefmodus);
        ASSERT_TRUE(geschrieben);
        lesePruefmodus(ablage);
        EXPECT_EQ(pruefmodusAn(), f.an) << f.wert.value_or("<none>");
        // The store is remembered even when the mode turns out to be off.
        EXPECT_EQ(pruefmodusAblage(), &ablage);
    }
}

TEST_F(DiagnoseTest, ZeilenFormat)
{
    // Switches the mode on without a start, so no start line gets in between.
    setzePruefmodusAn(true);
    struct Fall
    {
        std::string meldung;
        std::string detail;
        std::string zeile;
    };
    // The middle dot joins message and detail. An empty detail drops the separator too, leaving no
    // trailing blank.
    const Fall faelle[] = {
        {"Start", "native App", "14:05:09  Start \u00B7 native App"},
        {"Plan geschlossen", "", "14:05:09  Plan geschlossen"},
    };
    for (const auto& f : faelle) {
        protokolliere(f.meldung, f.detail);
        EXPECT_EQ(diagnoseZeilen().back(), f.zeile);
    }
    EXPECT_EQ(uhrzeitText(), "14:05:09");
}

TEST_F(DiagnoseTest, BehaeltDieNeuesten40Zeilen)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    starte();
    for (int i = 1; i <= 45; ++i)
        protokolliere("Zeile " + std::to_string(i));
    ASSERT_EQ(diagnoseZeilen().size(), 40u);
    // The start line plus 45 messages make 46 lines. The limit of 40 drops the oldest six, which
    // are the start line and Zeile 1 to 5.
    EXPECT_EQ(diagnoseZeilen().front(), "14:05:09  Zeile 6");
    EXPECT_EQ(diagnoseZeilen().back(), "14:05:09  Zeile 45");
    EXPECT_EQ(gespeichertesLog(), diagnoseZeilen());

    // The next start continues the stored log.
    beendeDiagnose();
    neueSitzung();
    starte();
    // The 40 stored lines plus the new start line make 41, so the oldest one goes. Without the
    // orderly end above, a line about an unexpected end would be added as well.
    EXPECT_EQ(diagnoseZeilen().size(), 40u);
    EXPECT_EQ(diagnoseZeilen().back(), "14:05:09  Start \u00B7 native App");
}

TEST_F(DiagnoseTest, UnerwartetesEndeDerVorigenSitzung)
{
    for (const bool pruefmodus : {false, true}) {
        neueSitzung();
        ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLog, R"(["09:00:00  Start"])"));
        // A marker still stored at startup is the sign that the previous run never reached
        // beendeDiagnose.
        ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLaeuft, "Plan geöffnet (13:59:58)"));
        if (pruefmodus) {
            ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
        }

        starte();

        EXPECT_TRUE(unerwartetBeendet());
        EXPECT_EQ(letzterStand(), "Plan geöffnet (13:59:58)");
        const std::string endeZeile =
            "14:05:09  UNERWARTETES ENDE der vorigen Sitzung. Letzter Stand: Plan geöffnet (13:59:58)";
        if (pruefmodus) {
            EXPECT_EQ(diagnoseZeilen(), (std::vector<std::string>{"09:00:00  Start", endeZeile,
                                                                  "14:05:09  Start \u00B7 native App"}));
            // This run's own mark.
            EXPECT_EQ(leseEinstellung(ablage, einstellung::diagnoseLaeuft), "Start (14:05:09)");
        } else {
            // With the mode off the crash is still reported and saved, but the run adds no start
            // line and sets no marker of its own.
            EXPECT_EQ(diagnoseZeilen(), (std::vector<std::string>{"09:00:00  Start", endeZeile}));
            EXPECT_FALSE(leseEinstellung(ablage, einstellung::diagnoseLaeuft).has_value());
        }
        EXPECT_EQ(gespeichertesLog(), diagnoseZeilen());
        entferneEinstellung(ablage, einstellung::pruefmodus);
    }
}

TEST_F(DiagnoseTest, NormalesEndeMeldetBeimNaechstenStartNichts)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    starte();
    merkeStand("Plan geöffnet");
    // The state is stored at once with its time appended, so it would survive a crash right after
    // this call.
    EXPECT_EQ(leseEinstellung(ablage, einstellung::diagnoseLaeuft), "Plan geöffnet (14:05:09)");
    beendeDiagnose();
    EXPECT_FALSE(leseEinstellung(ablage, einstellung::diagnoseLaeuft).has_value());

    neueSitzung();
    starte();
    EXPECT_FALSE(unerwartetBeendet());
    EXPECT_FALSE(letzterStand().has_value());
}

TEST_F(DiagnoseTest, KaputtesLogBeginntLeerUndRaeumtMarkeTrotzdemAuf)
{
    // Broken JSON, valid JSON of the wrong type, and an array with one non-string element. The
    // last case shows that a log is dropped whole: keeping "gut" would give two lines instead of
    // one.
    const std::string logs[] = {"{kaputt", R"({"a":1})", R"(["gut", 3])"};
    for (const auto& log : logs) {
        neueSitzung();
        ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLog, log));
        ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLaeuft, "Planliste (10:00:00)"));
        starte();
        EXPECT_TRUE(unerwartetBeendet()) << log;
        // The one line is the report of the unexpected end. The mode is off here, so no start line
        // follows.
        ASSERT_EQ(diagnoseZeilen().size(), 1u) << log;
        EXPECT_FALSE(leseEinstellung(ablage, einstellung::diagnoseLaeuft).has_value());
    }
}

// Reading the settings comes before the check mode is known; what it found is logged once the file
// turns out to hold the check mode, and nothing is logged when it does not.
TEST_F(DiagnoseTest, BefundDerEinstellungsdateiStehtImLogWennSieDenPruefmodusHaelt)
{
    std::string breit = R"({"pruefmodus":"1",)";
    for (int i = 0; i < 6000; ++i)
        breit += "\"k" + std::to_string(i) + "\":{\"a\":[1]},";
    breit += R"("sprache":"fr"})";
    // 65 nested arrays, correctly closed: the text is valid JSON and stands out only by its depth.
    const std::string tief = std::string(65, '[') + std::string(65, ']');
    struct Fall
    {
        std::string datei;
        std::string befund; // empty: nothing logged
    };
    const Fall faelle[] = {
        {breit, "Einstellungen: zu viele Einträge in einem Objekt: nur die eigenen Einstellungen gelesen"},
        {R"({"x":)" + tief + R"(,"pruefmodus":"1"})",
         "Einstellungen: zu tief verschachtelte Einträge übergangen"},
        {R"({"x":)" + tief + "}", ""},
    };
    for (const auto& f : faelle) {
        neueSitzung();
        test::schreibe(ordner.pfad() / "einstellungen.json", f.datei);
        // A new store reads the file just written, as a new run would.
        DateiAblage start{ordner.pfad()};
        lesePruefmodus(start);
        starteDiagnose(start);
        if (f.befund.empty()) {
            EXPECT_TRUE(diagnoseZeilen().empty());
            continue;
        }
        ASSERT_TRUE(pruefmodusAn()) << f.befund;
        ASSERT_EQ(diagnoseZeilen().size(), 2u) << f.befund;
        // The finding precedes the start line because it arose while the settings were read.
        EXPECT_EQ(diagnoseZeilen()[0], "14:05:09  " + f.befund);
        EXPECT_EQ(diagnoseZeilen()[1], "14:05:09  Start \u00B7 native App");
        // Stored with the log, and the settings file is whole again.
        const auto gespeichert = leseAlles(ordner.pfad() / "einstellungen.json");
        ASSERT_TRUE(Json::accept(gespeichert));
        // The raw search matches only if umlauts are stored as plain UTF-8, not as escapes.
        EXPECT_NE(gespeichert.find(f.befund), std::string::npos);
        // Another new store proves that the check mode is on disk, not just in the memory of the
        // first one.
        DateiAblage naechster{ordner.pfad()};
        EXPECT_EQ(leseEinstellung(naechster, einstellung::pruefmodus), "1");
    }
}

TEST_F(DiagnoseTest, LoeschenLeertLogUndAbsturzStand)
{
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::diagnoseLaeuft, "Start (10:00:00)"));
    starte();
    // Makes sure there is a crash state to clear, otherwise the checks below would pass without
    // proving anything.
    ASSERT_TRUE(unerwartetBeendet());
    loescheDiagnose();
    EXPECT_TRUE(diagnoseZeilen().empty());
    EXPECT_FALSE(unerwartetBeendet());
    EXPECT_FALSE(letzterStand().has_value());
    // Clearing removes the stored entry itself; an empty array left behind would fail here.
    EXPECT_FALSE(leseEinstellung(ablage, einstellung::diagnoseLog).has_value());
}

} // namespace
} // namespace kwx
