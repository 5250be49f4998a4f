/*
 * Covers the investments page: the rules that propose a useful life and show the write-off note,
 * the list with its yearly depreciation, and the sheet that edits one row. The plan holds a fixed
 * set of rows, so adding fills a free row and removing empties one in place. The tests edit the
 * document, show the page, tap a row, fill in the sheet and accept or reject it, then read the
 * same row from the stored plan. Controls are found by object name, which makes these names part
 * of what is tested.
 */
#include "input/investitionen_seite.h"

#include "blatt_test_hilfen.h"
#include "core/formatierung.h"
#include "shell/bausteine/oeffne_extern.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/hilfe/adressen.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Investitionen, NutzungsdauerFolgtDemPreis)
{
    // The border is 800: up to and including it the proposal is 0 years, from 800,01 on it is 3. A
    // price that is empty, zero or negative gives no proposal.
    const std::pair<const char*, const char*> faelle[] = {
        {"500", "0"}, {"800", "0"}, {"1.200", "3"}, {"800,01", "3"}, {"0", ""}, {"", ""}, {"-5", ""}};
    for (const auto& [preis, dauer] : faelle)
        EXPECT_EQ(nutzungsdauerVorschlag(preis), dauer) << preis;
}

TEST(Investitionen, SofortabschreibungsHinweis)
{
    struct Fall
    {
        const char* preis;
        const char* dauer;
        bool gwg;
        bool hinweis;
    };
    // A life of 0 or an empty one above 800 brings the note, and so does the GWG flag above 800,
    // even with 5 years entered. Exactly 800 with the flag is still within the limit, and 900 over
    // 5 years is an ordinary case.
    const Fall faelle[] = {{"900", "0", false, true},
                           {"800", "5", true, false},
                           {"800,01", "5", true, true},
                           {"900", "5", false, false},
                           {"900", "", false, true}};
    for (const Fall& f : faelle)
        EXPECT_EQ(zeigtGwgHinweis(f.preis, f.dauer, f.gwg), f.hinweis) << f.preis << " " << f.dauer;
}

class InvestitionenTest : public test::BlattTest<InvestitionenSeite>
{
  protected:
    // Refers into the document that is current at the time of the call. The tests call it again
    // after an edit or an undo instead of holding on to an earlier reference.
    const Json& zeile(int i) { return dokument()["investitionen"][static_cast<std::size_t>(i)]; }
    QWidget* hinzufuegen() { return finde(QStringLiteral("investition_hinzufuegen"), seite.get()); }
    QString hinzufuegenText()
    {
        return hinzufuegen()->findChild<QLabel*>(QStringLiteral("zeile_titel"))->text();
    }
};

// The sample plan holds ten rows, seven in use.
TEST_F(InvestitionenTest, ListeUntertitelUndAbschreibung)
{
    // The payment term is stored in months and shown as 30 days each, so 2 becomes "60 Tage".
    aendere([](Json& d) { d["investitionen"][0]["zahlungsziel"] = 2; });
    zeige();
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(finde(QStringLiteral("investition_%1").arg(i), seite.get()), nullptr) << i;
    EXPECT_EQ(finde(QStringLiteral("investition_7"), seite.get()), nullptr);
    EXPECT_EQ(untertitel("investition_0"), "Apr 2027 · 5 Jahre AfA · Zahlungsziel: 60 Tage");
    EXPECT_EQ(untertitel("investition_4"), "Apr 2027 · sofort abgeschrieben"); // GWG
    EXPECT_EQ(untertitel("investition_6"), "Apr 2028 · 5 Jahre AfA");
    EXPECT_EQ(untertitel("investition_5"), "Apr 2027 · 1 Jahr AfA");
    EXPECT_EQ(hinzufuegenText(), "Investition hinzufügen");
    // The label shows whole euros and has a no-break space before the sign, so an ordinary space
    // in the expected text would not match.
    auto* afa = finde<QLabel>(QStringLiteral("investitionen_abschreibung"), seite.get());
    // April to December 2027: 13,500 / 60 and 8,500 / 60 a month, 21,000 / 96, 1,600 / 72 and the
    // notebook's 950 / 12, nine months each, and the low-value 780 at once: 6,961.25.
    EXPECT_EQ(afa->text().toStdString(), "Abschreibungen 2027: 6.961\u00a0€");
}

