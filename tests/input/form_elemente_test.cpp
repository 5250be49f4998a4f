/*
 * Builds the month picker, the add tile and the number field directly, with no page around them,
 * and checks what they show and report. The picker counts months from January of the plan's first
 * year, whatever month the plan starts in. Lambdas passed in by the tests record the reports, and
 * a missing handler is itself a case here.
 */
#include "input/form_elemente.h"

#include "eingabe_test_hilfen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class FormElementeTest : public test::EingabeTest
{
};

TEST_F(FormElementeTest, MonatsAuswahlBietetAlleMonateAbJanuarDesErstenJahres)
{
    // Both starts must give the same list: 5 years are 60 entries, and month 7 is August 2027
    // either way.
    for (const char* start : {"2027-01-01", "2027-07-01"}) {
        Json d = test::ladeMusterPlan();
        d["startDate"] = start;
        d["years"] = 5;
        const PlanPtr p = u.speicher.fuegePlanHinzu(d);
        std::vector<int> gewaehlt;
        MonatsAuswahl auswahl(*p, "Datum", 7, 0, [&](int m) { gewaehlt.push_back(m); });
        QComboBox* box = auswahl.auswahl();
        ASSERT_EQ(box->count(), 60) << start;
        EXPECT_EQ(box->itemText(0), QStringLiteral("Januar 2027"));
        EXPECT_EQ(box->itemText(59), QStringLiteral("Dezember 2031"));
        EXPECT_EQ(box->currentText(), QStringLiteral("August 2027"));
        box->setCurrentIndex(13);
        // Qt sends `activated` for a user's choice, not for setCurrentIndex, so it is sent by hand
        // here. The single 13 below also shows that setting the index reported nothing.
        emit box->activated(13);
        EXPECT_EQ(gewaehlt, std::vector<int>{13});
    }
}

TEST_F(FormElementeTest, MonatsAuswahlAusserhalbZeigtLeer)
{
    // With 5 as the first month offered, month 2 has no entry and the index stays at -1.
    MonatsAuswahl spaeter(*plan(), "Datum", 2, 5, nullptr);
    EXPECT_EQ(spaeter.auswahl()->count(), 36 - 5);
    EXPECT_EQ(spaeter.auswahl()->itemData(0).toInt(), 5);
    EXPECT_EQ(spaeter.auswahl()->currentIndex(), -1);
    // Three years are months 0 to 35, so 36 is the first one past the end.
    MonatsAuswahl danach(*plan(), "Datum", 36, 0, nullptr);
    EXPECT_EQ(danach.auswahl()->currentIndex(), -1);
    MonatsAuswahl ohne(*plan(), "Datum", std::nullopt, 0, nullptr);
    EXPECT_EQ(ohne.auswahl()->currentIndex(), -1);
}

TEST_F(FormElementeTest, HinzufuegenKachelNurMitHandlerAktiv)
{
    int getippt = 0;
    HinzufuegenKachel aktiv("Position hinzufügen", [&] { ++getippt; });
    // Without a handler the tile is disabled, and a disabled widget gets no clicks.
    HinzufuegenKachel aus("Alle 10 Zeilen belegt", nullptr);
    aktiv.resize(300, 50);
    aus.resize(300, 50);
    QTest::mouseClick(&aktiv, Qt::LeftButton);
    QTest::mouseClick(&aus, Qt::LeftButton);
    EXPECT_EQ(getippt, 1);
    EXPECT_TRUE(aktiv.isEnabled());
    EXPECT_FALSE(aus.isEnabled());
}

TEST_F(FormElementeTest, ZahlFeldZeigtEinheitUndText)
{
    ZahlFeld feld("Preis netto", "€", "8,9");
    EXPECT_EQ(feld.text(), QStringLiteral("8,9"));
    auto* einheit = feld.findChild<QLabel*>(QStringLiteral("zahl_einheit"));
    ASSERT_NE(einheit, nullptr);
    EXPECT_EQ(einheit->text(), QStringLiteral("€"));
    ZahlFeld ohne("Anzahl", std::nullopt);
    EXPECT_EQ(ohne.findChild<QLabel*>(QStringLiteral("zahl_einheit")), nullptr);
}

} // namespace
} // namespace kwx
