/*
 * Checks the company page: the summary texts for tax rates and payment distribution, and the rows,
 * switches and name sheet that edit the plan. The summaries are plain functions tested on models
 * or number series. The page tests set up the document, build the page, operate a control and read
 * the document back; switches and the legal form write at once, the name only when its sheet is
 * applied. After an edit the page is built again before its new look is examined.
 */
#include "input/unternehmen_seite.h"

#include "blatt_test_hilfen.h"
#include "core/formatierung.h"
#include "core/plan_lesen.h"
#include "shell/schalter_zeile.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Reads the sample plan with the given top-level keys replaced. Keys that are not given keep the
// sample's values, so a case has to name each field its expected text depends on.
PlanModell modell(const Json& aenderung)
{
    Json d = test::ladeMusterPlan();
    d.update(aenderung);
    return lesePlan(d);
}

TEST(UnternehmenSeite, SteuersaetzeNachRechtsform)
{
    struct Fall
    {
        Json aenderung;
        std::string text;
    };
    const Json gewst = {{"gewstPflicht", true}, {"gewstMesszahl", 0.035}, {"gewstHebesatz", 4}};
    const Fall faelle[] = {
        {{{"kapitalgesellschaft", true},
          {"kstSatz", 0.15},
          {"kstAbsenkung", true},
          {"soliSatz", 0.055},
          {"gewstPflicht", true},
          {"gewstMesszahl", 0.035},
          {"gewstHebesatz", 4},
          {"estSatz", 0.3},
          {"gewstFreibetrag", 24500}},
         "Körperschaftsteuer 15 % (ab 2028 gesenkt) · Solidaritätszuschlag 5,5 % · Messzahl 3,5 % · Hebesatz "
         "400 %"},
        // Without soli only the corporation tax; income tax and allowance never for a corporation.
        {{{"kapitalgesellschaft", true},
          {"kstSatz", 0.15},
          {"kstAbsenkung", false},
          {"soliSatz", 0},
          {"gewstPflicht", false},
          {"estSatz", 0.3}},
         "Körperschaftsteuer 15 %"},
        {{{"kapitalgesellschaft", false},
          {"gewstPflicht", true},
          {"gewstMesszahl", 0.035},
          {"gewstHebesatz", 4},
          {"estSatz", 0.2},
          {"gewstFreibetrag", 24500}},
         "Messzahl 3,5 % · Hebesatz 400 % · Einkommensteuer 20 % · Freibetrag " + formatiereBetrag(24500)},
        {{{"kapitalgesellschaft", false}, {"gewstPflicht", false}, {"estSatz", 0}}, ""},
    };
    // The changed keys are printed on failure, because the loop alone would not tell which case
    // broke.
    for (const Fall& f : faelle)
        EXPECT_EQ(steuersaetzeZusammenfassung(modell(f.aenderung)), f.text) << f.aenderung.dump();
}

TEST(UnternehmenSeite, VerteilungNenntJedenAnteil)
{
    // The index of a share is the delay in months. Shares of 0 are left out, and the wording
    // switches between "1 Monat" and "2 Monaten".
    EXPECT_EQ(verteilungsZusammenfassung(Reihe{0.6, 0.3, 0.1, 0, 0}),
              "60 % im selben Monat · 30 % nach 1 Monat · 10 % nach 2 Monaten");
    // The series may be longer than five entries: index 6 becomes "nach 6 Monaten" and the zeros
    // between are skipped.
    EXPECT_EQ(verteilungsZusammenfassung(Reihe{0, 0.5, 0, 0, 0, 0, 0.5}),
              "50 % nach 1 Monat · 50 % nach 6 Monaten");
    // With nothing to name the text is empty, for an all-zero series as for an empty one; the page
    // itself then shows "–".
    EXPECT_EQ(verteilungsZusammenfassung(Reihe{0, 0, 0}), "");
    EXPECT_EQ(verteilungsZusammenfassung(Reihe{}), "");
}

class UnternehmenSeiteTest : public test::BlattTest<UnternehmenSeite>
{
  protected:
    // Returns the whole row, whose own schalter() is the part to click. The cast is unchecked, so
    // the key must name a switch row.
    SchalterZeile* schalter(const char* schluessel)
    {
        return static_cast<SchalterZeile*>(finde(QString::fromLatin1(schluessel), seite.get()));
    }
};

