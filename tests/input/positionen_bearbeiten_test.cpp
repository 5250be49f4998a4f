/*
 * Covers how edits to a line of a table reach the plan document. The first tests call the writing
 * functions on a small document; the others go through the dialogs for choosing a free row,
 * editing, splitting, renaming and opening the month grid. A dialog edits the row named by the
 * list's path and an index, and a sub-position has an index of its own. One dialog often opens the
 * next, so the tests wait and fetch the open one again. Stored months, undo steps and untouched
 * neighbours show what each path wrote.
 */
#include "input/positionen_bearbeiten.h"

#include "eingabe_test_hilfen.h"
#include "input/monatswerte_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The two names are the path to the rows inside the document. The last number is the plan year,
// counted from 0, which decides the month a new line starts in.
const PositionsListe raum{{"kosten", "raumkosten"}, PositionsArt::betrag, 0};

// One row with the optional keys set, so a test can see which of them an edit keeps and which it
// drops. There is no start date or length here, so the writing functions have to manage with the
// row itself.
Json kostenDokument()
{
    Json zeile = {{"name", "Miete"},
                  {"ustSatz", 0.19},
                  {"zahlungsziel", 1},
                  {"betrag", std::vector<double>(36, 800)},
                  {"steigerung", {{"betrag", 0.02}}},
                  {"saison", 2}};
    // The braces around `zeile` make an array of one row, which the tests read as index 0.
    return Json{{"kosten", {{"raumkosten", {zeile}}}}};
}

TEST(SchreibePositionsAenderung, EntfernenLeertDieZeileUndBehaeltNameUndSatz)
{
    Json d = kostenDokument();
    PositionsErgebnis weg;
    weg.entfernen = true;
    // Without a sub-position index the change is for the row itself.
    schreibePositionsAenderung(d, raum, 0, std::nullopt, weg);
    const Json& z = d["kosten"]["raumkosten"][0];
    EXPECT_EQ(z["name"], "Miete");
    EXPECT_EQ(z["ustSatz"], 0.19);
    EXPECT_EQ(z["zahlungsziel"], 1);
    EXPECT_EQ(z["saison"], 2);
    EXPECT_EQ(z["betrag"], Json(std::vector<double>(36, 0)));
    // Zero amounts are enough to make the row count as free again, although name, rate and term
    // are still there.
    EXPECT_FALSE(istBelegt(z, PositionsArt::betrag));
}

TEST(SchreibePositionsAenderung, AufteilenUndLetzteUnterpositionEntfernen)
{
    Json d = kostenDokument();
    PositionsErgebnis e;
    // When splitting, the name and the 900 go to the first sub-position. The row itself keeps
    // "Miete" and becomes the frame around it.
    e.name = "Ladenmiete";
    e.werte = {{"betrag", 900}};
    e.aufteilen = true;
    e.saison = 0;
    schreibePositionsAenderung(d, raum, 0, std::nullopt, e);
    const Json& z = d["kosten"]["raumkosten"][0];
    EXPECT_EQ(z["name"], "Miete");
    // The row's own months go to 0 so the amount is not counted twice. The month's total of 900
    // below comes from the sub-position alone.
    EXPECT_EQ(z["betrag"], Json(std::vector<double>(36, 0)));
    EXPECT_FALSE(z.contains("steigerung"));
    EXPECT_FALSE(z.contains("saison"));
    EXPECT_EQ(z["ustSatz"], 0.19);
    ASSERT_EQ(z["unterpositionen"].size(), 1u);
    EXPECT_EQ(z["unterpositionen"][0]["name"], "Ladenmiete");
    EXPECT_EQ(z["unterpositionen"][0]["betrag"][35], 900.0);
    EXPECT_DOUBLE_EQ(positionsMonatsbetrag(z, PositionsArt::betrag, 5), 900);

    // Returns the index of the sub-position it has added, which starts with 36 zeros.
    EXPECT_EQ(haengeUnterpositionAn(d, raum, 0), 1);
    EXPECT_EQ(d["kosten"]["raumkosten"][0]["unterpositionen"][1]["betrag"], Json(std::vector<double>(36, 0)));
    PositionsErgebnis weg;
    weg.entfernen = true;
    // Removing from the back keeps index 0 right for the one that is left. With the last one gone
    // the key goes too, so the row is an ordinary line again.
    schreibePositionsAenderung(d, raum, 0, 1, weg);
    schreibePositionsAenderung(d, raum, 0, 0, weg);
    EXPECT_FALSE(d["kosten"]["raumkosten"][0].contains("unterpositionen"));
}

