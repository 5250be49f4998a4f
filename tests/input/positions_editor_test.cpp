/*
 * Operates the position editor through its widgets and checks the PositionsErgebnis it hands back.
 * oeffne builds the sheet from a list's fields, a row and options, and its callback stores the
 * outcome in the fixture. Tests then find widgets by key inside that sheet, change them and
 * confirm with klicke, which expects the sheet to close with a result. Opening and closing are
 * each followed by warteAufbau before the next lookup or check.
 */
#include "input/positions_editor.h"

#include "eingabe_test_hilfen.h"
#include "input/positionen.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/segment_auswahl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class PositionsEditorTest : public test::EingabeTest
{
  protected:
    // The inner optional is empty when the sheet was dismissed without a result.
    std::optional<std::optional<PositionsErgebnis>> ergebnis; // outer: the sheet has closed
    // The sheet opened last, replaced by each oeffne. All lookups through im start from it.
    QDialog* blatt = nullptr;

    // Without p the fixture's own plan is used, and ohneFelder passes no value fields whatever the
    // list would offer. An outcome stored earlier is not cleared here, so a test that opens a
    // second sheet has to reset ergebnis itself before checking it.
    void oeffne(const PositionsListe& liste, const Json& position, PositionsEditorOptionen o,
                bool mitZiel = true, PlanPtr p = nullptr, bool ohneFelder = false)
    {
        blatt = oeffnePositionsEditor(u.kontext(), "Erklärung",
                                      ohneFelder ? std::vector<Wertfeld>{} : werteFelder(liste), mitZiel,
                                      p ? p : plan(), "Titel", position, o,
                                      [this](std::optional<PositionsErgebnis> e) { ergebnis = e; });
        test::warteAufbau();
    }
    // With the default QWidget a key is found whatever its widget type, which suits checks that
    // something is absent.
    template <class T = QWidget> T* im(const char* schluessel)
    {
        return finde<T>(QString::fromLatin1(schluessel), blatt);
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to reach handlers connected to it. A failing ASSERT leaves only this helper;
    // the calling test runs on.
    void waehle(const char* schluessel, int index)
    {
        auto* box = im<QComboBox>(schluessel);
        ASSERT_NE(box, nullptr) << schluessel;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Returns a copy of the result. If none arrived, the failure is recorded and a default result
    // returned, so the caller never dereferences an empty optional.
    PositionsErgebnis klicke(const char* knopf)
    {
        QTest::mouseClick(im<QPushButton>(knopf), Qt::LeftButton);
        test::warteAufbau();
        EXPECT_TRUE(ergebnis && *ergebnis);
        return ergebnis && *ergebnis ? **ergebnis : PositionsErgebnis{};
    }
    const Json& erloes(int r) { return dokument()["erloese"][r]; }
};

const PositionsListe erloese{{"erloese"}, PositionsArt::mengePreis, 0};

// Choosing another month refills the untouched monthly fields from the stored values of that
// month; a typed field keeps its text, and typing never rebuilds the sheet.
TEST_F(PositionsEditorTest, MonatswechselFuelltUnberuehrteFelderNach)
{
    PositionsEditorOptionen o;
    o.abMonat = 3;
    o.istErloes = true;
    oeffne(erloese, erloes(0), o);
    auto* menge = im<QLineEdit>("wert_menge");
    auto* preis = im<QLineEdit>("wert_preis");
    EXPECT_EQ(menge->text(), QStringLiteral("1800"));
    EXPECT_EQ(preis->text(), QStringLiteral("3,4"));
    preis->setFocus();
    QTest::keyClicks(preis, QStringLiteral("9"));
    // The same pointer and the kept focus are the evidence: a rebuilt sheet would have a new line
    // edit without focus.
    EXPECT_EQ(im<QLineEdit>("wert_preis"), preis);
    EXPECT_TRUE(preis->hasFocus());
    // Index 12 is January of the second year. The untouched quantity moves from 1800 to 2400,
    // while the price keeps the typed 3,49.
    waehle("ab_monat", 12);
    EXPECT_EQ(menge->text(), QStringLiteral("2400"));
    EXPECT_EQ(preis->text(), QStringLiteral("3,49"));
    const PositionsErgebnis e = klicke("editor_uebernehmen");
    EXPECT_EQ(e.abMonat, 12);
    EXPECT_DOUBLE_EQ(e.werte.at("menge"), 2400);
    EXPECT_DOUBLE_EQ(e.werte.at("preis"), 3.49);
    // Untouched fields are reported too, with the stored value of the chosen month, so werte is
    // not limited to what was typed.
    EXPECT_DOUBLE_EQ(e.werte.at("provision"), erloes(0)["provision"][12].get<double>());
    EXPECT_DOUBLE_EQ(e.steigerung.at("preis"), 0.03);
    EXPECT_EQ(e.zahlungsziel, -1); // no term of its own
    EXPECT_EQ(e.saison, std::nullopt);
    EXPECT_EQ(e.name, "Kaffeespezialitäten");
}

// The wrapping row of fields is as tall as its rows: the payment term, alone in the last row,
// shows whole instead of being cut to the row's share or pushed out of sight.
TEST_F(PositionsEditorTest, ZahlungszielStehtGanzInDerFeldreihe)
{
    PositionsEditorOptionen o;
    o.istErloes = true;
    oeffne(erloese, erloes(0), o);
    auto* box = im<QComboBox>("zahlungsziel");
    ASSERT_NE(box, nullptr);
    // The three steps up depend on how the sheet nests its containers; with one more or one fewer,
    // the checks below would measure a different widget.
    QWidget* reihe = box->parentWidget()->parentWidget()->parentWidget();
    // Maps the bottom edge of the box into the row's coordinates: a value beyond the row's height
    // would mean the box is cut off.
    EXPECT_LE(box->mapTo(reihe, QPoint(0, box->height())).y(), reihe->height());
    EXPECT_GE(box->width(), box->sizeHint().width());
}

TEST_F(PositionsEditorTest, ZahlenregelnUndEigenesZiel)
{
    PositionsEditorOptionen o;
    Json p = erloes(0);
    // A placeholder name appears as an empty field, and leaving it empty returns "NN3" again, so
    // confirming does not lose it.
    p["name"] = "NN3";
    p["zahlungsziel"] = 2;
    oeffne(erloese, p, o);
    EXPECT_EQ(im<QLineEdit>("editor_name")->text(), QString());
    // The dot groups thousands and the comma marks decimals, giving 1234.5; "19%" becomes 0.19 and
    // unreadable text 0. An empty increase produces no entry at all, while "-5" becomes -0.05.
    im<QLineEdit>("wert_preis")->setText(QStringLiteral("1.234,5"));
    im<QLineEdit>("wert_provision")->setText(QStringLiteral("19%"));
    im<QLineEdit>("wert_menge")->setText(QStringLiteral("viele"));
    im<QLineEdit>("steigerung_preis")->setText(QString());
    im<QLineEdit>("steigerung_menge")->setText(QStringLiteral("-5"));
    EXPECT_EQ(im<QComboBox>("zahlungsziel")->currentText(), QStringLiteral("60 Tage"));
    EXPECT_EQ(im("zahlungsziel_monate"), nullptr);
    // The last entry stands for a term of one's own. Only choosing it creates the months field,
    // which starts with the current 2; the 30 typed there is limited to 24.
    waehle("zahlungsziel", im<QComboBox>("zahlungsziel")->count() - 1);
    auto* monate = im<QLineEdit>("zahlungsziel_monate");
    ASSERT_NE(monate, nullptr);
    EXPECT_EQ(monate->text(), QStringLiteral("2"));
    monate->selectAll();
    QTest::keyClicks(monate, QStringLiteral("30"));
    const PositionsErgebnis e = klicke("editor_uebernehmen");
    EXPECT_EQ(e.name, "NN3");
    EXPECT_DOUBLE_EQ(e.werte.at("preis"), 1234.5);
    EXPECT_DOUBLE_EQ(e.werte.at("provision"), 0.19);
    EXPECT_DOUBLE_EQ(e.werte.at("menge"), 0);
    EXPECT_EQ(e.steigerung.count("preis"), 0u);
    EXPECT_DOUBLE_EQ(e.steigerung.at("menge"), -0.05);
    EXPECT_EQ(e.zahlungsziel, 24);
    EXPECT_EQ(e.ustSatz, 0.19);
}

TEST_F(PositionsEditorTest, SaisonjahreFolgenDerPlanlaenge)
{
    // Pairs of plan length and expected number of choices. They start at year 2 and stop before
    // the plan's last year, with no more than three: 4 years offer 2 and 3, 6 years offer 2, 3 and
    // 4.
    for (const auto& [jahre, segmente] : std::vector<std::pair<int, int>>{{3, 1}, {4, 2}, {6, 3}}) {
        Json d = test::ladeMusterPlan();
        d["years"] = jahre;
        const PlanPtr p = u.speicher.fuegePlanHinzu(d);
        PositionsEditorOptionen o;
        o.mitSaison = true;
        Json pos = p->dokument()["erloese"][0];
        pos["saison"] = 2;
        oeffne(erloese, pos, o, true, p);
        auto* auswahl = im<SegmentAuswahl>("saison_jahr");
        ASSERT_NE(auswahl, nullptr) << jahre;
        EXPECT_NE(auswahl->segment(segmente - 1), nullptr) << jahre;
        EXPECT_EQ(auswahl->segment(segmente), nullptr) << jahre;
        EXPECT_EQ(auswahl->segment(0)->text(), QStringLiteral("2. Jahr (2028)"));
        // Each round opens its own sheet, so this one is closed before blatt is overwritten.
        blatt->reject();
        test::warteAufbau();
    }
}

TEST_F(PositionsEditorTest, SaisonSchalterUndHinweis)
{
    Json d = test::ladeMusterPlan();
    d["years"] = 5;
    const PlanPtr p = u.speicher.fuegePlanHinzu(d);
    PositionsEditorOptionen o;
    o.mitSaison = true;
    Json pos = p->dokument()["erloese"][1];
    // Without a stored season the switch starts off, and the year selection does not exist until
    // the switch is clicked.
    pos.erase("saison");
    oeffne(erloese, pos, o, true, p);
    EXPECT_EQ(im("saison_jahr"), nullptr);
    im<SchalterZeile>("saison_schalter")->schalter()->click();
    // Segment 0 is year 2, so segment 1 is year 3, which is 2029 in a plan starting in 2027. Hence
    // the hint names 2030 as the first repeating year and the result is 3.
    QTest::mouseClick(im<SegmentAuswahl>("saison_jahr")->segment(1), Qt::LeftButton);
    EXPECT_EQ(
        im<QLabel>("saison_hinweis")->text(),
        QStringLiteral("Ab 2030 wiederholen sich die Monatswerte von 2029 Monat für Monat, jeweils mit der "
                       "Steigerung pro Jahr."));
    EXPECT_EQ(klicke("editor_uebernehmen").saison, 3);
}

// The numbers typed before "Monatswerte einzeln bearbeiten" go along, marked as changed.
TEST_F(PositionsEditorTest, MonatswerteNehmenDieGetipptenWerteMit)
{
    PositionsEditorOptionen o;
    o.mitMonatswerten = true;
    oeffne(erloese, erloes(0), o);
    im<QLineEdit>("wert_menge")->setText(QStringLiteral("5"));
    const PositionsErgebnis e = klicke("monatswerte_bearbeiten");
    EXPECT_TRUE(e.monatswerteBearbeiten);
    EXPECT_EQ(e.werte.at("menge"), 5.0);
    // unveraendert holds the keys of fields nobody edited: the price is in it, the quantity is
    // not.
    EXPECT_EQ(e.unveraendert.count("menge"), 0u);
    EXPECT_EQ(e.unveraendert.count("preis"), 1u);
    EXPECT_FALSE(e.aufteilen);
}

TEST_F(PositionsEditorTest, ProvisionsEditorZeigtNurSatzUndZiel)
{
    PositionsEditorOptionen o;
    o.mitName = false;
    // No value fields and a row holding nothing but the VAT rate: what remains is the rate and the
    // payment term.
    oeffne(erloese, Json{{"ustSatz", 0.07}}, o, true, nullptr, true);
    blatt->resize(640, 700);
    for (const char* fehlt : {"editor_name", "ab_monat", "steigerung_hinweis", "aufteilen",
                              "position_entfernen", "monatswerte_bearbeiten", "saison_schalter"})
        EXPECT_EQ(im(fehlt), nullptr) << fehlt;
    EXPECT_NE(im("kostenart_erklaerung"), nullptr);
    EXPECT_EQ(im<QComboBox>("ust")->currentText(), QStringLiteral("7 %"));
    EXPECT_EQ(im<QComboBox>("zahlungsziel")->itemText(0), QStringLiteral("sofort (im selben Monat)"));
    const PositionsErgebnis e = klicke("editor_uebernehmen");
    // Without a name field the result carries "-", which counts as no name. As the row has no term
    // and istErloes is not set, the term starts at 0, immediate payment.
    EXPECT_EQ(e.name, "-");
    EXPECT_TRUE(e.werte.empty());
    EXPECT_TRUE(e.steigerung.empty());
    EXPECT_EQ(e.zahlungsziel, 0);
    EXPECT_EQ(e.ustSatz, 0.07);
}

TEST_F(PositionsEditorTest, EntfernenUndWegtippen)
{
    PositionsEditorOptionen o;
    o.entfernbar = true;
    oeffne(erloese, erloes(0), o);
    const PositionsErgebnis e = klicke("position_entfernen");
    EXPECT_TRUE(e.entfernen);
    EXPECT_EQ(e.name, "");
    oeffne(erloese, erloes(0), o);
    // Clears the result of the first sheet, which would otherwise satisfy the check below. Doing
    // so after opening is fine, since the callback reports only on closing.
    ergebnis.reset();
    blatt->reject();
    test::warteAufbau();
    ASSERT_TRUE(ergebnis.has_value());
    EXPECT_FALSE(ergebnis->has_value());
}

} // namespace
} // namespace kwx
