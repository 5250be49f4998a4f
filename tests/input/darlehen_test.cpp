/*
 * Checks the loan sheet and its calculation from three sides: the pure functions that turn a
 * stored loan into field texts and back, the sheet as operated on the finance page, and the course
 * of payments shown while typing. Loans live in arrays of slots inside the plan document, and a
 * slot's index is its identity. Many tests therefore write a slot directly, build the page, open
 * the row or the button for a new loan, and compare the stored entry afterwards. The expected
 * courses come either from the engine's overview of the whole plan or from figures worked out by
 * hand.
 */
#include "input/darlehen.h"

#include "calc/kredite.h"
#include "core/formatierung.h"
#include "core/plan_lesen.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "finanz_test_hilfen.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/segment_auswahl.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Months are split into whole years and a rest, and a part that is zero is left out: 30 is 2 x 12
// + 6, while 24 has no month part. Only 0 keeps its years, so the text never comes out empty. The
// cases with 1 cover the singular of both words.
TEST(Darlehen, LaufzeitText)
{
    struct Fall
    {
        int monate;
        const char* text;
    };
    const Fall faelle[] = {{30, "2 Jahre und 6 Monate"},
                           {12, "1 Jahr"},
                           {24, "2 Jahre"},
                           {5, "5 Monate"},
                           {0, "0 Jahre"},
                           {121, "10 Jahre und 1 Monat"},
                           {1, "1 Monat"},
                           {13, "1 Jahr und 1 Monat"},
                           {14, "1 Jahr und 2 Monate"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(laufzeitText(f.monate), f.text) << f.monate;
}

class DarlehenTest : public test::FinanzTest
{
  protected:
    // The sample plan's annuity loan, for the sheet of another slot.
    void setzePlatz(const char* art, int platz, const Json& eintrag)
    {
        aendere([&](Json& d) { d[art][platz] = eintrag; });
    }
    // Gives the texts of the card currently shown, or an empty string if none is. isVisibleTo(d)
    // skips a card hidden inside the dialog without requiring the dialog itself to be on screen.
    QString karte(QDialog* d)
    {
        for (QWidget* w : d->findChildren<QWidget*>(QStringLiteral("darlehen_info")))
            if (w->isVisibleTo(d)) return texte(w);
        return {};
    }
    // Looks up a figure by object name in the same way. Empty means that no such label is shown,
    // which tests use to check that a line is absent.
    static QString wert(QDialog* d, const char* schluessel)
    {
        for (QLabel* l : d->findChildren<QLabel*>(QString::fromLatin1(schluessel)))
            if (l->isVisibleTo(d)) return l->text();
        return {};
    }
};

// The sheet must open with the rhythm the engine calculates with, or taking it over unchanged
// would alter the loan. The result is the number of months per payment: 1, 3 or 12.
TEST_F(DarlehenTest, RhythmusWieDieRechnungWennDerPlatzEinDarlehenHaelt)
{
    struct Fall
    {
        const char* eintrag;
        int monate;
    };
    // The first entry is an empty slot without a rhythm and starts as monthly; the second is just
    // as empty, but its stored false is kept as quarterly. An amount alone, without a payout date,
    // already counts as a loan. With both flags set, yearly wins over monthly.
    const Fall faelle[] = {
        {R"({"auszahlung":null,"betrag":0.0,"zins":0.0,"tilgungsbeginn":null,"laufzeitMonate":0})", 1},
        {R"({"auszahlung":null,"betrag":0.0,"zins":0.0,"tilgungsbeginn":null,"monatlich":false})", 3},
        // No `monatlich`, but a loan: the calculation reads it as quarterly, so does the sheet.
        {R"({"auszahlung":"2027-04-01","betrag":8000.0,"zins":0.05,"laufzeitMonate":24})", 3},
        {R"({"auszahlung":null,"betrag":5000.0})", 3},
        {R"({"auszahlung":"2027-04-01","betrag":8000.0,"monatlich":true})", 1},
        {R"({"auszahlung":"2027-04-01","betrag":8000.0,"monatlich":true,"jaehrlich":true})", 12},
    };
    for (const Fall& f : faelle) {
        setzePlatz("ratendarlehen", 1, Json::parse(f.eintrag));
        EXPECT_EQ(darlehenStartWerte(*plan(), "ratendarlehen", 1).monateJeZahlung, f.monate) << f.eintrag;
    }
}

TEST_F(DarlehenTest, UnveraendertUebernommenBleibtDerVerlaufGleich)
{
    // The entry has no "monatlich" on purpose: the engine reads that as quarterly, and the sheet
    // will write the flag out.
    setzePlatz("ratendarlehen", 1, Json::parse(R"({"auszahlung":"2027-06-01","betrag":8000.0,"zins":0.05,
                               "tilgungsbeginn":"2027-09-01","laufzeitMonate":24})"));
    // Taken before the sheet opens, as the measure for the course after saving.
    const std::vector<DarlehensVerlauf> vorher = kreditUebersicht(*plan());
    zeige();
    QDialog* d = tippe(QStringLiteral("darlehen_ratendarlehen_1"));
    // Segment 1 is quarterly, which is stored as "monatlich": false and gives the 4 payments a
    // year expected below.
    EXPECT_EQ(d->findChild<SegmentAuswahl*>(QStringLiteral("darlehen_rhythmus"))->gewaehlt(), 1);
    klicke(uebernehmen(d));
    EXPECT_EQ(dokument()["ratendarlehen"][1]["monatlich"], false);
    const std::vector<DarlehensVerlauf> nachher = kreditUebersicht(*plan());
    ASSERT_EQ(nachher.size(), vorher.size());
    EXPECT_EQ(nachher[1].zahlungenProJahr, 4);
    EXPECT_EQ(nachher[1].letzterTilgungsmonat, vorher[1].letzterTilgungsmonat);
    EXPECT_DOUBLE_EQ(nachher[1].zinsenGesamt, vorher[1].zinsenGesamt);
}

TEST_F(DarlehenTest, VorDemPlanjahrBleibtDerMonatAuchWennNurDerBetragSichAendert)
{
    // The plan's grid starts in January 2027; both dates lie before it.
    const Json gespeichert = Json::parse(R"({"auszahlung":"2026-06-01","betrag":8000.0,"zins":0.05,
        "tilgungsbeginn":"2026-09-01","monatlich":true,"laufzeitMonate":24})");
    // The empty text stands for taking the sheet over untouched, the other for changing the amount
    // alone. In both rounds the two early dates must come back as stored and not move to the start
    // of the grid.
    for (const char* betrag : {"", "9000"}) {
        // Stored anew in each round, so the second does not build on what the first one saved.
        setzePlatz("ratendarlehen", 1, gespeichert);
        zeige();
        QDialog* d = tippe(QStringLiteral("darlehen_ratendarlehen_1"));
        ASSERT_NE(d, nullptr);
        Json erwartet = gespeichert;
        if (*betrag) {
            feld(d, "darlehen_betrag")->setText(QString::fromLatin1(betrag));
            erwartet["betrag"] = 9000.0;
        }
        klicke(uebernehmen(d));
        // Comparing the dumps also covers the order of the keys and how numbers are written:
        // 9000.0 would differ from 9000.
        EXPECT_EQ(dokument()["ratendarlehen"][1].dump(), erwartet.dump()) << betrag;
    }
}

TEST_F(DarlehenTest, SammleWerteSchreibtNurDieGewaehlteVorgabe)
{
    DarlehenBlattWerte w = darlehenStartWerte(*plan(), "ratendarlehen", 0);
    // The decimal comma is read, and the half month is rounded up: 12.5 becomes 13 in the stored
    // entry.
    w.laufzeit = "12,5";
    // Twelve months per payment are stored as two flags, "monatlich" false and "jaehrlich" true.
    w.monateJeZahlung = 12;
    EXPECT_EQ(sammleDarlehenWerte(*plan(), w).dump(),
              R"({"auszahlung":"2027-04-01","betrag":30000.0,"zins":0.052,"tilgungsbeginn":"2028-04-01",)"
              R"("monatlich":false,"jaehrlich":true,"laufzeitMonate":13})");

    // This loan is defined by its fixed rate of 400; its repayment share of 0.0 does not count as
    // the chosen basis.
    setzePlatz("annuitaetendarlehen", 1,
               Json::parse(R"({"auszahlung":"2027-05-01","betrag":9000.0,"zins":0.04,
                    "beginn":"2027-06-01","monatlich":true,"tilgungssatz":0.0,"rate":400.0})"));
    w = darlehenStartWerte(*plan(), "annuitaetendarlehen", 1);
    EXPECT_EQ(w.vorgabe, RatenVorgabe::rate);
    // The fields hold percentages as text while the document holds fractions: 0.04 shows as "4",
    // and "3" is stored as 0.03 further down.
    EXPECT_EQ(w.zins, "4");
    // Switching the basis has to drop the keys of the other two. If "rate" stayed behind, the
    // entry would carry two competing definitions of the same loan.
    w.vorgabe = RatenVorgabe::tilgung;
    w.tilgungssatz = "3";
    const Json o = sammleDarlehenWerte(*plan(), w);
    EXPECT_FALSE(o.contains("rate"));
    EXPECT_FALSE(o.contains("laufzeitMonate"));
    EXPECT_DOUBLE_EQ(o["tilgungssatz"].get<double>(), 0.03);
}

TEST_F(DarlehenTest, EntfernenLeertGenauSeinenPlatz)
{
    const Json zweites = Json::parse(R"({"auszahlung":"2027-06-01","betrag":8000.0,"zins":0.07,
                                        "tilgungsbeginn":"2027-09-01","monatlich":true,"laufzeitMonate":24})");
    // With the sample's own loan in slot 0 this fills all three slots, so the button for a new
    // loan is disabled and says why.
    setzePlatz("ratendarlehen", 1, zweites);
    setzePlatz("ratendarlehen", 2, zweites);
    zeige();
    EXPECT_FALSE(finde(QStringLiteral("darlehen_neu_ratendarlehen"))->isEnabled());
    EXPECT_EQ(texte(finde(QStringLiteral("darlehen_neu_ratendarlehen"))),
              QStringLiteral("Alle 3 Darlehen belegt"));
    // 8,000 over 24 monthly payments is 333.33 each; counted from September 2027, the 24th falls
    // in August 2029.
    EXPECT_TRUE(
        texte(finde(QStringLiteral("darlehen_ratendarlehen_1")))
            .startsWith(QStringLiteral("Ratendarlehen 2\n7 % · ab Jun 2027 · monatlich\nRate 333,33\u00A0€ "
                                       "monatlich · letzte Rate August 2029")))
        << texte(finde(QStringLiteral("darlehen_ratendarlehen_1"))).toStdString();

    QDialog* d = tippe(QStringLiteral("darlehen_ratendarlehen_0"));
    klicke(entfernen(d));
    // Removing resets the slot in place and does not erase it from the array. The size stays 3 and
    // the later loans keep their index, and with it their row and their title.
    EXPECT_EQ(dokument()["ratendarlehen"].size(), 3u);
    EXPECT_EQ(
        dokument()["ratendarlehen"][0].dump(),
        R"({"auszahlung":null,"betrag":0.0,"zins":0.0,"tilgungsbeginn":null,"monatlich":false,"laufzeitMonate":0})");
    EXPECT_EQ(dokument()["ratendarlehen"][1], zweites);
    zeige();
    EXPECT_EQ(finde(QStringLiteral("darlehen_ratendarlehen_0")), nullptr);
    EXPECT_NE(finde(QStringLiteral("darlehen_ratendarlehen_2")), nullptr);
    // Slot 0 is free again and comes first, so the new loan is titled with number 1 although a
    // second and a third exist.
    d = tippe(QStringLiteral("darlehen_neu_ratendarlehen"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("blatt_titel"))->text(),
              QStringLiteral("Ratendarlehen 1"));
    // A free slot has nothing to remove, so its sheet has no such button.
    EXPECT_EQ(entfernen(d), nullptr);
    // The emptied slot has no dates, so the sheet proposes a payout in April and a first repayment
    // three months later. The quarterly rhythm comes from the stored "monatlich": false.
    EXPECT_EQ(monate(d, 0)->currentText(), QStringLiteral("April 2027"));
    EXPECT_EQ(monate(d, 1)->currentText(), QStringLiteral("Juli 2027"));
    EXPECT_EQ(d->findChild<SegmentAuswahl*>(QStringLiteral("darlehen_rhythmus"))->gewaehlt(), 1);
    d->reject();

    // Saved with amount 0: the loan leaves the list, its slot is the next free one with its values.
    d = tippe(QStringLiteral("darlehen_ratendarlehen_1"));
    feld(d, "darlehen_betrag")->setText(QString());
    klicke(uebernehmen(d));
    zeige();
    EXPECT_EQ(finde(QStringLiteral("darlehen_ratendarlehen_1")), nullptr);
    // Occupies slot 0 again. Otherwise the button would open that one and not slot 1, whose kept
    // values are to be checked.
    aendere([](Json& dok) {
        dok["ratendarlehen"][0]["betrag"] = 1000.0;
        dok["ratendarlehen"][0]["auszahlung"] = "2027-04-01";
    });
    zeige();
    d = tippe(QStringLiteral("darlehen_neu_ratendarlehen"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("blatt_titel"))->text(),
              QStringLiteral("Ratendarlehen 2"));
    EXPECT_EQ(feld(d, "darlehen_zins")->text(), QStringLiteral("7"));
    EXPECT_EQ(monate(d, 0)->currentText(), QStringLiteral("Juni 2027"));
    EXPECT_EQ(entfernen(d), nullptr);
    d->reject();
}