TEST(SchreibeMonatswerte, SteigerungNurMitSaison)
{
    Json d = kostenDokument();
    // `saison` is left unset in this result, which means no change to it. The term of 0 removes
    // its key instead of storing a 0.
    PositionsErgebnis e;
    e.name = "Miete";
    e.steigerung = {{"betrag", 0.05}};
    e.zahlungsziel = 0;
    schreibeMonatswerte(d, raum, 0, std::nullopt, e, {{"betrag", std::vector<double>(36, 1)}});
    const Json& z = d["kosten"]["raumkosten"][0];
    EXPECT_EQ(z["steigerung"]["betrag"], 0.05); // `saison` 2 stays, so the increase stays
    EXPECT_FALSE(z.contains("zahlungsziel"));
    EXPECT_EQ(z["betrag"][0], 1.0);
    // An explicit 0 ends the seasonal pattern, and the yearly increase goes with it. The empty
    // lists pass no new month values.
    e.saison = 0;
    schreibeMonatswerte(d, raum, 0, std::nullopt, e, {});
    EXPECT_FALSE(d["kosten"]["raumkosten"][0].contains("steigerung"));
}

class BearbeitenTest : public test::EingabeTest
{
  protected:
    // Stands in for the page that the dialogs belong to. The references made by bezug point to it,
    // so it lives as long as the fixture.
    QWidget bildschirm;
    TabellenBezug bezug(PositionsListe liste, std::string titel)
    {
        return TabellenBezug{u.kontext(), id, std::move(titel), std::move(liste), &bildschirm};
    }
    // Looks up the open dialog at each call, because accepting or choosing something may replace
    // it with another.
    QDialog* sheet() { return offenerDialog(); }
};

TEST_F(BearbeitenTest, FreieZeileImZweitenJahrBeginntImJanuar)
{
    // The 1 is the second plan year, so the new line is to start in month 12, January 2028, and
    // not at the plan's start.
    const TabellenBezug b = bezug({{"erloese"}, PositionsArt::mengePreis, 1}, "Erlöse");
    waehleFreiePosition(b, {4, 5, 6});
    QDialog* wahl = sheet();
    ASSERT_NE(wahl, nullptr);
    // Choosing a row closes this list and opens the editor for it, so the dialog is fetched again
    // after waiting.
    QTest::mouseClick(finde(QStringLiteral("freie_zeile_4"), wahl), Qt::LeftButton);
    test::warteAufbau();
    QDialog* editor = sheet();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("editor_titel"), editor)->text(),
              QStringLiteral("Neue Position: Erlöse"));
    EXPECT_EQ(finde<QComboBox>(QStringLiteral("ab_monat"), editor)->currentText(),
              QStringLiteral("Januar 2028"));
    // A free row has nothing to remove, so the button is missing.
    EXPECT_EQ(finde(QStringLiteral("position_entfernen"), editor), nullptr);
    finde<QLineEdit>(QStringLiteral("wert_menge"), editor)->setText(QStringLiteral("10"));
    finde<QLineEdit>(QStringLiteral("wert_preis"), editor)->setText(QStringLiteral("2,5"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), editor), Qt::LeftButton);
    test::warteAufbau();
    const Json& r = dokument()["erloese"][4];
    // The values run from the chosen month to the end of the plan; month 11 before it stays at 0.
    EXPECT_EQ(r["menge"][11], 0.0);
    EXPECT_EQ(r["menge"][12], 10.0);
    EXPECT_EQ(r["preis"][35], 2.5);

    // In the first plan year a free row starts at the plan's start month (April).
    waehleFreiePosition(bezug({{"erloese"}, PositionsArt::mengePreis, 0}, "Erlöse"), {5});
    QTest::mouseClick(finde(QStringLiteral("freie_zeile_5"), sheet()), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(finde<QComboBox>(QStringLiteral("ab_monat"), sheet())->currentText(),
              QStringLiteral("April 2027"));
    sheet()->reject();
}

