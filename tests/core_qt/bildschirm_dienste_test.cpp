/*
 * Checks that a BildschirmElement is rebuilt when something it looked up while building changes. A
 * lookup inside baue() enters the element as a dependent of the scope in its Kontext; a change
 * then schedules a rebuild, which runs in the event loop. The tests therefore call neuAufbauen()
 * once to build and register, make a change, and run processEvents() before they count again.
 * PlanName does this for the plan store, SprachAnzeige for the language.
 */
#include "core/qt/bildschirm_dienste.h"

#include "bildschirm_test_hilfen.h"
#include "core/qt/bildschirm_element.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Shows the name of one plan and changes it from its own button.
class PlanName : public BildschirmElement
{
  public:
    PlanName(const Kontext& k, std::string id) : BildschirmElement(k), id_(std::move(id)) {}
    std::string zuletztGezeigt;

  protected:
    QWidget* baue() override
    {
        // The lookup is what makes the element depend on the store. The name is also kept in a
        // member, so a test can read what the last build showed.
        zuletztGezeigt = planSpeicherVon(kontext()).planMitId(id_)->planName();
        auto* knopf = new QPushButton(QString::fromStdString(zuletztGezeigt));
        knopf->setObjectName(QStringLiteral("umbenennen"));
        // The rebuild that this edit causes must not delete the button inside its own handler.
        QObject::connect(knopf, &QPushButton::clicked, knopf,
                         [this] { bearbeitePlan(id_, kontext(), [](Json& d) { d["name"] = "Neu"; }); });
        return knopf;
    }

  private:
    std::string id_;
};

class SprachAnzeige : public BildschirmElement
{
  public:
    using BildschirmElement::BildschirmElement;

  protected:
    QWidget* baue() override
    {
        // Looked up only for the dependency; the element has nothing to show, and a build that
        // returns no widget is still counted.
        sprachZustandVon(kontext());
        return nullptr;
    }
};

class BildschirmDiensteTest : public ::testing::Test
{
  protected:
    test::BildschirmUmgebung u;
    // A test may switch to English, and the current language outlives the fixture, so it is set
    // back for the tests that follow.
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }
};

TEST_F(BildschirmDiensteTest, ElementDasDenSpeicherNachschlugWirdNachJederPlanAenderungNeuGebaut)
{
    const std::string gezeigt = u.neuerPlan();
    const std::string anderer = u.neuerPlan();
    PlanName element(u.kontext(), gezeigt);
    element.neuAufbauen();
    ASSERT_EQ(element.anzahlAufbauten(), 1);

    // A change of a plan it does not show rebuilds it too; two changes before the event loop
    // runs give one rebuild.
    u.speicher.aktualisierePlan(anderer, [](Json& d) { d["name"] = "B"; });
    u.speicher.aktualisierePlan(anderer, [](Json& d) { d["name"] = "C"; });
    // Still one: the changes have only scheduled the rebuild.
    EXPECT_EQ(element.anzahlAufbauten(), 1);
    QApplication::processEvents();
    EXPECT_EQ(element.anzahlAufbauten(), 2);

    // Undo has to notify the element just as an edit does.
    u.speicher.rueckgaengig(anderer);
    QApplication::processEvents();
    EXPECT_EQ(element.anzahlAufbauten(), 3);
}

TEST_F(BildschirmDiensteTest, AenderungAusDemEigenenKnopfBautNachDemKlickNeu)
{
    const std::string id = u.neuerPlan();
    PlanName element(u.kontext(), id);
    element.neuAufbauen();
    EXPECT_EQ(element.zuletztGezeigt, "Café Lindner");
    QTest::mouseClick(element.findChild<QPushButton*>(QStringLiteral("umbenennen")), Qt::LeftButton);
    QApplication::processEvents();
    // processEvents() alone does not carry out deleteLater() here, so the deletions are sent
    // explicitly; otherwise the old button could still be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(element.zuletztGezeigt, "Neu");
    EXPECT_EQ(element.findChildren<QPushButton*>().size(), 1);
}

TEST_F(BildschirmDiensteTest, ZerstoertesElementWirdNichtMehrGemeldet)
{
    const std::string id = u.neuerPlan();
    {
        PlanName element(u.kontext(), id);
        element.neuAufbauen();
        EXPECT_EQ(u.planBereich.anzahlAbhaengige(), 1u);
    }
    EXPECT_EQ(u.planBereich.anzahlAbhaengige(), 0u);
    // The element is gone by now. An entry left behind in the scope would make this change call
    // into a destroyed object.
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "X"; });
    QApplication::processEvents();
}

TEST_F(BildschirmDiensteTest, SprachAenderungBautElementNeu)
{
    SprachAnzeige element(u.kontext());
    element.neuAufbauen();
    u.sprache.setzeSprache(Sprache::en);
    QApplication::processEvents();
    EXPECT_EQ(element.anzahlAufbauten(), 2);
    // The same language again notifies nobody.
    u.sprache.setzeSprache(Sprache::en);
    QApplication::processEvents();
    EXPECT_EQ(element.anzahlAufbauten(), 2);
}

TEST_F(BildschirmDiensteTest, BearbeitePlanOhneAenderungGibtNeuesPlanObjekt)
{
    const std::string id = u.neuerPlan();
    const PlanPtr vorher = u.speicher.planMitId(id);
    // An edit that changes nothing still yields a new Plan object, but it must not leave an undo
    // step.
    const PlanPtr nachher = bearbeitePlan(*vorher, u.kontext(), [](Json&) {});
    ASSERT_TRUE(nachher);
    EXPECT_NE(nachher.get(), vorher.get());
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(BildschirmDiensteTest, OhneBereichIstDasNachschlagenEinProgrammierfehler)
{
    Kontext leer;
    EXPECT_THROW(planSpeicherVon(leer), std::logic_error);
    EXPECT_THROW(sprachZustandVon(leer), std::logic_error);
}

TEST_F(BildschirmDiensteTest, NachschlagenOhneElementMeldetNiemanden)
{
    // Called outside baue(), the lookup works but there is no element to register.
    planSpeicherVon(u.kontext());
    EXPECT_EQ(u.planBereich.anzahlAbhaengige(), 0u);
}

} // namespace
} // namespace kwx