TEST_F(DarlehenTest, TilgungVorAuszahlungGesperrtGleicherMonatNurVermerkt)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("darlehen_neu_annuitaetendarlehen"));
    auto* vermerk = d->findChild<QLabel*>(QStringLiteral("tilgung_hinweis"));
    EXPECT_FALSE(vermerk->isVisibleTo(d));
    // The first list is the payout, the second the start of repayment. Equal months only bring up
    // the note and can be saved; one month earlier, index 5 against 6, blocks the sheet.
    waehle(monate(d, 0), 6);
    waehle(monate(d, 1), 6);
    EXPECT_TRUE(vermerk->isVisibleTo(d));
    EXPECT_TRUE(uebernehmen(d)->isEnabled());
    waehle(monate(d, 1), 5);
    EXPECT_EQ(hinweis(d), QStringLiteral("Die Tilgung kann nicht vor der Auszahlung beginnen."));
    EXPECT_FALSE(uebernehmen(d)->isEnabled());
    d->reject();
    test::warteAufbau();
    // Cancelling must leave no undo step behind.
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(DarlehenTest, KarteFolgtJederEingabeUndEntsprichtDerRechnung)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("darlehen_neu_annuitaetendarlehen"));
    EXPECT_TRUE(karte(d).isEmpty()); // no amount, no course
    feld(d, "darlehen_zins")->setText(QStringLiteral("6"));
    auto* vorgabe = d->findChild<QComboBox*>(QStringLiteral("darlehen_vorgabe"));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself. Index 2 sets the loan by its duration, index 1 by a fixed rate.
    vorgabe->setCurrentIndex(2);
    emit vorgabe->activated(2);
    feld(d, "darlehen_laufzeit")->setText(QStringLiteral("120"));
    // The dot is a thousands separator here: this is one hundred thousand.
    feld(d, "darlehen_betrag")->setText(QStringLiteral("100.000"));
    // 6 % a year is 0.5 % a month, so the level rate is 100,000 x 0.005 / (1 - 1.005^-120), about
    // 1,110.21.
    EXPECT_EQ(wert(d, "info_rate"), QStringLiteral("1.110,21\u00A0€ monatlich"));
    EXPECT_EQ(wert(d, "info_anzahl"), QStringLiteral("120"));
    EXPECT_EQ(wert(d, "info_zeitraum"), QStringLiteral("Juli 2027 bis Juni 2037"));
    // The duration runs from the payout to the last payment, not over the number of rates: April
    // 2027 to June 2037 is 122 months, though only 120 are paid.
    EXPECT_EQ(wert(d, "info_laufzeit"), QStringLiteral("10 Jahre und 2 Monate"));

    // The same figures as the engine's schedule of that loan.
    Json kopie = dokument();
    // The loan typed into the sheet is not stored yet, so it is written into a copy of the
    // document. It goes into slot 1, because the sample's own annuity loan holds slot 0.
    kopie["annuitaetendarlehen"][1] = Json::parse(R"({"auszahlung":"2027-04-01","betrag":100000.0,"zins":0.06,
        "beginn":"2027-07-01","monatlich":true,"tilgungssatz":0.0,"laufzeitMonate":120})");
    DarlehensVerlauf erwartet;
    for (const DarlehensVerlauf& v : sammleKreditUebersicht(lesePlan(kopie)))
        if (v.art == "annuitaetendarlehen" && v.index == 1) erwartet = v;
    EXPECT_EQ(wert(d, "info_zinsen").toStdString(), formatiereBetrag(erwartet.zinsenGesamt));
    EXPECT_EQ(wert(d, "info_restschuld").toStdString(), formatiereBetrag(erwartet.restschuldAmPlanende));
    EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("darlehen_nicht_getilgt")), nullptr);
    test::FinanzTest::foto(*d, "finanzierung_darlehen_annuitaet");

    // A fixed rate below the first month's interest: both warnings.
    vorgabe->setCurrentIndex(1);
    emit vorgabe->activated(1);
    // The first month's interest is 100,000 x 0.06 / 12 = 500. A rate of 400 leaves 100 unpaid, so
    // the debt grows and there is no last payment; the interest can only be summed up to the end
    // of the plan.
    feld(d, "darlehen_rate")->setText(QStringLiteral("400"));
    EXPECT_TRUE(karte(d).contains(
        QStringLiteral("Die Rate von 400\u00A0€ deckt nicht einmal die Zinsen von 500\u00A0€.")))
        << karte(d).toStdString();
    EXPECT_TRUE(karte(d).contains(QStringLiteral("nicht vollständig getilgt")));
    EXPECT_TRUE(karte(d).contains(QStringLiteral("Zinsen bis Planende")));
    // Such a loan can still be saved: the warnings inform but do not block.
    klicke(uebernehmen(d));
    zeige();
    EXPECT_TRUE(texte(finde(QStringLiteral("darlehen_annuitaetendarlehen_1")))
                    .contains(QStringLiteral("Keine Tilgung vorgesehen")))
        << texte(finde(QStringLiteral("darlehen_annuitaetendarlehen_1"))).toStdString();
}

