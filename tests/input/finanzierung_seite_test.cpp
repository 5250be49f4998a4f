/*
 * Drives the financing page from a tap to the stored document: section order, payment sheets, the
 * surplus switch, the account interest sheet and the list function behind the payments. A typical
 * test prepares the plan with aendere(), builds the page with zeige(), opens a sheet with tippe(),
 * confirms with klicke() and compares dokument(). A page is built from the plan as it stands, so
 * tests call zeige() again after a change before they look at the rows. Month drop-downs are set
 * by a number counted from 0 for January 2027, so 3 is April.
 */
#include "input/finanzierung_seite.h"

#include "core/plan_speicher.h"
#include "finanz_test_hilfen.h"
#include "input/zahlungs_listen.h"
#include "shell/bausteine/schalter_zeile.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class FinanzierungSeiteTest : public test::FinanzTest
{
};

TEST_F(FinanzierungSeiteTest, MusterplanZeigtAlleAbschnitteInDerReihenfolge)
{
    zeige();
    std::vector<QString> titel;
    // The titles are compared in the order findChildren() returns them, not by their place on the
    // screen, and hidden ones would count as well.
    for (auto* l : seite->findChildren<QLabel*>(QStringLiteral("abschnitts_titel_text")))
        titel.push_back(l->text());
    const std::vector<QString> erwartet = {QStringLiteral("Eigenmittel"),
                                           QStringLiteral("Gründungszuschuss aus ALG 1 (§§ 93, 94 SGB III)"),
                                           QStringLiteral("Weitere Zuschüsse und Fördermittel"),
                                           QStringLiteral("Sonstige Einzahlungen"),
                                           QStringLiteral("Ratendarlehen"),
                                           QStringLiteral("Annuitätendarlehen"),
                                           QStringLiteral("Geschäftskonto"),
                                           QStringLiteral("Sonstige Auszahlungen")};
    EXPECT_EQ(titel, erwartet);
    EXPECT_NE(finde(QStringLiteral("gz_rechner")), nullptr);
    EXPECT_NE(finde(QStringLiteral("gz_ueberschuss_einlage")), nullptr);
    // texte() joins the row's labels with line breaks, here month and amount. The space before the
    // euro sign is a no-break space (U+00A0); a plain one would not match.
    EXPECT_EQ(texte(finde(QStringLiteral("zahlung_eigenmittel_0"))),
              QStringLiteral("Apr 2027\n22.000\u00A0€"));

    // Screenshots of the whole page, top and further down.
    seite->resize(1000, 2600);
    // grab() paints the widget at its current size, so the page is made 2600 high first to bring
    // the lower sections into the picture.
    foto(*seite, "finanzierung_seite");
}

TEST_F(FinanzierungSeiteTest, KapitalgesellschaftOhneGruendungszuschuss)
{
    aendere([](Json& d) { d["kapitalgesellschaft"] = true; });
    zeige();
    // finde() skips hidden widgets, so null here means that nothing is visible under the key,
    // whether the widget is hidden or was not built.
    for (const char* s : {"gz_rechner", "gz_ueberschuss_einlage", "abschnitt_gruenderzuschuss"})
        EXPECT_EQ(finde(QString::fromLatin1(s)), nullptr) << s;
    // The plan core moved the grant into a funding programme, which carries it now.
    EXPECT_NE(finde(QStringLiteral("foerder_0")), nullptr);
}

TEST_F(FinanzierungSeiteTest, UeberschussSchalterNurMitZahlungenUndUebernommenenKosten)
{
    // The switch needs two things at once: private costs taken over and at least one grant
    // payment. This step takes away the first, the next one restores it and empties the payments
    // instead.
    aendere([](Json& d) { d["privatUebernehmen"] = false; });
    zeige();
    EXPECT_EQ(finde(QStringLiteral("gz_ueberschuss_einlage")), nullptr);
    aendere([](Json& d) {
        d["privatUebernehmen"] = true;
        d["gruenderzuschuss"] = Json::array();
    });
    zeige();
    EXPECT_EQ(finde(QStringLiteral("gz_ueberschuss_einlage")), nullptr);

    // The step before emptied the payments, so they come back from a fresh sample plan;
    // "privatUebernehmen" is still true from there.
    aendere([](Json& d) { d["gruenderzuschuss"] = test::ladeMusterPlan()["gruenderzuschuss"]; });
    zeige();
    QTest::mouseClick(finde<SchalterZeile>(QStringLiteral("gz_ueberschuss_einlage"))->schalter(),
                      Qt::LeftButton);
    EXPECT_EQ(dokument()["gzUeberschussEinlage"], true);
    zeige();
    auto* schalter = finde<SchalterZeile>(QStringLiteral("gz_ueberschuss_einlage"));
    EXPECT_TRUE(schalter->istAn());
    EXPECT_TRUE(texte(schalter).contains(QStringLiteral("bleibt der Rest im Unternehmen")));
    QTest::mouseClick(schalter->schalter(), Qt::LeftButton);
    // Switching off removes the key instead of storing false, so the document is again as it was
    // before the first click.
    EXPECT_FALSE(dokument().contains("gzUeberschussEinlage"));
}

