/*
 * Fills in the dialog for a new plan and checks the plan document that comes out. The fixture
 * opens the dialog for the year 2026 and collects finished plans in fertig; the tests find fields
 * by object name, press the create button and read the JSON. A plan reaches the callback only once
 * it has been saved, so a failed save leaves fertig and the store empty and the dialog usable. The
 * last test takes the whole path from the start page through the dialog to the plan opener.
 */
#include "shell/neuer_plan_dialog.h"

#include "core/plan_vorlage.h"
#include "shell/plan_oeffnen.h"
#include "shell/start_seite.h"
#include "start_test_hilfen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace kwx {
namespace {

std::vector<std::string> eintraege(const QComboBox* box)
{
    std::vector<std::string> texte;
    for (int i = 0; i < box->count(); ++i)
        texte.push_back(box->itemText(i).toStdString());
    return texte;
}

class NeuerPlanDialogTest : public ::testing::Test
{
  protected:
    // Members are destroyed in reverse order, so the dialog goes before the vector its callback
    // fills and before the environment it works on. Keep it declared last.
    test::BildschirmUmgebung umgebung;
    std::vector<PlanPtr> fertig;
    std::unique_ptr<EinrichtungsDialog> dialog;

    void SetUp() override
    {
        umgebung.fenster->resize(800, 700);
        umgebung.fenster->show();
        // The year is passed in, which keeps the expected year list independent of the computer's
        // clock.
        dialog = std::make_unique<EinrichtungsDialog>(
            umgebung.kontext(), [this](const PlanPtr& plan) { fertig.push_back(plan); }, 2026);
    }
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }

    template <class T> T* feld(const char* schluessel)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(schluessel));
        // Reports the missing key by name before the caller gets the null pointer.
        EXPECT_TRUE(w) << schluessel;
        return w;
    }
};

TEST_F(NeuerPlanDialogTest, AuswahlUndAnfangswerteIm2026GeoeffnetenDialog)
{
    const auto* jahr = feld<QComboBox>("einrichtung_startjahr");
    // The list runs from one year before the given year to four years after it, and the following
    // year is preselected: 2026 gives 2025 to 2030 with 2027 chosen.
    EXPECT_EQ(eintraege(jahr), (std::vector<std::string>{"2025", "2026", "2027", "2028", "2029", "2030"}));
    EXPECT_EQ(jahr->currentText().toStdString(), "2027");
    const auto* monat = feld<QComboBox>("einrichtung_startmonat");
    EXPECT_EQ(monat->count(), 12);
    EXPECT_EQ(monat->currentText().toStdString(), "Januar");
    EXPECT_EQ(monat->itemText(11).toStdString(), "Dezember");
    // Entry i stands for i + 3 years, so the twelve entries cover 3 to 14 and the preselected 5
    // years are index 2.
    const auto* laufzeit = feld<QComboBox>("einrichtung_laufzeit");
    ASSERT_EQ(laufzeit->count(), 12);
    EXPECT_EQ(laufzeit->itemText(0).toStdString(), "3 Jahre");
    EXPECT_EQ(laufzeit->itemText(11).toStdString(), "14 Jahre");
    EXPECT_EQ(laufzeit->currentText().toStdString(), "5 Jahre");
    const auto* waehrung = feld<QComboBox>("einrichtung_waehrung");
    EXPECT_EQ(eintraege(waehrung), (std::vector<std::string>{"EUR (€)"}));
    // With a single currency there is nothing to choose, so the box is locked.
    EXPECT_FALSE(waehrung->isEnabled());
    EXPECT_TRUE(feld<QCheckBox>("einrichtung_ust")->isChecked());
    EXPECT_FALSE(feld<QCheckBox>("einrichtung_ist")->isChecked());
}

TEST_F(NeuerPlanDialogTest, WaehrungsVorschlagIstImmerEuroUndMonateFolgenDerSprache)
{
    for (Sprache s : alleSprachen)
        EXPECT_EQ(waehrungsVorschlag(s), Waehrung::eur) << sprachCode(s);
    setzeAktuelleSprache(Sprache::fr);
    // The fixture's dialog was built in German, so a second one is created after the language
    // change. Its callback may be null because no plan is created here.
    EinrichtungsDialog franzoesisch(umgebung.kontext(), nullptr, 2026);
    const auto* monat = franzoesisch.findChild<QComboBox*>(QStringLiteral("einrichtung_startmonat"));
    EXPECT_EQ(monat->itemText(0).toStdString(), "janvier");
    EXPECT_EQ(monat->itemText(11).toStdString(), "décembre");
}