TEST_F(DarlehenTest, RatendarlehenDerBeispielrechnung)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("darlehen_neu_ratendarlehen"));
    feld(d, "darlehen_betrag")->setText(QStringLiteral("12000"));
    feld(d, "darlehen_zins")->setText(QStringLiteral("6"));
    // Segment 1 is quarterly, so the twelve months entered below make four payments.
    klicke(d->findChild<SegmentAuswahl*>(QStringLiteral("darlehen_rhythmus"))->segment(1));
    // Without a duration nothing is repaid.
    EXPECT_TRUE(karte(d).contains(QStringLiteral("Zinsen bis Planende")));
    EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("darlehen_nicht_getilgt")), nullptr);
    feld(d, "darlehen_laufzeit")->setText(QStringLiteral("12"));
    // 12,000 in four parts is 3,000. The first quarter's interest is 12,000 x 0.06 / 4 = 180,
    // hence 3,180 for the first payment. The debt falls by 3,000 each time, so the interest is 180
    // + 135 + 90 + 45 = 450.
    EXPECT_EQ(wert(d, "info_rate"), QStringLiteral("3.000\u00A0€ vierteljährlich"));
    EXPECT_EQ(wert(d, "info_erste_rate"), QStringLiteral("3.180\u00A0€"));
    EXPECT_EQ(wert(d, "info_zeitraum"), QStringLiteral("Juli 2027 bis April 2028"));
    EXPECT_EQ(wert(d, "info_anzahl"), QStringLiteral("4"));
    EXPECT_EQ(wert(d, "info_laufzeit"), QStringLiteral("1 Jahr"));
    EXPECT_EQ(wert(d, "info_zinsen"), QStringLiteral("450\u00A0€"));
    // Fully repaid, so the card shows no remaining debt.
    EXPECT_TRUE(wert(d, "info_restschuld").isEmpty());
    d->reject();
}

