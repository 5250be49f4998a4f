/*
 * Checks the start-up grant twice: as a pure function that turns a start date and amounts into a
 * list of payments, and through the dialog that writes this list into the plan. The dialog tests
 * edit the sample plan first, then open the dialog, fill in its fields and read the stored
 * document back. Both halves share one text form for payments, so dates and amounts can be
 * compared in one go.
 */
#include "input/gruendungszuschuss_rechner.h"

#include "core/datum.h"
#include "core/plan_speicher.h"
#include "finanz_test_hilfen.h"
#include "shell/schalter_zeile.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The payments as "YYYY-MM:amount" texts, in order.
std::vector<std::string> kurz(const Json& zahlungen)
{
    // Cuts the date to year and month and the amount to whole euros, so a difference in the day or
    // in the cents does not show in these texts.
    std::vector<std::string> t;
    for (const Json& z : zahlungen)
        t.push_back(z["datum"].get<std::string>().substr(0, 7) + ":" +
                    std::to_string(static_cast<int>(z["betrag"].get<double>())));
    return t;
}

TEST(GruendungszuschussZahlungen, SechsMonatePlusNeunMonate)
{
    // With a benefit of 1200 and no notice amount, the first six months pay 1200 + 300 = 1500. The
    // extension adds nine months of 300, which makes 15 entries.
    const Json z = gruendungszuschussZahlungen(Datum{2027, 11, 1}, 1200, std::nullopt, true);
    ASSERT_EQ(z.size(), 15u);
    const std::vector<std::string> t = kurz(z);
    EXPECT_EQ(t.front(), "2027-11:1500");
    EXPECT_EQ(t[2], "2028-01:1500"); // the year carries
    EXPECT_EQ(t[5], "2028-04:1500");
    EXPECT_EQ(t[6], "2028-05:300");
    EXPECT_EQ(t.back(), "2029-01:300");
    // The notice amount 1400 takes the place of 1200 + 300, and without the extension the list
    // ends after six entries. Comparing the whole Json also covers the day in the date.
    EXPECT_EQ(gruendungszuschussZahlungen(Datum{2027, 4, 1}, 1200, 1400.0, false),
              Json::parse(R"([{"datum":"2027-04-01","betrag":1400.0},{"datum":"2027-05-01","betrag":1400.0},
                              {"datum":"2027-06-01","betrag":1400.0},{"datum":"2027-07-01","betrag":1400.0},
                              {"datum":"2027-08-01","betrag":1400.0},{"datum":"2027-09-01","betrag":1400.0}])"));
    // A negative benefit with a notice amount: the notice counts.
    EXPECT_EQ(gruendungszuschussZahlungen(Datum{2027, 4, 1}, -5, 900.0, false)[0]["betrag"], 900.0);
}

class GruendungszuschussTest : public test::FinanzTest
{
  protected:
    // The page has to be shown before its row can be tapped. Edits to the plan come before this
    // call, so that the dialog opens on the edited plan.
    QDialog* oeffne()
    {
        zeige();
        return tippe(QStringLiteral("gz_rechner"));
    }
};

TEST_F(GruendungszuschussTest, ErsetztDieListeUndSetztPrivatUebernehmen)
{
    // `privatUebernehmen` must be false here, because the dialog offers the gz_privat switch just
    // in that case.
    aendere([](Json& d) {
        d["years"] = 5;
        d["privatUebernehmen"] = false;
    });
    QDialog* d = oeffne();
    EXPECT_TRUE(texte(d).contains(QStringLiteral("werden ersetzt.")));
    EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("gz_privat")), nullptr);
    EXPECT_EQ(hinweis(d), QStringLiteral("Bitte das monatliche Arbeitslosengeld eingeben."));
    EXPECT_FALSE(uebernehmen(d)->isEnabled());
    // The dot is a thousands separator, so this is 1200. The first phase then proposes 1200 + 300
    // as placeholder text, and that amount is used as long as the field stays empty.
    feld(d, "gz_alg")->setText(QStringLiteral("1.200"));
    EXPECT_EQ(feld(d, "gz_phase1")->placeholderText(), QStringLiteral("1500"));
    EXPECT_TRUE(hinweis(d).isEmpty());
    test::FinanzTest::foto(*d, "finanzierung_gruendungszuschuss");
    klicke(uebernehmen(d));
    const std::vector<std::string> t = kurz(dokument()["gruenderzuschuss"]);
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t[0], "2027-04:1500");
    EXPECT_EQ(t[5], "2027-09:1500");
    EXPECT_EQ(t[6], "2027-10:300");
    EXPECT_EQ(t[14], "2028-06:300");
    EXPECT_EQ(dokument()["privatUebernehmen"], true);
    // One undo brings back the old list and leaves nothing more to undo, so list and flag were
    // written in a single update.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["gruenderzuschuss"][0]["betrag"], 1950.0);
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(GruendungszuschussTest, ZahlungenNachPlanendeEntfallen)
{
    // With an empty list there is nothing to replace, so the dialog leaves that sentence out.
    aendere([](Json& d) { d["gruenderzuschuss"] = Json::array(); });
    QDialog* d = oeffne();
    EXPECT_FALSE(texte(d).contains(QStringLiteral("werden ersetzt.")));
    // privatUebernehmen is already true in the sample plan: no take-over switch.
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("gz_privat")), nullptr);
    // A typed amount for the first phase is enough; the benefit field can stay empty.
    feld(d, "gz_phase1")->setText(QStringLiteral("1800"));
    // Month 33 is 2 * 12 + 9, counted from January 2027. The plan ends in December 2029, so three
    // of the six first-phase months remain and the second phase drops out completely.
    waehle(monate(d), 33); // October of the last plan year
    klicke(uebernehmen(d));
    EXPECT_EQ(kurz(dokument()["gruenderzuschuss"]),
              (std::vector<std::string>{"2029-10:1800", "2029-11:1800", "2029-12:1800"}));
}

TEST_F(GruendungszuschussTest, OhneZweitePhaseUndOhneUebernahmeDerKosten)
{
    aendere([](Json& d) { d["privatUebernehmen"] = false; });
    QDialog* d = oeffne();
    feld(d, "gz_alg")->setText(QStringLiteral("1000"));
    // The extension is on when the dialog opens, so one click turns it off and six payments
    // remain.
    QTest::mouseClick(d->findChild<SchalterZeile*>(QStringLiteral("gz_verlaengert"))->schalter(),
                      Qt::LeftButton);
    // The switch for the private costs is also on at first; turning it off leaves the plan's flag
    // false.
    QTest::mouseClick(d->findChild<SchalterZeile*>(QStringLiteral("gz_privat"))->schalter(), Qt::LeftButton);
    klicke(uebernehmen(d));
    EXPECT_EQ(dokument()["gruenderzuschuss"].size(), 6u);
    EXPECT_EQ(dokument()["gruenderzuschuss"][0]["betrag"], 1300.0);
    EXPECT_EQ(dokument()["privatUebernehmen"], false);
}

} // namespace
} // namespace kwx
