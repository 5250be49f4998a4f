/*
 * Checks the personal costs page in two layers: free functions for growth texts, group sums and
 * social insurance lookup, and the page itself with its sheets. The page tests follow one path:
 * change the document, build the page, open a group or sheet, type, apply, then read the document
 * back. A built page is not relied on to follow the document, so it is built again before its new
 * state is checked. Position widgets are named by index in the positions array, while groups are
 * named by their first row number.
 */
#include "input/privat_seite.h"

#include "blatt_test_hilfen.h"
#include "shell/bausteine/schalter_zeile.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The minus is the typographic U+2212, not the ASCII hyphen, and a rate of 0 gives an empty text
// instead of "0 %".
TEST(PrivatSeite, SteigerungMitEinemVorzeichen)
{
    EXPECT_EQ(steigerungsText(0.025), "+2,5 % p. a.");
    EXPECT_EQ(steigerungsText(-0.02), "\u22122 % p. a.");
    EXPECT_EQ(steigerungsText(0), "");
}

TEST(PrivatSeite, GruppenSummenUndSozialePositionen)
{
    const Json positionen = Json::array({{{"zeile", 23}, {"monatlich", 400.0}},
                                         {{"zeile", 31}, {"monatlich", 30.0}},
                                         {{"zeile", 20}, {"monatlich", 999.0}},
                                         {{"zeile", 52.0}, {"monatlich", 250.0}, {"art", "einnahme"}},
                                         {{"zeile", 31}, {"monatlich", 12.0}, {"sozial", "alv"}}});
    // Both bounds are inclusive: rows 23, 31 and 31 give 400 + 30 + 12 = 442, while row 20 stays
    // out.
    EXPECT_EQ(summeDerZeilen(positionen, 22, 31), 442.0);
    EXPECT_EQ(summeDerZeilen(positionen, 10, 19), 0.0); // row 20 lies in no group
    // A row number stored as the double 52.0 still matches, and income is summed with its plain
    // positive amount.
    EXPECT_EQ(summeDerZeilen(positionen, 51, 53), 250.0);
    const auto& v = sozialeVersicherungen();
    EXPECT_EQ(findeSozialePosition(positionen, v[0]), 0);  // health: by its row
    EXPECT_EQ(findeSozialePosition(positionen, v[1]), -1); // care: row 31 only by its key
    EXPECT_EQ(findeSozialePosition(positionen, v[2]), -1);
    // The result is an index into the array. Entry 4 is found by its "alv" key although entry 1
    // has the same row 31 and comes first.
    EXPECT_EQ(findeSozialePosition(positionen, v[3]), 4);
}

class PrivatTest : public test::BlattTest<PrivatSeite>
{
  protected:
    // Tests whether the widget exists in the page, not whether Qt shows it, so a hidden widget
    // would count as well.
    bool sichtbar(const char* schluessel)
    {
        return finde(QString::fromLatin1(schluessel), seite.get()) != nullptr;
    }
    // Takes the first label inside the summary card, so the caption must stay the card's first
    // label in child order. The card must exist, since the pointer is used unchecked.
    QString beschriftung()
    {
        auto* karte = finde(QStringLiteral("privat_zusammenfassung"), seite.get());
        return karte->findChildren<QLabel*>().front()->text();
    }
    const Json& positionen() { return dokument()["privat"]["positionen"]; }
    // The click toggles: called again for an open group it closes it. The assertion ends only this
    // helper, so the calling test runs on after a failure.
    void oeffneGruppe(int erste)
    {
        QWidget* kopf = finde(QStringLiteral("privat_gruppe_kopf_%1").arg(erste), seite.get());
        ASSERT_NE(kopf, nullptr);
        QTest::mouseClick(kopf, Qt::LeftButton);
    }
};

TEST_F(PrivatTest, KapitalgesellschaftZeigtNurPositionenUndSumme)
{
    aendere([](Json& d) { d["kapitalgesellschaft"] = true; });
    zeige();
    EXPECT_TRUE(sichtbar("privat_kapitalgesellschaft"));
    EXPECT_EQ(beschriftung(), "Persönlicher Bedarf je Monat");
    for (const char* weg :
         {"privat_uebernehmen", "sozial_vorlage", "privat_nicht_uebernommen", "sonstige_entnahmen"})
        EXPECT_FALSE(sichtbar(weg)) << weg;
    for (int erste : {10, 22, 33, 41, 45, 51})
        EXPECT_TRUE(sichtbar(("privat_gruppe_" + std::to_string(erste)).c_str())) << erste;
    EXPECT_TRUE(sichtbar("inflation_ab_jahr"));
}

