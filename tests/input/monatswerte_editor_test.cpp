/*
 * Tests the grid in which a user edits single months of a line, both as a bare widget and inside
 * the page that opens it. Typing in a cell updates the editor's lists at once, and following
 * months that held the same value change with it. Months are numbered through the whole plan from
 * 0 to 35, also in cell names, while the grid shows one year at a time. Changing the year rebuilds
 * the cells, so the tests wait and look them up again. The lists leave the editor page through a
 * callback, which gets nothing when the user goes back.
 */
#include "input/monatswerte_editor.h"

#include "core/formatierung.h"
#include "eingabe_test_hilfen.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/jahres_auswahl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kwx {
namespace {

const PositionsListe erloese{{"erloese"}, PositionsArt::mengePreis, 0};

class MonatswerteTest : public test::EingabeTest
{
  protected:
    // The window is the editor's Qt parent, but this pointer deletes it. Going first, the editor
    // leaves the window's list of children, so the window does not delete it a second time.
    std::unique_ptr<MonatswerteEditor> editor;

    // Fills the quantities up to 36 months with the last value given, so {100, 8, 8, 100} goes on
    // with 100 to the end. An empty list gives zeros, and `extra` can add or replace keys of the
    // row.
    MonatswerteEditor& zeige(std::vector<double> menge, int jahr = 0, Json extra = Json::object())
    {
        menge.resize(36, menge.empty() ? 0 : menge.back());
        Json p = {{"name", "A"},
                  {"menge", menge},
                  {"preis", std::vector<double>(36, 2)},
                  {"provision", std::vector<double>(36, 0)}};
        p.update(extra);
        // The callback works out a month's amount by laying the editor's current lists over a copy
        // of the row. It keeps its own copy of `p`, because it is still called after zeige has
        // returned.
        editor = std::make_unique<MonatswerteEditor>(
            u.kontext(), plan(), p, werteFelder(erloese), jahr, [p](const WerteListen& l, int m) {
                Json k = p;
                for (const auto& [s, w] : l)
                    k[s] = w;
                return positionsMonatsbetrag(k, PositionsArt::mengePreis, m);
            });
        // Qt hides a widget when it gets a new parent, so show() has to come after this.
        editor->setParent(u.fenster.get());
        editor->resize(900, 800);
        editor->show();
        test::warteAufbau();
        return *editor;
    }
    // `m` is the month within the plan, not within the year on show: January of the second year is
    // 12.
    QLineEdit* zelle(const char* k, int m)
    {
        return finde<QLineEdit>(QStringLiteral("monatswert_%1_%2").arg(QLatin1String(k)).arg(m),
                                editor.get());
    }
    // Types the text key by key into the cell, as a user does.
    void tippe(const char* k, int m, const QString& text)
    {
        QLineEdit* e = zelle(k, m);
        ASSERT_NE(e, nullptr);
        // The focus starts the edit and fixes which months go along. The Backspace empties the
        // cell even when `text` is empty, so that case stands for clearing it.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // Returns the first `n` months as a copy; `n` must not exceed the 36 there are.
    std::vector<double> menge(int n) const
    {
        const auto& l = editor->werteListen().at("menge");
        return {l.begin(), l.begin() + n};
    }
};

TEST_F(MonatswerteTest, FolgemonateMitDemBisherigenWertAendernSichMit)
{
    // The run of 100 covers months 0 to 2 and ends at the first 50, so month 3 and what follows
    // stay.
    zeige({100, 100, 100, 50, 50});
    tippe("menge", 0, QStringLiteral("80"));
    EXPECT_EQ(menge(5), (std::vector<double>{80, 80, 80, 50, 50}));
    EXPECT_EQ(zelle("menge", 2)->text(), QStringLiteral("80"));
}

// The run is fixed when the editing begins: the intermediate "8" does not pull in the 8s.
TEST_F(MonatswerteTest, LaufStehtBeimBeginnDesTippensFest)
{
    zeige({100, 8, 8, 100});
    tippe("menge", 0, QStringLiteral("80"));
    EXPECT_EQ(menge(4), (std::vector<double>{80, 8, 8, 100}));
}

TEST_F(MonatswerteTest, OhneSchalterNurDerMonat)
{
    zeige({100, 100, 100, 50});
    // The switch is on when the editor opens, so one click turns it off.
    QTest::mouseClick(finde(QStringLiteral("schalter"), editor.get()), Qt::LeftButton);
    EXPECT_FALSE(editor->folgemonateMitaendern());
    tippe("menge", 0, QStringLiteral("80"));
    EXPECT_EQ(menge(4), (std::vector<double>{80, 100, 100, 50}));
}

TEST_F(MonatswerteTest, LaufGehtInsNaechsteJahrUndLeerenSetztNull)
{
    // The 9 in month 20 ends the run of sevens. Clearing month 5 sets months 5 to 19 to 0, across
    // the turn of the year at 12, and a 0 is shown as an empty cell.
    std::vector<double> m(36, 7);
    m[20] = 9;
    zeige(m);
    tippe("menge", 5, QString());
    EXPECT_EQ(editor->werteListen().at("menge")[19], 0.0);
    EXPECT_EQ(editor->werteListen().at("menge")[20], 9.0);
    EXPECT_EQ(zelle("menge", 6)->text(), QString());
    editor->waehleJahr(1);
    test::warteAufbau();
    EXPECT_EQ(zelle("menge", 19)->text(), QString());
    EXPECT_EQ(zelle("menge", 20)->text(), QStringLiteral("9"));
    // The price is 2 in every month, so 9 pieces make 18.
    EXPECT_EQ(finde<QLabel>(QStringLiteral("monatsbetrag_20"), editor.get())->text().toStdString(),
              formatiereBetrag(18));
}

TEST_F(MonatswerteTest, ProvisionInProzentAlsBruchteil)
{
    zeige({1});
    tippe("provision", 3, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(editor->werteListen().at("provision")[3], 0.05);
}

TEST_F(MonatswerteTest, SaisonhinweisAbDemJahrNachDerVorlage)
{
    // `saison` counts years from 1, so 2 is the year with index 1, which is 2028. That year can be
    // edited without a note; the one after it repeats it and points back.
    zeige({1}, 1, Json{{"saison", 2}});
    EXPECT_EQ(finde<HinweisBox>(QStringLiteral("saison_hinweis"), editor.get()), nullptr);
    editor->waehleJahr(2);
    test::warteAufbau();
    auto* hinweis = finde<HinweisBox>(QStringLiteral("saison_hinweis"), editor.get());
    ASSERT_NE(hinweis, nullptr);
    EXPECT_TRUE(hinweis->findChildren<QLabel*>().last()->text().contains(
        QStringLiteral("Ändere die Werte deshalb in 2028")));
}

TEST_F(MonatswerteTest, ZurueckPfeilVerwirftUebernehmenLiefertListen)
{
    std::vector<std::optional<WerteListen>> ergebnisse;
    const Json p = dokument()["erloese"][0];
    // The same change is made in both rounds, so the results differ just by the button that closes
    // the page.
    for (bool uebernehmen : {false, true}) {
        MonatswerteEditor* e = oeffneMonatswerteEditor(
            u.kontext(), plan(), "Kaffee", p, werteFelder(erloese), 0,
            [](const WerteListen&, int) { return 0.0; },
            [&](std::optional<WerteListen> l) { ergebnisse.push_back(std::move(l)); });
        test::warteAufbau();
        e->uebernehmeMonatswert("menge", 3, QStringLiteral("1"));
        // Looked up before the click, since the click closes the page.
        QWidget* seite = e->window();
        if (uebernehmen)
            QTest::mouseClick(finde<QPushButton>(QStringLiteral("monatswerte_uebernehmen"), seite),
                              Qt::LeftButton);
        else
            QTest::mouseClick(finde<QToolButton>(QStringLiteral("seite_zurueck"), seite), Qt::LeftButton);
        test::warteAufbau();
    }
    // Each opening reports exactly once: without a value after going back, with complete lists of
    // 36 months after accepting.
    ASSERT_EQ(ergebnisse.size(), 2u);
    EXPECT_FALSE(ergebnisse[0].has_value());
    ASSERT_TRUE(ergebnisse[1].has_value());
    EXPECT_EQ(ergebnisse[1]->at("menge")[3], 1.0);
    EXPECT_EQ(ergebnisse[1]->at("menge").size(), 36u);
}

// A click selects the cell's text, so a digit replaces the value as in a spreadsheet; the cell
// shows the number as read once it is left ("20.5" is 20,5, not 205).
TEST_F(MonatswerteTest, KlickMarkiertUndVerlassenZeigtDenGelesenenWert)
{
    zeige({812});
    QLineEdit* e = zelle("menge", 3);
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 6, e->height() / 2));
    test::warteAufbau();
    QTest::keyClicks(e, QStringLiteral("9"));
    EXPECT_EQ(e->text(), QStringLiteral("9"));
    // Had the click left the old text unselected, the digit would have joined the 812 instead of
    // replacing it.
    EXPECT_EQ(menge(4)[3], 9);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("20.5"));
    // Tab leaves the cell, and that is when the typed text gives way to the number in its usual
    // form.
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->text(), QStringLiteral("20,5"));
    EXPECT_EQ(menge(4)[3], 20.5);
}

// Choosing another year with Space rebuilds the page; the focus stays on that year's chip.
TEST_F(MonatswerteTest, JahreswechselBehaeltDenFokus)
{
    zeige({100});
    // Qt has a focus widget just in an active window, so the window is made active before the
    // focus is checked.
    u.fenster->activateWindow();
    QApplication::setActiveWindow(u.fenster.get());
    auto* chip = finde<QPushButton>(QStringLiteral("jahr_1"), editor.get());
    ASSERT_NE(chip, nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    test::warteAufbau();
    EXPECT_EQ(editor->gewaehltesJahr(), 1);
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    // The rebuilt page has a new chip with the same name. The old pointer is compared but not
    // followed, because its widget may be gone by now.
    EXPECT_NE(fokus, chip);
    EXPECT_EQ(fokus->objectName(), QStringLiteral("jahr_1"));
    EXPECT_TRUE(editor->isAncestorOf(fokus));
}

} // namespace
} // namespace kwx