// An existing line with a different quantity in every month and a yearly price: "Übernehmen"
// without a change keeps every month; a changed field is written from the chosen month on.
TEST_F(BearbeitenTest, UnveraendertesUebernehmenBehaeltDieMonatswerte)
{
    aendere([](Json& d) {
        Json& r = d["erloese"][0];
        // The store brings seasonal lines up to date on an edit, so `saison` goes before 36
        // different quantities are put in.
        r.erase("saison");
        std::vector<double> menge(36), preis(36);
        for (int m = 0; m < 36; ++m) {
            // The quantity rises from 600 to 845 without a repeat and the price steps up each
            // January. A single value written over several months would show at once.
            menge[static_cast<std::size_t>(m)] = 600 + 7 * m;
            preis[static_cast<std::size_t>(m)] = m < 12 ? 8.9 : m < 24 ? 9.25 : 9.6;
        }
        r["menge"] = menge;
        r["preis"] = preis;
    });
    // A copy, so it still holds the old values after the dialogs have written to the plan.
    const Json vorher = dokument()["erloese"][0];
    const TabellenBezug b = bezug({{"erloese"}, PositionsArt::mengePreis, 0}, "Erlöse");
    const auto uebernimm = [&] {
        QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), sheet()), Qt::LeftButton);
        test::warteAufbau();
    };
    bearbeitePosition(b, 0, false);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("editor_titel"), sheet())->text(),
              QStringLiteral("Kaffeespezialitäten")); // the row's name, not only the table's
    uebernimm();
    for (const char* k : {"menge", "preis", "provision"})
        EXPECT_EQ(dokument()["erloese"][0][k], vorher[k]) << k;

    // Only the month choice changed: the refilled fields are still untouched.
    bearbeitePosition(b, 0, false);
    auto* monat = finde<QComboBox>(QStringLiteral("ab_monat"), sheet());
    // Month 14 is March 2028. Setting the index does not send `activated`, so the signal follows
    // by hand and lets the editor refill its fields for that month.
    monat->setCurrentIndex(monat->findData(14));
    emit monat->activated(monat->currentIndex());
    uebernimm();
    EXPECT_EQ(dokument()["erloese"][0]["menge"], vorher["menge"]);

    bearbeitePosition(b, 0, false);
    monat = finde<QComboBox>(QStringLiteral("ab_monat"), sheet());
    monat->setCurrentIndex(monat->findData(14));
    emit monat->activated(monat->currentIndex());
    finde<QLineEdit>(QStringLiteral("wert_preis"), sheet())->setText(QStringLiteral("9,9"));
    uebernimm();
    const Json& r = dokument()["erloese"][0];
    // Just the touched field is written: the quantities stay, and the price stays up to month 13.
    EXPECT_EQ(r["menge"], vorher["menge"]);
    EXPECT_EQ(r["preis"][13], vorher["preis"][13]);
    EXPECT_EQ(r["preis"][14], 9.9);
    EXPECT_EQ(r["preis"][23], 9.9);
    // 9.9 * 1.03 is 10.197, stored rounded as 10.2. The increase starts in January 2029, month 24,
    // so month 23 still has 9.9.
    EXPECT_EQ(r["preis"][35], 10.2); // the stored 3 % a year from the next January
}