TEST_F(PrivatTest, UebernahmeSchalterUndBeschriftung)
{
    zeige();
    EXPECT_EQ(beschriftung(), "Privatentnahme je Monat");
    EXPECT_FALSE(sichtbar("privat_nicht_uebernommen"));
    // The cast is not checked at run time; the object name has to belong to a SchalterZeile.
    auto* schalter = static_cast<SchalterZeile*>(finde(QStringLiteral("privat_uebernehmen"), seite.get()));
    schalter->schalter()->click();
    EXPECT_EQ(dokument()["privatUebernehmen"], false);
    zeige();
    EXPECT_TRUE(sichtbar("privat_nicht_uebernommen"));
    EXPECT_EQ(beschriftung(), "Persönlicher Bedarf je Monat");
    // One undo step takes back the switch, which had written to the document at once without a
    // sheet to apply.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["privatUebernehmen"], true);
}

// The sample plan has a start-up grant.
TEST_F(PrivatTest, SonstigeEntnahmenEntfallenMitZuschuss)
{
    aendere([](Json& d) { d["privat"]["sonstigeEntnahmen"] = 300.0; });
    zeige();
    EXPECT_EQ(untertitel("sonstige_entnahmen"), "Entfällt bei Gründungszuschuss aus ALG 1");
    EXPECT_FALSE(finde(QStringLiteral("sonstige_entnahmen"), seite.get())->isEnabled());

    aendere([](Json& d) { d["gruenderzuschuss"] = Json::array(); });
    zeige();
    EXPECT_EQ(untertitel("sonstige_entnahmen"), "je Monat, zusätzlich zu den persönlichen Kosten");
    tippe("sonstige_entnahmen");
    EXPECT_EQ(feld("sonstige_entnahmen_betrag")->text(), "300");
    // An amount of 0 removes the key instead of storing a zero.
    schreibe("sonstige_entnahmen_betrag", "0");
    uebernimm();
    EXPECT_FALSE(dokument()["privat"].contains("sonstigeEntnahmen"));
}

TEST_F(PrivatTest, PreissteigerungAbJahr)
{
    zeige();
    auto* jahr = finde<QComboBox>(QStringLiteral("inflation_ab_jahr"), seite.get());
    ASSERT_EQ(jahr->count(), 3); // 2028 to 2030: the year after the last plan year included
    EXPECT_EQ(jahr->itemText(0), "2028");
    EXPECT_EQ(jahr->currentText(), "2028");
    // Emits the signal a user's choice would send, without moving the current index. Entry 2
    // stands for 2028 + 2 = 2030.
    jahr->activated(2);
    EXPECT_EQ(dokument()["privat"]["inflationAbJahr"], 2030);
    // The equality above would also hold for 2030.0, so the stored number type needs its own
    // check.
    EXPECT_TRUE(dokument()["privat"]["inflationAbJahr"].is_number_integer());
    aendere([](Json& d) { d["privat"]["inflationAbJahr"] = 2027; });
    zeige();
    // 2027 is not among the offered years, so nothing is selected instead of a wrong year being
    // shown.
    EXPECT_EQ(finde<QComboBox>(QStringLiteral("inflation_ab_jahr"), seite.get())->currentIndex(), -1);
}

TEST_F(PrivatTest, PflegeversicherungWirdAngelegtUndBleibt)
{
    // The old size is also the index the appended position will get, which is used below to find
    // its widget.
    const std::size_t vorher = positionen().size();
    zeige();
    tippe("sozial_vorlage");
    EXPECT_EQ(feld("sozial_kranken")->text(), "430"); // the template's health position
    EXPECT_EQ(feld("sozial_pflege")->text(), "");
    schreibe("sozial_pflege", "25");
    schreibe("sozial_kranken", "455,50");
    uebernimm();
    ASSERT_EQ(positionen().size(), vorher + 1);
    const Json erwartet = {{"zeile", 31},       {"name", "Pflegeversicherung"},
                           {"monatlich", 25.0}, {"inflation", 0.0},
                           {"art", "kosten"},   {"sozial", "pflege"}};
    EXPECT_EQ(positionen().back(), erwartet);
    // The health position already existed and is changed in place, so the array grew by the care
    // position alone.
    EXPECT_EQ(positionen()[7]["monatlich"], 455.5);

    zeige();
    // Row 31 belongs to the group starting at row 22, and position widgets exist only while their
    // group is open.
    oeffneGruppe(22);
    EXPECT_NE(finde(QStringLiteral("privat_position_%1").arg(vorher), seite.get()), nullptr);
    tippe("sozial_vorlage");
    EXPECT_EQ(feld("sozial_pflege")->text(), "25");
    // Unlike the other withdrawals, a zero here keeps the position in the array with the amount 0.
    schreibe("sozial_pflege", "0");
    uebernimm();
    EXPECT_EQ(positionen().size(), vorher + 1);
    EXPECT_EQ(positionen().back()["monatlich"], 0.0);
}

