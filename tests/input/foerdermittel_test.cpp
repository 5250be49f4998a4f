/*
 * Tests the funding programmes on the financing page, each a name with a list of dated payments
 * edited together in one sheet. The tests fill the sheet through the helpers of FinanzTest,
 * confirm it and compare the stored "foerdermittel" list, then rebuild the page to check the row
 * text. They cover sorting and dropping of payment rows, dates before the first selectable month
 * and the limits of sixteen.
 */
#include "input/foerdermittel.h"

#include "core/plan_speicher.h"
#include "finanz_test_hilfen.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class FoerdermittelTest : public test::FinanzTest
{
  protected:
    // The fields come in row order, so betraege(d)[n] and monate(d, n) belong to the same payment
    // row.
    static QList<QLineEdit*> betraege(QDialog* d)
    {
        return d->findChildren<QLineEdit*>(QStringLiteral("zahl_eingabe"));
    }
};

TEST_F(FoerdermittelTest, NeuesProgrammSortiertUndOhneNullzeilen)
{
    aendere([](Json& d) { d.erase("foerdermittel"); });
    zeige();
    QDialog* d = tippe(QStringLiteral("foerder_neu"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(entfernen(d), nullptr);
    EXPECT_EQ(monate(d)->currentText(), QStringLiteral("April 2027"));
    // The sheet opens with one payment row, and the only row cannot be removed.
    EXPECT_FALSE(d->findChild<QToolButton*>(QStringLiteral("foerder_zeile_entfernen"))->isEnabled());
    EXPECT_EQ(hinweis(d), QStringLiteral("Bitte eine Bezeichnung eingeben."));
    feld(d, "foerder_name")->setText(QStringLiteral("   "));
    EXPECT_FALSE(uebernehmen(d)->isEnabled());
    feld(d, "foerder_name")->setText(QStringLiteral("  Innovationsgutschein "));
    // A name is enough to confirm; the amount is still empty here.
    EXPECT_TRUE(uebernehmen(d)->isEnabled());

    betraege(d)[0]->setText(QStringLiteral("5.000"));
    // Each added row proposes the next month: after April come May and June.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("foerder_zahlung_neu")), Qt::LeftButton);
        test::warteAufbau();
    }
    ASSERT_EQ(betraege(d).size(), 3);
    EXPECT_EQ(monate(d, 2)->currentText(), QStringLiteral("Juni 2027"));
    // The second row moves to January, ahead of the first row's April. Saving sorts by date, so
    // 1000 comes before 5000, and the row's total below is 6.000 €.
    waehle(monate(d, 1), 0);
    betraege(d)[1]->setText(QStringLiteral("1000"));
    betraege(d)[2]->setText(QStringLiteral("x")); // not a number: left out
    test::FinanzTest::foto(*d, "finanzierung_foerdermittel");
    klicke(uebernehmen(d));
    EXPECT_EQ(dokument()["foerdermittel"], Json::parse(R"([{"name":"Innovationsgutschein","zahlungen":[
        {"datum":"2027-01-01","betrag":1000.0},{"datum":"2027-04-01","betrag":5000.0}]}])"));

    zeige();
    EXPECT_EQ(texte(finde(QStringLiteral("foerder_0"))),
              QStringLiteral("Innovationsgutschein\n2 Zahlungen\n6.000\u00A0€"));
    d = tippe(QStringLiteral("foerder_0"));
    ASSERT_EQ(betraege(d).size(), 2);
    // The sheet now follows the stored order, so the April amount typed into the first row is in
    // the second.
    EXPECT_EQ(betraege(d)[1]->text(), QStringLiteral("5000"));
    klicke(entfernen(d));
    EXPECT_TRUE(dokument()["foerdermittel"].empty());
}

TEST_F(FoerdermittelTest, ZahlungVorDemPlanjahrBehaeltIhrenMonat)
{
    const Json programm = Json::parse(R"({"name":"Land","zahlungen":[{"datum":"2026-05-01","betrag":700.0},
                                          {"datum":"2027-06-01","betrag":300.0}]})");
    for (const char* betrag : {"", "800"}) {
        aendere([&](Json& d) { d["foerdermittel"] = Json::array({programm}); });
        zeige();
        QDialog* d = tippe(QStringLiteral("foerder_0"));
        ASSERT_NE(d, nullptr);
        // Only the first amount may differ after confirming; May 2026 lies before the selectable
        // months and must survive both passes.
        Json erwartet = programm;
        if (*betrag) {
            betraege(d)[0]->setText(QString::fromLatin1(betrag));
            erwartet["zahlungen"][0]["betrag"] = 800.0;
        }
        klicke(uebernehmen(d));
        EXPECT_EQ(dokument()["foerdermittel"][0], erwartet) << betrag;
    }
}

TEST_F(FoerdermittelTest, ZeilenTextUndGrenzen)
{
    // One programme with a blank name and fifteen with sixteen payments each reach both limits at
    // once: 16 programmes, and 16 payments in one of them.
    aendere([](Json& d) {
        d["foerdermittel"] = Json::array();
        d["foerdermittel"].push_back(
            Json::parse(R"({"name":" ","zahlungen":[{"datum":"2028-02-01","betrag":700}]})"));
        Json viele = Json::parse(R"({"name":"Viele","zahlungen":[]})");
        for (int i = 0; i < 16; ++i)
            viele["zahlungen"].push_back(Json{{"datum", "2027-05-01"}, {"betrag", 1}});
        for (int i = 1; i < 16; ++i)
            d["foerdermittel"].push_back(viele);
    });
    zeige();
    // A blank name falls back to a general label, and a single payment shows its month where
    // several show their count.
    EXPECT_EQ(texte(finde(QStringLiteral("foerder_0"))),
              QStringLiteral("Fördermittel\nFeb 2028\n700\u00A0€"));
    auto* kachel = finde(QStringLiteral("foerder_neu"));
    EXPECT_FALSE(kachel->isEnabled());
    EXPECT_EQ(texte(kachel), QStringLiteral("Höchstens 16 Fördermittel"));
    QDialog* d = tippe(QStringLiteral("foerder_1"));
    EXPECT_EQ(betraege(d).size(), 16);
    // At the limit the sheet has no add button at all, while the page keeps its tile, disabled and
    // with a reason.
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("foerder_zahlung_neu")), nullptr);
    d->reject();
}

} // namespace
} // namespace kwx