// A founder types quantity and price into a new line and then opens the month values: the
// grid starts from the typed numbers, and its "Übernehmen" stores them with the cell changed.
TEST_F(BearbeitenTest, MonatswerteStartenMitDenGetipptenZahlen)
{
    const TabellenBezug b = bezug({{"erloese"}, PositionsArt::mengePreis, 0}, "Erlöse");
    waehleFreiePosition(b, {5});
    QTest::mouseClick(finde(QStringLiteral("freie_zeile_5"), sheet()), Qt::LeftButton);
    test::warteAufbau();
    QDialog* editor = sheet();
    ASSERT_NE(editor, nullptr);
    finde<QLineEdit>(QStringLiteral("wert_menge"), editor)->setText(QStringLiteral("400"));
    finde<QLineEdit>(QStringLiteral("wert_preis"), editor)->setText(QStringLiteral("2,5"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("monatswerte_bearbeiten"), editor), Qt::LeftButton);
    test::warteAufbau();
    MonatswerteEditor* raster = nullptr;
    // The grid has a window of its own and is not part of the sheet, so the search goes through
    // the top-level windows and takes the first match.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QWidget* e = w->findChild<QWidget*>(QStringLiteral("monatswerte_editor")); e && !raster)
            raster = static_cast<MonatswerteEditor*>(e);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("monatswert_menge_2"), raster)->text(),
              QString()); // before April
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("monatswert_menge_3"), raster)->text(), QStringLiteral("400"));
    // The typed price already reaches to the last month in the grid, although the plan itself
    // still has zeros.
    EXPECT_EQ(raster->werteListen().at("preis")[35], 2.5);
    EXPECT_EQ(dokument()["erloese"][5]["menge"][3], 0.0); // nothing stored yet
    // Changes month 6 and leaves the months before it, so the 400 from April has to be stored next
    // to the 600.
    raster->uebernehmeMonatswert("menge", 6, QStringLiteral("600"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("monatswerte_uebernehmen"), raster->window()),
                      Qt::LeftButton);
    test::warteAufbau();
    const Json& r = dokument()["erloese"][5];
    EXPECT_EQ(r["menge"][3], 400.0);
    EXPECT_EQ(r["menge"][6], 600.0);
    EXPECT_EQ(r["preis"][3], 2.5);
    // March lies before the plan's start in April, so it stays at 0 after storing.
    EXPECT_EQ(r["preis"][2], 0.0);
}

TEST_F(BearbeitenTest, GleicheNamenNurEinmalAngeboten)
{
    // Sets up the kinds of names the list tells apart: NN with a number, an empty name, and one
    // name used twice.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        d["erloese"][4]["name"] = "NN4";
        d["erloese"][5]["name"] = "NN5";
        d["erloese"][6]["name"] = "";
        d["erloese"][7]["name"] = "Tee";
        d["erloese"][8]["name"] = "Tee";
    });
    waehleFreiePosition(bezug({{"erloese"}, PositionsArt::mengePreis, 0}, "Erlöse"), {4, 5, 6, 7, 8});
    QDialog* wahl = sheet();
    // An empty text means that the row is not offered, which is how the second "Tee" is checked.
    const auto titel = [&](int r) {
        QWidget* z = finde(QStringLiteral("freie_zeile_%1").arg(r), wahl);
        return z ? z->findChild<QLabel*>(QStringLiteral("zeile_titel"))->text() : QString();
    };
    EXPECT_EQ(titel(4), QStringLiteral("Eigene Position (NN4)"));
    EXPECT_EQ(titel(5), QStringLiteral("Eigene Position (NN5)"));
    // An empty name is replaced by the row's position, counted from 1, so index 6 becomes 7.
    EXPECT_EQ(titel(6), QStringLiteral("Freie Zeile 7"));
    EXPECT_EQ(titel(7), QStringLiteral("Tee"));
    EXPECT_EQ(titel(8), QString());
    wahl->reject();
    test::warteAufbau();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(BearbeitenTest, NeueUnterpositionNurMitBetrag)
{
    const TabellenBezug b = bezug(raum, "Raumkosten");
    const std::string vorher = dokument().dump();
    // The -1 asks for a new sub-position and is no index; the editor's title confirms it.
    bearbeitePosition(b, 0, true, std::nullopt, -1);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("editor_titel"), sheet())->text(),
              QStringLiteral("Neue Unterposition: Miete"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), sheet()), Qt::LeftButton);
    test::warteAufbau();
    // Accepting without an amount must leave no trace, not even an empty sub-position. Comparing
    // the dumped text covers the whole document.
    EXPECT_EQ(dokument().dump(), vorher);

    bearbeitePosition(b, 0, true, std::nullopt, -1);
    finde<QLineEdit>(QStringLiteral("wert_betrag"), sheet())->setText(QStringLiteral("120"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), sheet()), Qt::LeftButton);
    test::warteAufbau();
    const Json& unter = dokument()["kosten"]["raumkosten"][0]["unterpositionen"];
    ASSERT_EQ(unter.size(), 1u);
    EXPECT_EQ(unter[0]["betrag"][35], 120.0);
    // Two updates: the values first, then the empty sub-position.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["kosten"]["raumkosten"][0]["unterpositionen"][0]["betrag"][35], 0.0);
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument().dump(), vorher);
}