TEST_F(PrivatTest, NullNameWieFehlend)
{
    // The key is present but holds JSON null; both the page and the sheet must treat that as an
    // empty name without throwing.
    aendere([](Json& d) { d["privat"]["positionen"][15]["name"] = nullptr; });
    ASSERT_NO_THROW(zeige());
    oeffneGruppe(45);
    tippe("privat_position_15");
    EXPECT_EQ(feld("privat_name")->text(), QString());
    blatt()->reject();
}

// The page is rebuilt after every edit: an open group stays open, the others stay closed, and a
// page opened afresh starts with every group closed.
TEST_F(PrivatTest, OffeneGruppenUeberstehenDenNeubau)
{
    auto zustand = std::make_shared<SeitenZustand>();
    // Builds the page by hand so that the test decides which state object it gets. The old page is
    // destroyed and pending work is awaited first, so whatever survives must have come through z
    // or the document.
    const auto baue = [&](SeitenZustandPtr z) {
        seite.reset();
        test::warteAufbau();
        seite = std::make_unique<PrivatSeite>(u.kontext(), plan(), z);
        seite->setParent(u.fenster.get());
        seite->resize(900, 780);
        seite->show();
        QApplication::processEvents();
    };
    baue(zustand);
    EXPECT_FALSE(sichtbar("privat_position_15"));
    oeffneGruppe(45);
    tippe("privat_position_15");
    schreibe("privat_betrag", "75");
    uebernimm();
    baue(zustand);
    EXPECT_TRUE(sichtbar("privat_position_15"));
    EXPECT_FALSE(sichtbar("privat_position_0")); // housing was never opened
    // This second click closes the group, and the closed state has to be remembered just like the
    // open one.
    oeffneGruppe(45);
    baue(zustand);
    EXPECT_FALSE(sichtbar("privat_position_15"));
    oeffneGruppe(45);
    // The group was opened just before, but a new state object knows nothing of it.
    baue(std::make_shared<SeitenZustand>());
    EXPECT_FALSE(sichtbar("privat_position_15"));
}

TEST_F(PrivatTest, PositionBearbeiten)
{
    zeige();
    oeffneGruppe(45);
    const int sparrate = 17; // row 48 never grows
    EXPECT_EQ(untertitel("privat_position_15"), "+2 % p. a.");
    tippe("privat_position_17");
    EXPECT_EQ(blatt()->findChild<QLineEdit*>(QStringLiteral("privat_steigerung")), nullptr);
    // A name of blanks alone is not taken over; the position keeps "Sparrate".
    schreibe("privat_name", "  ");
    schreibe("privat_betrag", "150");
    uebernimm();
    EXPECT_EQ(positionen()[sparrate]["name"], "Sparrate");
    EXPECT_EQ(positionen()[sparrate]["monatlich"], 150.0);
    EXPECT_EQ(positionen()[sparrate]["inflation"], 0.0);

    zeige();
    oeffneGruppe(45);
    tippe("privat_position_15");
    // Entered in percent with the typographic minus: −2 is stored as the fraction -0.02.
    schreibe("privat_steigerung", "−2");
    schreibe("privat_name", " Reisen ");
    uebernimm();
    EXPECT_EQ(positionen()[15]["name"], "Reisen");
    EXPECT_DOUBLE_EQ(positionen()[15]["inflation"].get<double>(), -0.02);
    zeige();
    oeffneGruppe(45);
    EXPECT_EQ(untertitel("privat_position_15"), "\u22122 % p. a.");
}

} // namespace
} // namespace kwx
