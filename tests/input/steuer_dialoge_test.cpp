/*
 * Covers the tax payment dates and the two sheets for tax assessments and tax rates, which are
 * opened from the company page. The plain tests turn a plan document into a PlanModell and check
 * which tax kinds, dates and entries result from it. The sheet tests start from a stored document,
 * type into the fields, apply, and compare what was written back. Stored entries are keyed by tax
 * kind and period, so a missing key, meaning automatic, differs from an entered 0.
 */
#include "input/steuer_dialoge.h"

#include "blatt_test_hilfen.h"
#include "core/plan_lesen.h"
#include "input/unternehmen_seite.h"
#include "shell/schalter_zeile.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Keeps the order of the dates, so comparing the result checks their sequence as well as their
// content.
std::vector<std::string> schluessel(const std::vector<SteuerTermin>& termine)
{
    std::vector<std::string> s;
    for (const SteuerTermin& t : termine)
        s.push_back(t.schluessel);
    return s;
}

// The sample plan: a sole trader from April 2027 for three years, trade tax in February, May,
// August and November, income tax 20 %.
TEST(SteuerDialoge, TermineAbDemStartmonatJeArt)
{
    const PlanModell m = lesePlan(test::ladeMusterPlan());
    ASSERT_EQ(steuerArten(m).size(), 2u);
    EXPECT_EQ(steuerArten(m)[0].code, "gewst");
    EXPECT_EQ(steuerArten(m)[1].code, "est");
    const std::vector<std::string> erstesJahr = {"gewst:2027-05", "est:2027-06",   "gewst:2027-08",
                                                 "est:2027-09",   "gewst:2027-11", "est:2027-12"};
    // The dates are sorted by month across both kinds. February and March lie before the April
    // start, leaving three dates of each kind; the second year has all 4 + 4 = 8.
    EXPECT_EQ(schluessel(steuerTermineImJahr(m, 0)), erstesJahr);
    EXPECT_EQ(steuerTermineImJahr(m, 1).size(), 8u);
    // Months are counted from January 2027 as 0, not from the start month, so February 2028 is 12
    // + 1 = 13.
    EXPECT_EQ(steuerTermineImJahr(m, 1).front().monat, 13);

    Json kg = test::ladeMusterPlan();
    kg["kapitalgesellschaft"] = true;
    kg["gewstPflicht"] = false;
    const PlanModell k = lesePlan(kg);
    ASSERT_EQ(steuerArten(k).size(), 1u);
    EXPECT_EQ(steuerArten(k)[0].code, "kst");
    EXPECT_EQ(schluessel(steuerTermineImJahr(k, 0)),
              (std::vector<std::string>{"kst:2027-06", "kst:2027-09", "kst:2027-12"}));
}

TEST(SteuerDialoge, ZaehltNurWasDerDialogZeigt)
{
    Json d = test::ladeMusterPlan();
    // gewst:2027-03 lies before the start and kst is no kind of a sole trader: neither counts.
    d["steuerbescheide"] = {
        {"gewst:2027-05", 100}, {"gewst:2027-03", 1},          {"kst:2027", 5},
        {"est:2027", 0},        {"est-nach:2027:2028-09", 40}, {"est-nach:2027:2029-01", 1}};
    const PlanModell m = lesePlan(d);
    // The three are the May trade tax, the yearly income tax, whose 0 counts as entered, and one
    // back payment. The second back payment for 2027 is not counted again, as the sheet has a
    // single field for it.
    EXPECT_EQ(zaehleSteuerbescheide(m, 0), 3);
    // A back payment belongs to the year it is owed for: the one paid in September 2028 counts for
    // 2027.
    EXPECT_EQ(zaehleSteuerbescheide(m, 1), 0);
    EXPECT_EQ(nachzahlungsMonatSchluessel(m, "est", 2027), "est-nach:2027:2028-09");
    EXPECT_EQ(nachzahlungsMonatSchluessel(m, "gewst", 2027), std::nullopt);
}

// Dots group thousands and the comma is the decimal mark. A blank field gives no value at all,
// which is how an entry is told apart from an automatic amount.
TEST(SteuerDialoge, BescheidFeldLiestBeideMinuszeichen)
{
    EXPECT_EQ(leseBescheidFeld("−1.234,50"), -1234.5);
    EXPECT_EQ(leseBescheidFeld("-1.234,50"), -1234.5);
    EXPECT_EQ(leseBescheidFeld("  "), std::nullopt);
    EXPECT_EQ(leseBescheidFeld("abc"), 0.0); // entered, but no number: 0, not automatic
}

class SteuerDialogTest : public test::BlattTest<UnternehmenSeite>
{
};