TEST_F(DarlehenTest, MusterplanAnnuitaetZeigtIhrenVerlauf)
{
    zeige();
    QDialog* d = tippe(QStringLiteral("darlehen_annuitaetendarlehen_0"));
    // The sample's loan is set by its duration, so the sheet opens on index 2 with the 60 months
    // filled in.
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("darlehen_vorgabe"))->currentIndex(), 2);
    EXPECT_EQ(feld(d, "darlehen_laufzeit")->text(), QStringLiteral("60"));
    EXPECT_EQ(wert(d, "info_rate"), QStringLiteral("492,67\u00A0€ monatlich"));
    EXPECT_EQ(wert(d, "info_laufzeit"), QStringLiteral("5 Jahre"));
    test::FinanzTest::foto(*d, "finanzierung_darlehen_muster");
    d->reject();
}

TEST_F(DarlehenTest, NichtEndlicheZahlenOhneKarteUndOhneVerlauf)
{
    // The rate is still a finite number when parsed; only multiplying it by the amount exceeds the
    // range of a double.
    const Json eintrag = Json::parse(R"({"auszahlung":"2027-06-01","betrag":8000.0,"zins":1e308,
        "tilgungsbeginn":"2027-09-01","monatlich":true,"laufzeitMonate":24})");
    setzePlatz("ratendarlehen", 1, eintrag);
    // Infinite figures must give no course at all, not one with unusable numbers.
    EXPECT_FALSE(berechneDarlehensVerlauf(*plan(), "ratendarlehen", 1, eintrag));
    // The row lists the loan without a course line.
    zeige();
    const QString zeile = texte(finde(QStringLiteral("darlehen_ratendarlehen_1")));
    EXPECT_FALSE(zeile.contains(QStringLiteral("letzte Rate")) ||
                 zeile.contains(QStringLiteral("Keine Tilgung vorgesehen")))
        << zeile.toStdString();
}