// A new payment starts in the first month that has none of its kind yet; a taken month and an
// empty amount are refused with a hint, so nothing is stored as 0 by accident.
TEST_F(FinanzierungSeiteTest, NeueZahlungStartetImErstenFreienMonat)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("zahlung_neu_eigenmittel"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(monate(d)->currentText(), QStringLiteral("Mai 2027")); // April holds the own funds
    EXPECT_EQ(monate(d)->count(), 36); // from January of the first plan year
    EXPECT_EQ(hinweis(d), QStringLiteral("Bitte einen Betrag eingeben."));
    EXPECT_FALSE(uebernehmen(d)->isEnabled());
    // A new payment is not in the list yet, so its sheet offers no remove button.
    EXPECT_EQ(entfernen(d), nullptr);
    foto(*d, "finanzierung_zahlung");
    // 3 is April 2027, which already holds the 22.000 € of own funds. The taken month is reported
    // ahead of the amount, which is still empty as well.
    waehle(monate(d), 3);
    EXPECT_EQ(hinweis(d), QStringLiteral("In diesem Monat gibt es schon eine Zahlung dieser Art. Bitte den "
                                         "Betrag dort ändern."));
    EXPECT_FALSE(uebernehmen(d)->isEnabled());

    // A month before the start is allowed and sorts first.
    waehle(monate(d), 1);
    EXPECT_EQ(hinweis(d), QStringLiteral("Bitte einen Betrag eingeben."));
    // German notation: the dot groups thousands and the comma starts the decimals, so this reads
    // as -1500.5. Negative amounts are accepted.
    feld(d, "zahlung_betrag")->setText(QStringLiteral("-1.500,5"));
    EXPECT_TRUE(hinweis(d).isEmpty());
    klicke(uebernehmen(d));
    const Json erwartet = Json::parse(R"([{"datum":"2027-02-01","betrag":-1500.5},
                                          {"datum":"2027-04-01","betrag":22000.0}])");
    EXPECT_EQ(dokument()["eigenmittel"], erwartet);
    // One undo brings back the single April entry and leaves no further step: inserting and
    // sorting count as one change.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["eigenmittel"].size(), 1u);
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

// While the hint comes and goes the amount field stays where it is: a click aimed at it lands in
// it, and what is typed is the amount.
TEST_F(FinanzierungSeiteTest, BetragsfeldBleibtStehenWennDerHinweisWechselt)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("zahlung_neu_sonstigeEinzahlungen"));
    ASSERT_NE(d, nullptr);
    QLineEdit* betrag = feld(d, "zahlung_betrag");
    // Taken in screen coordinates, so a shift of the whole sheet would show up as well as a shift
    // of the field inside it.
    const QPoint ort = betrag->mapToGlobal(QPoint(10, betrag->height() / 2));
    EXPECT_FALSE(hinweis(d).isEmpty());
    betrag->setText(QStringLiteral("1"));
    test::warteAufbau(); // the hint went, the sheet laid out again
    EXPECT_TRUE(hinweis(d).isEmpty());
    EXPECT_EQ(betrag->mapToGlobal(QPoint(10, betrag->height() / 2)), ort);
    betrag->clear();
    test::warteAufbau(); // and came back
    EXPECT_FALSE(hinweis(d).isEmpty());
    EXPECT_EQ(betrag->mapToGlobal(QPoint(10, betrag->height() / 2)), ort);
    // The click goes to whatever widget now lies at the remembered point, not straight to the
    // field; otherwise the test would pass even if the field had moved away.
    QWidget* getroffen = QApplication::widgetAt(ort);
    ASSERT_NE(getroffen, nullptr);
    QTest::mouseClick(getroffen, Qt::LeftButton, {}, getroffen->mapFromGlobal(ort));
    test::warteAufbau();
    EXPECT_EQ(QApplication::focusWidget(), betrag);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::warteAufbau();
    EXPECT_EQ(offenerDialog(), nullptr);
    // This list was empty, so the proposed month is April, where own funds start with May because
    // April is taken there.
    EXPECT_EQ(dokument()["sonstigeEinzahlungen"], Json::parse(R"([{"datum":"2027-04-01","betrag":3000.0}])"));
}