TEST_F(BearbeitenTest, AufteilenOeffnetDenEditorDerNaechstenUnterposition)
{
    const TabellenBezug b = bezug(raum, "Raumkosten");
    // Copied before the split, since the row is read from the changed plan afterwards.
    const Json alterName = dokument()["kosten"]["raumkosten"][0]["name"];
    bearbeitePosition(b, 0, false);
    QDialog* editor = sheet();
    finde<QLineEdit>(QStringLiteral("editor_name"), editor)->setText(QStringLiteral("Ladenmiete"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("aufteilen"), editor), Qt::LeftButton);
    test::warteAufbau();
    const Json& z = dokument()["kosten"]["raumkosten"][0];
    // The typed name goes to the first sub-position and the row keeps its old one, with its own
    // months at 0.
    EXPECT_EQ(z["unterpositionen"][0]["name"], "Ladenmiete");
    EXPECT_EQ(z["name"], alterName);
    EXPECT_EQ(z["betrag"][20], 0.0);
    QDialog* naechster = sheet();
    ASSERT_NE(naechster, nullptr);
    // Splitting leads straight on to the editor for the next sub-position, so a different dialog
    // is open now. The old pointer is compared, not used.
    EXPECT_NE(naechster, editor);
    EXPECT_TRUE(finde<QLabel>(QStringLiteral("editor_titel"), naechster)
                    ->text()
                    .startsWith(QStringLiteral("Neue Unterposition: ")));
    naechster->reject();
}

TEST_F(BearbeitenTest, UmbenennenNurBeiNeuemNamen)
{
    const TabellenBezug b = bezug(raum, "Raumkosten");
    const auto antworte = [&](const QString& text) {
        // Opens the dialog with the name stored at that moment, so the lambda can be called
        // several times in a row.
        QWidget* d = umbenennePosition(b, 0, dokument()["kosten"]["raumkosten"][0]["name"]);
        finde<QLineEdit>(QStringLiteral("umbenennen_feld"), d)->setText(text);
        QTest::mouseClick(finde<QPushButton>(QStringLiteral("umbenennen_ok"), d), Qt::LeftButton);
        test::warteAufbau();
    };
    const std::string name = dokument()["kosten"]["raumkosten"][0]["name"];
    // Spaces around the name do not count, so this equals the old name. A name of blanks is no
    // name, and neither answer may leave an undo step.
    antworte(QString::fromStdString(name) + QStringLiteral(" "));
    antworte(QStringLiteral("   "));
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
    // The blanks are cut off before storing, so the plan gets "Laden".
    antworte(QStringLiteral(" Laden "));
    EXPECT_EQ(dokument()["kosten"]["raumkosten"][0]["name"], "Laden");
}

TEST_F(BearbeitenTest, NachVerschwundenemBildschirmKeinSchreiben)
{
    // A page of its own instead of the fixture's, so that it can be deleted while the editor is
    // open.
    auto anderer = std::make_unique<QWidget>();
    TabellenBezug b{u.kontext(), id, "Raumkosten", raum, anderer.get()};
    bearbeitePosition(b, 0, false);
    QDialog* editor = sheet();
    finde<QLineEdit>(QStringLiteral("wert_betrag"), editor)->setText(QStringLiteral("1"));
    // The editor outlives the page and can still be clicked. It has to notice that the page is
    // gone and write nothing, which the empty undo history shows.
    anderer.reset();
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), editor), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

} // namespace
} // namespace kwx