TEST_F(DarlehenTest, UnlesbaresDokumentOhneKarte)
{
    // The loan itself is intact, but the plan around it can no longer be read. The function then
    // returns an empty result, as it does for an empty loan in slot 7.
    aendere([](Json& d) { d["personal"] = "kaputt"; });
    EXPECT_FALSE(berechneDarlehensVerlauf(*plan(), "ratendarlehen", 0, dokument()["ratendarlehen"][0]));
    EXPECT_FALSE(berechneDarlehensVerlauf(*plan(), "ratendarlehen", 7, Json::object()));
}

// The live course reads only the edited loan; it must be the course of the whole edited document.
TEST(DarlehensVerlauf, GleichDemVerlaufDesGanzenDokuments)
{
    Json dokument = ladeJsonObjektDatei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    dokument["years"] = 5;
    // Has no "monatlich", so the stored loan is quarterly while the first case below replaces it
    // with a monthly one. A course that still used stored values would show up.
    dokument["ratendarlehen"][1] = {{"auszahlung", "2027-04-01"},
                                    {"betrag", 30000.0},
                                    {"zins", 0.052},
                                    {"tilgungsbeginn", "2028-04-01"},
                                    {"laufzeitMonate", 120}};
    const Plan plan("t", std::make_shared<Json>(dokument));
    struct Fall
    {
        const char* art;
        int platz;
        Json objekt;
    };
    // The cases mix what the reader has to tell apart: payouts before the plan starts, a yearly
    // loan without repayment start and with duration 0, an annuity set by its repayment share, and
    // one that carries both a rate and a duration.
    const Fall faelle[] = {
        {"ratendarlehen",
         1,
         {{"auszahlung", "2026-09-01"},
          {"betrag", 45000.5},
          {"zins", 0.061},
          {"tilgungsbeginn", "2027-01-01"},
          {"monatlich", true},
          {"laufzeitMonate", 84}}},
        {"ratendarlehen",
         0,
         {{"auszahlung", "2026-05-01"},
          {"betrag", 12000},
          {"zins", 0.04},
          {"jaehrlich", true},
          {"laufzeitMonate", 0}}},
        {"annuitaetendarlehen",
         0,
         {{"auszahlung", "2026-06-01"},
          {"betrag", 25000},
          {"zins", 0.068},
          {"beginn", "2026-10-01"},
          {"monatlich", true},
          {"tilgungssatz", 0.02}}},
        {"annuitaetendarlehen",
         2,
         {{"auszahlung", "2027-02-01"},
          {"betrag", 18000},
          {"zins", 0.05},
          {"beginn", "2027-03-01"},
          {"rate", 400},
          {"laufzeitMonate", 48}}},
    };
    for (const Fall& f : faelle) {
        // A fresh copy per case, so no edited loan carries over into the next one.
        Json kopie = dokument;
        kopie[f.art][static_cast<std::size_t>(f.platz)] = f.objekt;
        std::optional<DarlehensVerlauf> erwartet;
        // Matched by kind and slot, because one list holds the loans of both kinds.
        for (DarlehensVerlauf& v : sammleKreditUebersicht(lesePlan(kopie)))
            if (v.art == f.art && v.index == f.platz) erwartet = v;
        ASSERT_TRUE(erwartet) << f.art << f.platz;
        const auto verlauf = berechneDarlehensVerlauf(plan, f.art, f.platz, f.objekt);
        ASSERT_TRUE(verlauf) << f.art << f.platz;
        // Figures are compared exactly, without a tolerance: both ways must run the same
        // calculation, not merely come close.
        EXPECT_EQ(verlauf->zahlungenProJahr, erwartet->zahlungenProJahr) << f.art << f.platz;
        EXPECT_EQ(verlauf->rate, erwartet->rate) << f.art << f.platz;
        EXPECT_EQ(verlauf->ersteRateMitZinsen, erwartet->ersteRateMitZinsen) << f.art << f.platz;
        EXPECT_EQ(verlauf->ersterTilgungsmonat, erwartet->ersterTilgungsmonat) << f.art << f.platz;
        EXPECT_EQ(verlauf->letzterTilgungsmonat, erwartet->letzterTilgungsmonat) << f.art << f.platz;
        EXPECT_EQ(verlauf->anzahlRaten, erwartet->anzahlRaten) << f.art << f.platz;
        EXPECT_EQ(verlauf->zinsenGesamt, erwartet->zinsenGesamt) << f.art << f.platz;
        EXPECT_EQ(verlauf->restschuldAmPlanende, erwartet->restschuldAmPlanende) << f.art << f.platz;
        EXPECT_EQ(verlauf->vollstaendigGetilgt, erwartet->vollstaendigGetilgt) << f.art << f.platz;
        EXPECT_EQ(verlauf->zinsErstePeriode, erwartet->zinsErstePeriode) << f.art << f.platz;
    }
    // An edited loan the reader refuses has no course.
    EXPECT_FALSE(berechneDarlehensVerlauf(plan, "ratendarlehen", 1, {{"betrag", "viel"}}));
    EXPECT_FALSE(berechneDarlehensVerlauf(plan, "ratendarlehen", 1, Json::array()));
}

} // namespace
} // namespace kwx
