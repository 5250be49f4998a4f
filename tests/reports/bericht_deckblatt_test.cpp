/*
 * Pins down the report's cover page, from single phrases up to the rendered PDF. The first tests
 * call text and size functions directly. The middle ones check the bridge from opening to closing
 * balance against the plan engine and against figures worked out by hand. The last one builds
 * whole reports and reads the page text back. The expected strings are German, in euros and with
 * cents, so the fixture has to set these shared settings before a test body runs.
 */
#include "reports/bericht_deckblatt.h"

#include "calc/kontostand.h"
#include "core/sprache.h"
#include "core/waehrung.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwx {
namespace {

using test::enthaelt;

class DeckblattTest : public testing::Test
{
  protected:
    // The three settings live outside the fixture, so they are set again before each test;
    // whatever an earlier test left behind cannot change the expected texts.
    void SetUp() override
    {
        setzeAktuelleSprache(Sprache::de);
        setzeAktuelleWaehrung(Waehrung::eur);
        setzeBerichtMitCent(true);
    }
};

TEST_F(DeckblattTest, UrteilUeberDenKontostand)
{
    // The month is a zero-based index counted from January of the given year: 14 is 12 + 2, hence
    // March of the following year. One cent below zero is already enough for the warning.
    EXPECT_EQ(kontostandUrteilText(-0.01, 14, 2026),
              "Achtung: Der Kontostand wird negativ. Tiefster Stand: \u22120,01\u00a0€ (März 2027).");
    // Exactly zero still counts as positive, so the warning needs a balance strictly below zero.
    // Index 3 is April of the start year.
    EXPECT_EQ(kontostandUrteilText(0, 3, 2026),
              "Der Kontostand bleibt in allen Monaten positiv. Tiefster Stand: 0,00\u00a0€ (April 2026).");
    // The golden plans' lowest balances, worked out by hand beside the engine's tests: April's
    // surplus of the sole proprietor, the founder's overdraft at the plan's end.
    EXPECT_EQ(
        kontostandUrteil(*test::goldenPlan("einzelunternehmen")),
        "Der Kontostand bleibt in allen Monaten positiv. Tiefster Stand: 7.980,00\u00a0€ (April 2026).");
    // The plan overload finds the lowest month itself; here the low point is the last month of
    // 2028, so the search has to include the plan's final month.
    EXPECT_EQ(
        kontostandUrteil(*test::goldenPlan("gruender")),
        "Achtung: Der Kontostand wird negativ. Tiefster Stand: \u221215.152,20\u00a0€ (Dezember 2028).");
}

TEST_F(DeckblattTest, TitelGroesse)
{
    // Either flag alone drops the size from 34 to 26, and both together do not shrink it further.
    EXPECT_EQ(deckblattTitelGroesse(false, false), 34);
    EXPECT_EQ(deckblattTitelGroesse(false, true), 26);
    EXPECT_EQ(deckblattTitelGroesse(true, false), 26);
    EXPECT_EQ(deckblattTitelGroesse(true, true), 26);
}

TEST_F(DeckblattTest, Unternehmensdaten)
{
    // One plan setup with the four values expected for it, in display order. The cases below are
    // filled by position, so the order of these members matters.
    struct Fall
    {
        bool kapital, ust, ist, quartal, gewst;
        // A factor, shown as a percentage: 4.1 becomes "410 %".
        double hebesatz;
        std::vector<std::string> werte;
    };
    // The cases also cover flags that must be ignored. The last one sets ist and quartal while ust
    // is false, and the VAT text is still just "nicht pflichtig"; likewise its rate of 4 is not
    // shown because gewst is false. In the second case quartal is false and the part about the
    // Voranmeldung disappears.
    const Fall faelle[] = {
        {true,
         true,
         true,
         true,
         true,
         4.1,
         {"Kapitalgesellschaft", "pflichtig, Ist-Versteuerung, Voranmeldung vierteljährlich",
          "Hebesatz 410 %", "0,00\u00a0€"}},
        {false,
         true,
         false,
         false,
         true,
         3.85,
         {"Einzelunternehmen / Personengesellschaft", "pflichtig, Soll-Versteuerung", "Hebesatz 385 %",
          "0,00\u00a0€"}},
        {false,
         false,
         true,
         true,
         false,
         4,
         {"Einzelunternehmen / Personengesellschaft", "nicht pflichtig", "nicht pflichtig", "0,00\u00a0€"}},
    };
    for (const Fall& f : faelle) {
        PlanModell m;
        m.kapitalgesellschaft = f.kapital;
        m.ustPflicht = f.ust;
        m.istVersteuerung = f.ist;
        m.ustQuartal = f.quartal;
        m.gewstPflicht = f.gewst;
        m.gewstHebesatz = f.hebesatz;
        const auto daten = unternehmensDaten(m);
        // An assertion that stops the test, because the indexing below relies on exactly four
        // entries.
        ASSERT_EQ(daten.size(), 4u);
        EXPECT_EQ(daten[0].first, "Rechtsform");
        EXPECT_EQ(daten[3].first, "Eigenmittel");
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(daten[i].second, f.werte[i]);
    }
    // Own funds are the sum of the payments, whatever their dates: 1000 + 234.5 gives "1.234,50
    // €". The plans in the loop have no payments and therefore show zero.
    PlanModell m;
    m.eigenmittel = GeteilteListe<Zahlung>(std::vector<Zahlung>{{{2026, 1, 1}, 1000}, {{2026, 5, 1}, 234.5}});
    EXPECT_EQ(unternehmensDaten(m)[3].second, "1.234,50\u00a0€");
}

// The bridge must add up in each column: opening balance plus the rows between gives the closing
// balance, and that closing balance must be the one the plan itself reports.
TEST_F(DeckblattTest, UeberleitungGehtInJederSpalteAuf)
{
    // Both legal forms are represented, with short plans and a long one, so that the rows
    // depending on the legal form are exercised as well.
    const std::vector<PlanPtr> plaene{test::musterPlan(),
                                      test::goldenPlan("einzelunternehmen"),
                                      test::goldenPlan("kapitalgesellschaft"),
                                      test::goldenPlan("gruender"),
                                      test::planAus(test::vollerPlan()),
                                      test::planAus(test::vollerPlan(4, false))};
    for (const PlanPtr& plan : plaene) {
        const auto spalten = jahresSpalten(*plan);
        const auto zeilen = kontostandUeberleitung(*plan, spalten);
        // Guards front() and back(), and demands more than the two balance rows.
        ASSERT_GE(zeilen.size(), 7u);
        EXPECT_EQ(zeilen.front().bezeichnung, "Kontostand zu Beginn");
        EXPECT_EQ(zeilen.back().bezeichnung, "Kontostand am Ende");
        for (std::size_t i = 0; i < spalten.size(); ++i) {
            double summe = 0;
            // The bound z + 1 leaves out the last row, which is the result being checked; the
            // opening balance in row 0 is part of the sum.
            for (std::size_t z = 0; z + 1 < zeilen.size(); ++z)
                summe += (*zeilen[z].werte)[i];
            // bisMonat is exclusive: a column for months 0 to 12 ends with month index 11, hence
            // the - 1.
            const double ende = kontostandMonatsende(*plan, spalten[i].bisMonat - 1);
            EXPECT_NEAR(summe, ende, 1e-6) << plan->planName() << " " << spalten[i].bezeichnung;
            // Compared with the plan and not with the sum, so an error in the rows cannot be
            // hidden by a closing row that was merely added up from them. The sum above gets a
            // wider tolerance for accumulated rounding.
            EXPECT_NEAR((*zeilen.back().werte)[i], ende, 1e-9);
        }
        const bool kapital = plan->modell().kapitalgesellschaft;
        auto hat = [&](const char* bezeichnung) {
            return std::any_of(zeilen.begin(), zeilen.end(),
                               [&](const TabellenZeile& z) { return z.bezeichnung == bezeichnung; });
        };
        EXPECT_EQ(hat("Privatentnahmen und Einkommensteuer"), !kapital) << plan->planName();
        // Looks for the label belonging to the other legal form. Labels are compared whole, so
        // "Fördermittel" does not match the longer one that contains it. The fitting label is not
        // demanded here, since a plan may have no grants.
        EXPECT_FALSE(hat(kapital ? "Gründungszuschuss und Fördermittel" : "Fördermittel"))
            << plan->planName();
    }
    // Neither grant nor funding: no grant row.
    Json ohne = test::vollerPlan(3, false);
    ohne["gruenderzuschuss"] = Json::array();
    ohne["foerdermittel"] = Json::array();
    const PlanPtr plan = test::planAus(ohne);
    // The plan is no corporation, so the longer label is the one its grant row would carry.
    for (const TabellenZeile& z : kontostandUeberleitung(*plan, jahresSpalten(*plan)))
        EXPECT_NE(z.bezeichnung, "Gründungszuschuss und Fördermittel");
}

// Each bridge row against its own figure, worked out by hand for two of the engine's golden plans
// (their derivations stand beside the engine's tests), and row 9 as what is left of the change.
TEST_F(DeckblattTest, UeberleitungZeigtJedeZeileMitIhremBetrag)
{
    struct Zeile
    {
        const char* bezeichnung;
        // Amounts for the three plan years in order, signed by their effect on the balance: an
        // investment is negative, own funds are positive.
        double jahr[3];
    };
    struct Fall
    {
        const char* plan;
        std::vector<Zeile> zeilen;
    };
    // Each column can be checked by adding downwards. Sole proprietor, 2026: 0 + 36,712 + 1,800 -
    // 12,000 + 20,000 + 0 - 11,610 - 2,240 = 32,662, which is the opening balance of 2027. The
    // 1,800 are nine months at 200, April to December.
    const Fall faelle[] = {
        // Sole proprietor from April 2026: profit 38,700 - 1,988 trade tax; a 12,000 saw written off
        // at 200 a month; own funds 20,000; income tax paid 11,610 / 15,480. Left over in 2026:
        // December's half of the revenue outstanding (-5,000), December's wood paid in January
        // (+2,000), VAT received 16,150 + 950 less 7,030 input tax and 9,310 paid (+760).
        {"einzelunternehmen",
         {{"Kontostand zu Beginn", {0, 32662, 67388}},
          {"Gewinn nach Steuern", {36712, 47806, 47806}},
          {"Abschreibungen (nicht zahlungswirksam)", {1800, 2400, 2400}},
          {"Investitionen", {-12000, 0, 0}},
          {"Eigenmittel", {20000, 0, 0}},
          {"Darlehen (Auszahlung abzüglich Tilgung)", {0, 0, 0}},
          {"Privatentnahmen und Einkommensteuer", {-11610, -15480, -15480}},
          {"Übrige Unterschiede (Zahlungsziele, USt u. a.)", {-2240, 0, 0}},
          {"Kontostand am Ende", {32662, 67388, 102114}}}},
        // Corporation from January 2026: loan 36,000 paid out, 11,000 / 12,000 / 12,000 repaid;
        // funding 6,000; server 24,000 at 500 a month; own funds 25,000. Left over: December's
        // licences outstanding (-20,000) and VAT 41,800 - 11,400 - 24,510 (+5,890) in 2026; in 2027
        // the assessed 10,550 of corporation tax and surcharge against 31,148.3475 paid.
        {"kapitalgesellschaft",
         {{"Kontostand zu Beginn", {0, 161640.01625, 293765.46875}},
          {"Gewinn nach Steuern", {137750.01625, 158723.8, 138630.7125}},
          {"Abschreibungen (nicht zahlungswirksam)", {6000, 6000, 6000}},
          {"Investitionen", {-24000, 0, 0}},
          {"Eigenmittel", {25000, 0, 0}},
          {"Fördermittel", {6000, 0, 0}},
          {"Darlehen (Auszahlung abzüglich Tilgung)", {25000, -12000, -12000}},
          {"Übrige Unterschiede (Zahlungsziele, USt u. a.)", {-14110, -20598.3475, 0}},
          {"Kontostand am Ende", {161640.01625, 293765.46875, 426396.18125}}}},
    };
    for (const Fall& f : faelle) {
        const PlanPtr plan = test::goldenPlan(f.plan);
        const auto zeilen = kontostandUeberleitung(*plan, jahresSpalten(*plan));
        // The row count and order are part of the check. The loan row stays although it is zero
        // throughout for the sole proprietor, whereas that plan has no funding row.
        ASSERT_EQ(zeilen.size(), f.zeilen.size()) << f.plan;
        for (std::size_t z = 0; z < zeilen.size(); ++z) {
            EXPECT_EQ(zeilen[z].bezeichnung, f.zeilen[z].bezeichnung) << f.plan;
            // werte is optional, so its presence and its length are asserted before the loop
            // dereferences and indexes it.
            ASSERT_TRUE(zeilen[z].werte.has_value()) << f.plan << " " << zeilen[z].bezeichnung;
            ASSERT_EQ(zeilen[z].werte->size(), 3u);
            for (std::size_t j = 0; j < 3; ++j)
                EXPECT_NEAR((*zeilen[z].werte)[j], f.zeilen[z].jahr[j], 1e-6)
                    << f.plan << " " << zeilen[z].bezeichnung << " Jahr " << j;
        }
        EXPECT_EQ(zeilen.front().art, ZeilenArt::summe);
        EXPECT_EQ(zeilen.back().art, ZeilenArt::ergebnis);
    }
}

TEST_F(DeckblattTest, KompakteGuvOhneKoerperschaftsteuerFuerEinzelunternehmen)
{
    // Runs the same full plan in both legal forms, so a difference in the rows comes from the
    // legal form alone.
    for (bool kapital : {false, true}) {
        const PlanPtr plan = test::planAus(test::vollerPlan(3, kapital));
        const auto zeilen = kompaktGuvZeilen(*plan, jahresSpalten(*plan));
        const auto hat = [&](const char* b) {
            return std::any_of(zeilen.begin(), zeilen.end(),
                               [&](const TabellenZeile& z) { return z.bezeichnung == b; });
        };
        EXPECT_EQ(hat("Körperschaftsteuer"), kapital);
        EXPECT_EQ(hat("Solidaritätszuschlag"), kapital);
        // Trade tax concerns both forms, so its row must survive when the corporation tax rows are
        // dropped.
        EXPECT_TRUE(hat("Gewerbesteuer"));
        EXPECT_TRUE(hat("Gewinn nach Steuern"));
    }
}

TEST_F(DeckblattTest, KompaktesDeckblattVierzehnJahrePasstAufEineSeite)
{
    BerichtOptionen o;
    // Sets both flags: the page is requested and its compact form chosen.
    o.deckblatt = o.deckblattKompakt = true;
    const PlanPtr plan = test::planAus(test::vollerPlan());
    const auto seiten = test::seitenTexte(erstelleBericht(plan, o, ladeBerichtRessourcen()));
    ASSERT_EQ(seiten.size(), 1u);
    const std::string& s = seiten[0];
    for (const char* teil :
         {"Finanzplan", "GuV – kompakt", "Liquidität – kompakt", "Kontostand am Ende", "2039",
          "Der Kontostand bleibt", "Hinweis zu steuerlichen Angaben", "Erstellt am"})
        EXPECT_TRUE(enthaelt(s, teil)) << teil;
    // Positions in the extracted text stand for the order on the page: the bridge's last row has
    // to come before the notes.
    EXPECT_LT(s.find("Kontostand am Ende"), s.find("Planrechnung auf Grundlage")) << "Hinweise am Fuß";

    // The options object is reused, so deckblatt stays on and the switch only changes the form.
    // The full version carries its own title and must fit on one page too.
    o.deckblattKompakt = false;
    o.titel = "Finanzplan für die fachkundige Stelle";
    const auto voll = test::seitenTexte(erstelleBericht(plan, o, ladeBerichtRessourcen()));
    ASSERT_EQ(voll.size(), 1u);
    EXPECT_TRUE(enthaelt(voll[0], "Finanzplan für die fachkundige Stelle"));
    EXPECT_TRUE(enthaelt(voll[0], "Eckdaten"));
    EXPECT_TRUE(enthaelt(voll[0], "Kontostand Jahresende"));
    // The first of the 14 calendar years starts in March, so the period ends in December of 2026 +
    // 13.
    EXPECT_TRUE(enthaelt(voll[0], "Planungszeitraum: März 2026 bis Dezember 2039"));
}

} // namespace
} // namespace kwx