// A founder opening a payment types its amount at once: the keys go to the amount, not to the
// month drop-down, which would swallow the digits.
TEST_F(FinanzierungSeiteTest, NeueZahlungNimmtDenGetipptenBetragGleich)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("zahlung_neu_sonstigeEinzahlungen"));
    ASSERT_NE(d, nullptr);
    test::warteAufbau();
    // Nothing has been clicked in the sheet yet, so the focus must come from opening it. The test
    // stops here if it is elsewhere, as the keys below go to the focused widget.
    ASSERT_EQ(QApplication::focusWidget(), feld(d, "zahlung_betrag"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2.500"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::warteAufbau();
    EXPECT_EQ(offenerDialog(), nullptr);
    EXPECT_EQ(dokument()["sonstigeEinzahlungen"], Json::parse(R"([{"datum":"2027-04-01","betrag":2500.0}])"));
}

TEST_F(FinanzierungSeiteTest, BestehendeZahlungBehaeltIhrenMonatNichtDenEinesAnderen)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("zahlung_gruenderzuschuss_1"));
    EXPECT_EQ(monate(d)->currentText(), QStringLiteral("Mai 2027"));
    EXPECT_EQ(feld(d, "zahlung_betrag")->text(), QStringLiteral("1950"));
    // The payment's own month does not count as taken; otherwise an existing payment could not be
    // confirmed without moving it.
    EXPECT_TRUE(hinweis(d).isEmpty());
    waehle(monate(d), 5); // June holds the next payment
    EXPECT_FALSE(uebernehmen(d)->isEnabled());
    waehle(monate(d), 4);
    feld(d, "zahlung_betrag")->setText(QString());
    EXPECT_FALSE(uebernehmen(d)->isEnabled()); // an empty amount is no payment of 0
    // The minus sign the program shows itself is a minus here too.
    feld(d, "zahlung_betrag")->setText(QStringLiteral("\u2212500"));
    klicke(uebernehmen(d));
    EXPECT_EQ(dokument()["gruenderzuschuss"][1], Json::parse(R"({"datum":"2027-05-01","betrag":-500.0})"));

    zeige();
    d = tippe(QStringLiteral("zahlung_gruenderzuschuss_0"));
    klicke(entfernen(d));
    EXPECT_EQ(dokument()["gruenderzuschuss"].size(), 14u);
    // The former second payment moves up to index 0, so the May entry now comes first.
    EXPECT_EQ(dokument()["gruenderzuschuss"][0]["datum"], "2027-05-01");
}

TEST_F(FinanzierungSeiteTest, ZahlungVorDemPlanjahrBehaeltIhrenMonat)
{
    // January 2027 is the grid's first month: November 2026 lies before every selectable month.
    for (const char* betrag : {"", "500"}) {
        // Set again in each pass, because the pass with "500" changes the stored amount. The empty
        // string stands for confirming without touching the field.
        aendere([](Json& d) {
            d["eigenmittel"] = Json::parse(R"([{"datum":"2026-11-01","betrag":4000.0},
                                               {"datum":"2027-04-01","betrag":22000.0}])");
        });
        zeige();
        QDialog* d = tippe(QStringLiteral("zahlung_eigenmittel_0"));
        ASSERT_NE(d, nullptr);
        // No entry matches November 2026, so nothing is selected. Confirming must still be
        // possible and must keep the stored date instead of falling back to a month from the list.
        EXPECT_EQ(monate(d)->currentIndex(), -1);
        if (*betrag) feld(d, "zahlung_betrag")->setText(QString::fromLatin1(betrag));
        klicke(uebernehmen(d));
        EXPECT_EQ(dokument()["eigenmittel"][0],
                  Json({{"datum", "2026-11-01"}, {"betrag", *betrag ? 500.0 : 4000.0}}))
            << betrag;
    }
}