TEST_F(UnternehmenSeiteTest, UmsatzsteuerAusSchaltetIstVersteuerungMitAus)
{
    aendere([](Json& d) {
        d["ustPflicht"] = true;
        d["istVersteuerung"] = true;
        d["ustQuartal"] = true;
    });
    zeige();
    // One click has to write two values: cash accounting must not stay on once VAT is off.
    schalter("ust_pflicht")->schalter()->click();
    EXPECT_EQ(dokument()["ustPflicht"], false);
    EXPECT_EQ(dokument()["istVersteuerung"], false);
    // The quarterly switch keeps its value, shown but disabled.
    zeige();
    EXPECT_TRUE(schalter("ust_quartal")->istAn());
    EXPECT_FALSE(schalter("ust_quartal")->isEnabled());
    EXPECT_FALSE(schalter("ist_versteuerung")->isEnabled());
    // On again: the stored (false) value stays.
    schalter("ust_pflicht")->schalter()->click();
    EXPECT_EQ(dokument()["istVersteuerung"], false);
    // Two clicks made two undo steps, and the first of them restores both values together. That
    // nothing is left to undo afterwards shows that the edit made through aendere is not recorded
    // as a step.
    u.speicher.rueckgaengig(id);
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["ustPflicht"], true);
    EXPECT_EQ(dokument()["istVersteuerung"], true);
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(UnternehmenSeiteTest, RechtsformUndGewerbesteuerSchreibenSofort)
{
    zeige();
    auto* kg = finde(QStringLiteral("rechtsform_kapitalgesellschaft"), seite.get());
    ASSERT_NE(kg, nullptr);
    QTest::mouseClick(kg, Qt::LeftButton);
    EXPECT_EQ(dokument()["kapitalgesellschaft"], true);
    // The page is rebuilt for the new legal form before its next switch is used.
    zeige();
    schalter("gewst_pflicht")->schalter()->click();
    EXPECT_EQ(dokument()["gewstPflicht"], false);
}

TEST_F(UnternehmenSeiteTest, OhneSteuerartenKeineBescheideUndKeineSaetze)
{
    zeige();
    // The rows are numbered by plan year from 0, so 2 is the last of the three.
    EXPECT_NE(finde(QStringLiteral("bescheide_0"), seite.get()), nullptr);
    EXPECT_NE(finde(QStringLiteral("bescheide_2"), seite.get()), nullptr);
    EXPECT_EQ(untertitel("bescheide_0"), "automatisch geschätzt");
    // Removes each source of a tax kind: no corporation tax for a sole trader, no trade tax duty,
    // and an income tax rate of 0. The assessment rows then vanish, while the rates row stays and
    // says "keine".
    aendere([](Json& d) {
        d["kapitalgesellschaft"] = false;
        d["gewstPflicht"] = false;
        d["estSatz"] = 0;
        d["forderungsverteilung"] = Json::array({0, 0, 0, 0, 0});
    });
    zeige();
    EXPECT_EQ(finde(QStringLiteral("bescheide_0"), seite.get()), nullptr);
    EXPECT_EQ(untertitel("steuersaetze"), "keine");
    EXPECT_EQ(untertitel("umsatzverteilung"), "–");
    // The period row names 14 and 4 years whatever the plan's own duration.
    EXPECT_TRUE(
        untertitel("planungszeitraum").endsWith("(bis 14 Jahre) oder verkürzen (mindestens 4 Jahre)."));
    EXPECT_TRUE(untertitel("planungszeitraum").startsWith("April 2027 bis Dezember 2029"));
}

TEST_F(UnternehmenSeiteTest, NameWirdGetrimmtUndDarfNichtLeerSein)
{
    // Without the key both the row and the sheet's field show the fallback "Plan".
    aendere([](Json& d) { d.erase("name"); });
    zeige();
    EXPECT_EQ(untertitel("unternehmen_name"), "Plan");
    tippe("unternehmen_name");
    EXPECT_EQ(feld("unternehmen_feld")->text(), "Plan");
    // Blanks count as an empty name: the hint appears and the sheet cannot be applied.
    schreibe("unternehmen_feld", "   ");
    EXPECT_EQ(blattHinweis(), "Bitte einen Namen eingeben.");
    EXPECT_FALSE(uebernehmenKnopf()->isEnabled());
    schreibe("unternehmen_feld", "  Café Lindner ");
    uebernimm();
    // Only the outer blanks are cut; the one inside the name stays.
    EXPECT_EQ(dokument()["name"], "Café Lindner");
}

} // namespace
} // namespace kwx