// null counts as absent, as for the calculation.
TEST_F(InvestitionenTest, NullNameUndNullGwgWieFehlend)
{
    // Each null stands for a key that other rows may lack altogether. The list and the sheet both
    // read these keys, so both are opened for the two rows.
    aendere([](Json& d) {
        d["investitionen"][0]["name"] = nullptr;
        d["investitionen"][3]["gwg"] = nullptr;
    });
    ASSERT_NO_THROW(zeige());
    EXPECT_EQ(finde(QStringLiteral("investition_0"), seite.get())
                  ->findChild<QLabel*>(QStringLiteral("zeile_titel"))
                  ->text(),
              QString());
    EXPECT_EQ(untertitel("investition_3"), "Apr 2027 · 6 Jahre AfA");
    tippe("investition_0");
    EXPECT_EQ(feld("inv_name")->text(), QString());
    // The first sheet has to be gone before the next row is tapped, since blatt() looks up
    // whichever sheet is open.
    blatt()->reject();
    test::warteAufbau();
    tippe("investition_3");
    EXPECT_NE(blatt(), nullptr);
    blatt()->reject();
}

TEST_F(InvestitionenTest, AlleZeilenBelegt)
{
    // A date together with a price makes a row count as used, so setting both on all ten rows
    // leaves no free one.
    aendere([](Json& d) {
        for (Json& z : d["investitionen"]) {
            z["datum"] = "2027-05-01";
            z["nettopreis"] = 100.0;
        }
    });
    zeige();
    EXPECT_EQ(hinzufuegenText(), "Alle 10 Zeilen belegt");
    EXPECT_FALSE(hinzufuegen()->isEnabled());
    // The page fills rows that the plan already has and does not append any. A plan without rows
    // therefore has no free place, and the tile reports 0 rows taken.
    aendere([](Json& d) { d["investitionen"] = Json::array(); });
    zeige();
    EXPECT_EQ(hinzufuegenText(), "Alle 0 Zeilen belegt");
}

TEST_F(InvestitionenTest, NeueInvestitionMitVorgeschlagenerNutzungsdauer)
{
    zeige();
    tippe("investition_hinzufuegen");
    // A new row has nothing to remove yet, so the sheet leaves the button out.
    EXPECT_EQ(blatt()->findChild<QPushButton*>(QStringLiteral("blatt_entfernen")), nullptr);
    schreibe("inv_preis", "500");
    EXPECT_EQ(feld("inv_afa")->text(), "0");
    auto* hinweis = blatt()->findChild<QLabel*>(QStringLiteral("inv_sofort_hinweis"));
    EXPECT_TRUE(hinweis->isHidden());
    schreibe("inv_preis", "1.200");
    EXPECT_EQ(feld("inv_afa")->text(), "3");
    // A life typed by hand ends the proposals: the price 2.000 would propose 3, but the 5 stays.
    schreibe("inv_afa", "5");
    schreibe("inv_preis", "2.000");
    EXPECT_EQ(feld("inv_afa")->text(), "5");
    // Writing off 2.000 at once is above the limit of 800, so the note appears; it does not stop
    // the sheet from being accepted.
    schreibe("inv_afa", "0");
    EXPECT_FALSE(hinweis->isHidden());
    uebernimm();

    // Rows 0 to 6 are in use, so the new investment goes into row 7. The name was left empty and
    // is made from the row's position, 7 + 1.
    const Json& z = zeile(7);
    EXPECT_EQ(z["name"], "Investition 8");
    EXPECT_EQ(z["datum"], "2027-04-01"); // the start month
    EXPECT_EQ(z["nettopreis"], 2000.0);
    EXPECT_EQ(z["afaJahre"], 0.0);
    EXPECT_EQ(z["ustSatz"], 0.19);
    // A flag that is off and a payment term of 0 are stored by leaving the key out, not as false
    // or 0.
    EXPECT_FALSE(z.contains("gwg"));
    EXPECT_FALSE(z.contains("zahlungsziel"));
    u.speicher.rueckgaengig(id);
    EXPECT_TRUE(zeile(7)["datum"].is_null());
}