TEST_F(FinanzierungSeiteTest, AbSechzehnZahlungenIstDieKachelGesperrt)
{
    // All sixteen share January 2027: the sheet refuses a taken month, but a stored plan may hold
    // duplicates, and each still gets its own row.
    aendere([](Json& d) {
        d["sonstigeEinzahlungen"] = Json::array();
        for (int i = 0; i < 16; ++i)
            d["sonstigeEinzahlungen"].push_back(Json{{"datum", Datum{2027, 1, 1}.alsText()}, {"betrag", i}});
    });
    zeige();
    auto* kachel = finde(QStringLiteral("zahlung_neu_sonstigeEinzahlungen"));
    EXPECT_FALSE(kachel->isEnabled());
    EXPECT_EQ(texte(kachel), QStringLiteral("Höchstens 16 Zahlungen"));
    // The limit blocks only adding. The last row, index 15, can still be opened.
    EXPECT_NE(tippe(QStringLiteral("zahlung_sonstigeEinzahlungen_15")), nullptr);
    offenerDialog()->reject();
}

TEST(ZahlungsListen, SortiertNachDatumUndLegtFehlendeListeAn)
{
    Json d = Json::object();
    // Without an index the payment is added, and the missing list is created first. The second
    // call adds an earlier date, which moves to the front.
    wendeZahlungAn(d, "sonstigeAuszahlungen", std::nullopt, Json{{"datum", "2028-03-01"}, {"betrag", 1}});
    wendeZahlungAn(d, "sonstigeAuszahlungen", std::nullopt, Json{{"datum", "2027-11-01"}, {"betrag", 2}});
    EXPECT_EQ(d["sonstigeAuszahlungen"][0]["betrag"], 2);
    // An index refers to the sorted list. Index 0 is the entry of November 2027 with amount 2; its
    // replacement dated 2029 sorts behind March 2028 and ends up at index 1.
    wendeZahlungAn(d, "sonstigeAuszahlungen", 0, Json{{"datum", "2029-01-01"}, {"betrag", 3}});
    EXPECT_EQ(d["sonstigeAuszahlungen"][1]["betrag"], 3);
    // The "entfernen" mark deletes the entry at the index, here the one just moved to 1, and
    // leaves March 2028 alone.
    wendeZahlungAn(d, "sonstigeAuszahlungen", 1, Json{{"entfernen", true}});
    EXPECT_EQ(d["sonstigeAuszahlungen"], Json::parse(R"([{"datum":"2028-03-01","betrag":1}])"));
}

TEST_F(FinanzierungSeiteTest, KontozinsenInProzentUndReserve)
{
    // 0.07 * 100 gives 7.000000000000001 in floating point, so the row and the field must round to
    // show a plain 7.
    aendere([](Json& d) { d["habenzins"] = 0.07; });
    zeige();
    auto* zeile = finde(QStringLiteral("kontozinsen_zeile"));
    EXPECT_TRUE(
        texte(zeile).contains(QStringLiteral("7 % Guthaben · 10 % Dispo\nLiquiditätsreserve: 5.000\u00A0€")))
        << texte(zeile).toStdString();
    QDialog* d = tippe(QStringLiteral("kontozinsen_zeile"));
    EXPECT_EQ(feld(d, "guthabenzins")->text(), QStringLiteral("7"));
    EXPECT_EQ(feld(d, "liquiditaetsreserve")->text(), QStringLiteral("5000"));
    test::FinanzTest::foto(*d, "finanzierung_kontozinsen");
    feld(d, "guthabenzins")->setText(QStringLiteral("2,5"));
    // An empty rate is stored as 0, unlike an empty payment amount, which blocks the sheet.
    feld(d, "dispozins")->setText(QString());
    feld(d, "liquiditaetsreserve")->setText(QStringLiteral("0"));
    klicke(uebernehmen(d));
    EXPECT_EQ(dokument()["habenzins"], 0.025);
    EXPECT_EQ(dokument()["sollzins"], 0.0);
    // A reserve of 0 removes the key, and the row then drops its line for the reserve.
    EXPECT_FALSE(dokument().contains("liquiditaetsreserve"));
    zeige();
    EXPECT_EQ(texte(finde(QStringLiteral("kontozinsen_zeile"))),
              QStringLiteral("Guthaben- und Dispozins\n2,5 % Guthaben · 0 % Dispo"));
}

} // namespace
} // namespace kwx