TEST_F(NeuerPlanDialogTest, OhneUmsatzsteuerKeineIstVersteuerung)
{
    auto* ist = feld<QCheckBox>("einrichtung_ist");
    // Ticked first, while the box can still be used; switching off the other box afterwards must
    // lock it without removing the tick.
    ist->setChecked(true);
    feld<QCheckBox>("einrichtung_ust")->setChecked(false);
    EXPECT_FALSE(ist->isEnabled());
    EXPECT_TRUE(ist->isChecked()); // keeps and shows its last value

    // A name of blanks counts as empty and is replaced by the default name.
    feld<QLineEdit>("einrichtung_name")->setText("   ");
    // Index 2 is March. With the preselected year 2027 this gives the start date 2027-03-01, and
    // index 0 of the duration gives 3 years.
    feld<QComboBox>("einrichtung_startmonat")->setCurrentIndex(2);
    feld<QComboBox>("einrichtung_laufzeit")->setCurrentIndex(0);
    feld<QPushButton>("einrichtung_anlegen")->click();
    ASSERT_EQ(fertig.size(), 1u);
    const Json& dokument = fertig[0]->dokument();
    EXPECT_EQ(dokument["name"], "Mein Unternehmen");
    EXPECT_EQ(dokument["startDate"], "2027-03-01");
    EXPECT_EQ(dokument["years"], 3);
    EXPECT_EQ(dokument["ustPflicht"], false);
    // The box still shows its tick, but the document gets false because ustPflicht is off.
    EXPECT_EQ(dokument["istVersteuerung"], false);
    EXPECT_EQ(dokument["kapitalgesellschaft"], true);
    EXPECT_EQ(dokument["waehrung"], "EUR");
    EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), 1u);
}

TEST_F(NeuerPlanDialogTest, GescheiterteSpeicherungBleibtAufDerSeite)
{
    // Makes saving the plan with this id fail. The test does not take the entry out again before
    // the second press, which must succeed all the same.
    umgebung.scheitert.insert("plan1");
    feld<QLineEdit>("einrichtung_name")->setText("  Bäckerei Korn ");
    feld<QPushButton>("einrichtung_anlegen")->click();
    EXPECT_TRUE(fertig.empty());
    // rfind with start position 0 can match only at the beginning, so the result 0 means that the
    // message starts with this text.
    EXPECT_EQ(test::gezeigteMeldung(umgebung.fenster.get())
                  .rfind("Der Plan konnte auf diesem Computer nicht gespeichert "
                         "werden, zum Beispiel weil der Speicherplatz",
                         0),
              0u);
    EXPECT_TRUE(umgebung.speicher.sichtbarePlaene().empty());
    // The field keeps the blanks as typed; they are trimmed only in the name of the created plan.
    EXPECT_EQ(feld<QLineEdit>("einrichtung_name")->text().toStdString(), "  Bäckerei Korn ");

    // A second press after the failure creates exactly one plan.
    feld<QPushButton>("einrichtung_anlegen")->click();
    ASSERT_EQ(fertig.size(), 1u);
    EXPECT_EQ(fertig[0]->planName(), "Bäckerei Korn");
    EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), 1u);
}

TEST_F(NeuerPlanDialogTest, RadUeberDerLaufzeitOhneFokusAendertSieNicht)
{
    dialog->resize(800, 700);
    dialog->show();
    // The focus is put elsewhere on purpose, since the wheel may change the box only while it has
    // the focus.
    feld<QLineEdit>("einrichtung_name")->setFocus();
    auto* laufzeit = feld<QComboBox>("einrichtung_laufzeit");
    const QPointF mitte = QRectF(laufzeit->rect()).center();
    // A wheel step counts 120, so -360 is three steps down, enough to move an ordinary combo box
    // off its 5 years.
    QWheelEvent rad(mitte, laufzeit->mapToGlobal(mitte), QPoint(), QPoint(0, -360), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(laufzeit, &rad);
    // Left unaccepted, the event can travel on to the parent, so the page can scroll under the
    // pointer.
    EXPECT_FALSE(rad.isAccepted());
    feld<QPushButton>("einrichtung_anlegen")->click();
    ASSERT_EQ(fertig.size(), 1u);
    EXPECT_EQ(fertig[0]->dokument()["years"], 5);
}

TEST(NeuerPlanVonStartseite, NeuerPlanOeffnetSichInDerPlanansicht)
{
    test::BildschirmUmgebung umgebung;
    umgebung.speicher.meldeGeladen();
    // A QPointer turns null when its page is deleted, which is how the test later sees that the
    // page is gone.
    std::vector<QPointer<QWidget>> seiten;
    Kontext kontext = umgebung.kontext();
    kontext.zeigeSeite = [&](QWidget* seite) { seiten.emplace_back(seite); };
    std::vector<std::string> geoeffnet;
    // The opener is shared by the whole process and captures a local vector here, so it is taken
    // out again at the end of the test.
    setzePlanOeffner([&](const Kontext&, const PlanPtr& plan) { geoeffnet.push_back(plan->planId()); });

    StartSeite start(kontext);
    start.resize(800, 700);
    start.show();
    test::verarbeite();
    start.findChild<QPushButton*>(QStringLiteral("neuer_plan"))->click();
    ASSERT_EQ(seiten.size(), 1u);
    auto* einrichtung = dynamic_cast<EinrichtungsDialog*>(seiten[0].data());
    ASSERT_TRUE(einrichtung);
    einrichtung->findChild<QPushButton*>(QStringLiteral("einrichtung_anlegen"))->click();
    // Lets the pending events run, including the deletion of the closed page.
    test::verarbeite();

    const auto plaene = umgebung.speicher.sichtbarePlaene();
    ASSERT_EQ(plaene.size(), 1u);
    EXPECT_EQ(geoeffnet, std::vector<std::string>{plaene[0]->planId()});
    EXPECT_TRUE(seiten[0].isNull()); // the page closed itself
    setzePlanOeffner(nullptr);
}

} // namespace
} // namespace kwx