TEST_F(InvestitionenTest, UeblicheNutzungsdauerSetztNameNurWennLeer)
{
    zeige();
    tippe("investition_hinzufuegen");
    QComboBox* auswahl = this->auswahl("afa_auswahl");
    const int pkw = 6;
    // Guards the fixed index: if the table is reordered, the test stops here instead of checking
    // the wrong entry further down.
    ASSERT_EQ(ueblicheNutzungsdauern()[pkw].first, std::string("Pkw"));
    EXPECT_EQ(auswahl->itemText(0), "Computer, Notebook, Tablet, Drucker, Software – 1 Jahr");
    // Sends the signal directly, as a user's choice would. The name is still empty at this point,
    // so the entry's name is filled in along with its 6 years.
    auswahl->activated(pkw);
    EXPECT_EQ(feld("inv_afa")->text(), "6");
    EXPECT_EQ(feld("inv_name")->text(), "Pkw");
    schreibe("inv_name", "Transporter Sprinter");
    // The second choice changes the life to 9 years but leaves the typed name alone.
    auswahl->activated(7);
    EXPECT_EQ(feld("inv_afa")->text(), "9");
    EXPECT_EQ(feld("inv_name")->text(), "Transporter Sprinter");
    blatt()->reject();
    test::warteAufbau();
    // Rejecting the sheet drops its changes, so the plan has nothing to undo.
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(InvestitionenTest, EntfernenLeertDieZeileInPlace)
{
    // A rate other than 19 % makes it visible below that the row keeps its own rate when it is
    // emptied and filled again.
    aendere([](Json& d) { d["investitionen"][1]["ustSatz"] = 0.07; });
    zeige();
    tippe("investition_1");
    blatt()->findChild<QPushButton*>(QStringLiteral("blatt_entfernen"))->click();
    test::warteAufbau();
    // Removing sets the date to null and the price to 0 and keeps name and rate. The rows around
    // it do not move up, so their indices stay valid.
    EXPECT_TRUE(zeile(1)["datum"].is_null());
    EXPECT_EQ(zeile(1)["nettopreis"], 0.0);
    EXPECT_EQ(zeile(1)["name"], "Ladeneinrichtung und Theke");
    EXPECT_EQ(zeile(1)["ustSatz"], 0.07);
    EXPECT_EQ(zeile(0)["nettopreis"], 13500.0);
    EXPECT_EQ(zeile(2)["nettopreis"], 8500.0);

    // The freed row is the next one to fill: empty name and price, the VAT rate it had.
    zeige();
    tippe("investition_hinzufuegen");
    EXPECT_EQ(feld("inv_name")->text(), "");
    EXPECT_EQ(feld("inv_preis")->text(), "");
    EXPECT_EQ(auswahl("inv_ust")->currentText(), "7 %");
    // Row 1 comes before row 7 in the search for a free row. The old name is still stored there
    // but is not offered, so the empty field leads to "Investition 2".
    schreibe("inv_preis", "300");
    uebernimm();
    EXPECT_EQ(zeile(1)["name"], "Investition 2");
    EXPECT_EQ(zeile(1)["ustSatz"], 0.07);
}

TEST_F(InvestitionenTest, UngewoehnlicherSteuersatzUndZahlungsziel)
{
    // The box has no entry for 16 % and shows 19 % instead. Because nobody touches it, the stored
    // 0.16 must survive the sheet.
    aendere([](Json& d) {
        d["investitionen"][3]["ustSatz"] = 0.16;
        d["investitionen"][3]["zahlungsziel"] = 9;
    });
    zeige();
    tippe("investition_3");
    EXPECT_EQ(auswahl("inv_ust")->currentText(), "19 %");
    QComboBox* ziel = auswahl("inv_zahlungsziel");
    std::vector<int> ziele;
    for (int i = 0; i < ziel->count(); ++i)
        ziele.push_back(ziel->itemData(i).toInt());
    // The term 9 has its place in ascending order in the list, so it can be shown as the current
    // choice.
    EXPECT_EQ(ziele, (std::vector<int>{0, 1, 2, 3, 4, 6, 9, 12}));
    EXPECT_EQ(ziel->currentData().toInt(), 9);
    // Index 0 stands for a term of 0 months, which is stored by removing the key.
    ziel->activated(0);
    uebernimm();
    EXPECT_EQ(zeile(3)["ustSatz"], 0.16);
    EXPECT_FALSE(zeile(3).contains("zahlungsziel"));
}

TEST_F(InvestitionenTest, GwgSchalterUndAfaTabellen)
{
    QUrl geoeffnet;
    // Takes the place of the system call that opens a link, so the test can read the address and
    // no browser starts.
    setzeExternOeffner([&](const QUrl& u) {
        geoeffnet = u;
        return true;
    });
    zeige();
    tippe("investition_0");
    blatt()->findChild<QPushButton*>(QStringLiteral("afa_tabellen"))->click();
    EXPECT_EQ(geoeffnet.toString().toStdString(), afaTabellenAdresse);
    // The lookup by name yields a plain QWidget, so the cast holds just as long as `gwg` names a
    // SchalterZeile.
    static_cast<SchalterZeile*>(blatt()->findChild<QWidget*>(QStringLiteral("gwg")))->schalter()->click();
    // 13.500 with GWG: the note shows, but nothing is blocked.
    EXPECT_FALSE(blatt()->findChild<QLabel*>(QStringLiteral("inv_sofort_hinweis"))->isHidden());
    uebernimm();
    EXPECT_EQ(zeile(0)["gwg"], true);
    EXPECT_EQ(zeile(0)["name"], "Siebträgermaschine und Mühlen");
    // The handler refers to the local `geoeffnet`, so it has to be taken out before this test
    // ends.
    setzeExternOeffner(nullptr);
}

} // namespace
} // namespace kwx