TEST_F(SteuerDialogTest, BescheideSchreibenRateJahressteuerUndNachzahlung)
{
    aendere([](Json& d) { d["steuerbescheide"] = {{"est:2027-06", 0}, {"gewst:2027-08", 300}}; });
    zeige();
    tippe("bescheide_0");
    // A stored 0 is shown as text, whereas a date without an entry only shows the estimate as a
    // placeholder.
    EXPECT_EQ(feld("bescheid_est:2027-06")->text(), "0");
    EXPECT_EQ(feld("bescheid_gewst:2027-08")->text(), "300");
    EXPECT_TRUE(feld("bescheid_gewst:2027-05")->placeholderText().startsWith("automatisch: "));
    EXPECT_TRUE(feld("bescheid_est:2027")->placeholderText().startsWith("optional, geschätzt: "));

    schreibe("bescheid_gewst:2027-05", "−1.234,50");
    schreibe("bescheid_gewst:2027-08", "");
    schreibe("bescheid_est:2027", "4.800");
    // An amount alone is not enough, because the payment month is part of the stored key; the
    // sheet stays blocked until one is chosen.
    schreibe("bescheid_est-nach:2027", "500");
    EXPECT_EQ(blattHinweis(), "Bitte wähle den Zahlungsmonat der Nachzahlung oder Erstattung.");
    EXPECT_FALSE(uebernehmenKnopf()->isEnabled());
    QComboBox* monat = auswahl("bescheid_est_nachmonat");
    EXPECT_EQ(monat->count(), 1 + 24);               // "–" and every month of 2028 and 2029
    // The item data is the month index, 20, while the item's position is 9 because "–" comes
    // first; searching by data keeps the two apart.
    monat->setCurrentIndex(monat->findData(12 + 8)); // September 2028
    EXPECT_EQ(blattHinweis(), "");
    uebernimm();

    const Json erwartet = {{"est:2027-06", 0},
                           {"gewst:2027-05", -1234.5},
                           {"est:2027", 4800.0},
                           {"est-nach:2027:2028-09", 500.0}};
    // The cleared August entry is gone from the object, and the untouched 0 for June is still
    // there.
    EXPECT_EQ(dokument()["steuerbescheide"], erwartet);
    // The whole sheet is one undo step, so a single call brings back both original entries.
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["steuerbescheide"].size(), 2u);
}

TEST_F(SteuerDialogTest, NachzahlungsMonatAusserhalbUndLetztesJahr)
{
    // 2027-03 lies inside no later plan year: "–" and the amount, and the sheet cannot be applied.
    aendere([](Json& d) { d["steuerbescheide"] = {{"est-nach:2027:2027-03", 70}}; });
    zeige();
    tippe("bescheide_0");
    EXPECT_EQ(auswahl("bescheid_est_nachmonat")->currentIndex(), 0);
    EXPECT_EQ(feld("bescheid_est-nach:2027")->text(), "70");
    EXPECT_FALSE(uebernehmenKnopf()->isEnabled());
    // Clearing the amount removes the old back payment; emptying everything removes the object.
    schreibe("bescheid_est-nach:2027", "");
    uebernimm();
    EXPECT_FALSE(dokument().contains("steuerbescheide"));

    zeige();
    tippe("bescheide_2");
    // The last plan year has no later plan year in which a back payment could fall, so the month
    // choice is not built.
    EXPECT_EQ(blatt()->findChild<QComboBox*>(QStringLiteral("bescheid_est_nachmonat")), nullptr);
    blatt()->reject();
    test::warteAufbau();
}

TEST_F(SteuerDialogTest, SteuersaetzeJeRechtsform)
{
    aendere([](Json& d) {
        d["kstSatz"] = 0.15;
        d["soliSatz"] = 0.055;
        d["kstAbsenkung"] = true;
    });
    zeige();
    tippe("steuersaetze");
    // A sole trader sees no corporation fields; their rates are written back from the prefill.
    EXPECT_EQ(blatt()->findChild<QLineEdit*>(QStringLiteral("satz_kst")), nullptr);
    EXPECT_EQ(feld("satz_hebesatz")->text(), "400");
    // Rates are typed in percent and stored as fractions, 25,5 becoming 0.255, while the allowance
    // is stored as the plain amount.
    schreibe("satz_est", "25,5");
    schreibe("satz_freibetrag", "24.500");
    uebernimm();
    EXPECT_DOUBLE_EQ(dokument()["estSatz"].get<double>(), 0.255);
    EXPECT_EQ(dokument()["gewstFreibetrag"], 24500.0);
    EXPECT_DOUBLE_EQ(dokument()["kstSatz"].get<double>(), 0.15);
    EXPECT_DOUBLE_EQ(dokument()["soliSatz"].get<double>(), 0.055);
    EXPECT_EQ(dokument()["kstAbsenkung"], true);

    // The income tax rate is set to a known value because the corporation's sheet has no field for
    // it and must leave it unchanged.
    aendere([](Json& d) {
        d["kapitalgesellschaft"] = true;
        d["estSatz"] = 0.3;
    });
    zeige();
    tippe("steuersaetze");
    EXPECT_EQ(blatt()->findChild<QLineEdit*>(QStringLiteral("satz_est")), nullptr);
    // An emptied rate is stored as 0; the key is not removed as it is for an emptied assessment
    // field.
    schreibe("satz_kst", "");
    static_cast<SchalterZeile*>(blatt()->findChild<QWidget*>(QStringLiteral("kst_absenkung")))
        ->schalter()
        ->click();
    // The switch inside the sheet takes effect in the document together with the fields, when the
    // sheet is applied.
    uebernimm();
    EXPECT_EQ(dokument()["kstSatz"], 0.0);
    EXPECT_EQ(dokument()["kstAbsenkung"], false);
    EXPECT_EQ(dokument()["estSatz"], 0.3);
}

} // namespace
} // namespace kwx
