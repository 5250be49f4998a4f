/*
 * Checks the frame shared by the input pages: an optional hint row, the year selection, and groups
 * that a callback builds for the chosen year. The test page's only group is a label showing the
 * year index it was built with, so a rebuild can be read from its text. Two tests use the page
 * alone; the last one puts it into the plan view, where the chosen year is kept in a state object
 * handed in from outside.
 */
#include "input/eingabe_seite.h"

#include "eingabe_test_hilfen.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/seiten_fabrik.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class EingabeSeiteTest : public test::EingabeTest
{
  protected:
    // Only the revenue page gets a test builder, so only that one is cleared.
    void TearDown() override { setzeSeitenBauer(PlanSeite::erloese, nullptr); }

    // A page whose one group names the year it was built for.
    static EingabeSeite* seite(const Kontext& k, const PlanPtr& p, std::optional<std::string> hinweis,
                               std::vector<std::string> hilfe, SeitenZustandPtr zustand = nullptr)
    {
        // The caller takes ownership: the tests hold the page in a unique_ptr, the builder hands
        // it to the plan view.
        return new EingabeSeite(
            k, p, std::move(hinweis),
            [](int jahr) {
                auto* l = new QLabel(QString::number(jahr));
                l->setObjectName(QStringLiteral("gruppe"));
                return std::vector<QWidget*>{l};
            },
            "Erlöse", std::move(hilfe), std::move(zustand));
    }
};

TEST_F(EingabeSeiteTest, HinweiszeileJahresauswahlUndGruppen)
{
    std::unique_ptr<EingabeSeite> s(seite(u.kontext(), plan(), "Ein Hinweis", {"info.1"}));
    // The page is still owned by s, which is destroyed before the fixture's window. A QWidget
    // removes itself from its parent when it is deleted, so it is not deleted twice.
    s->setParent(u.fenster.get());
    s->resize(900, 700);
    s->show();
    auto* spalte = finde<SeitenInhalt>(QStringLiteral("eingabe_inhalt"))->spalte();
    // Direct children only, since nested widgets would shift the positions checked below.
    const auto kinder = spalte->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(kinder.size(), 3);
    EXPECT_EQ(kinder[0]->objectName(), QStringLiteral("hinweis_zeile"));
    EXPECT_EQ(finde<QLabel>(QStringLiteral("seiten_hinweis"))->text(), QStringLiteral("Ein Hinweis"));
    EXPECT_NE(kinder[0]->findChild<HilfeKnopf*>(), nullptr);
    auto* jahre = dynamic_cast<JahresAuswahl*>(kinder[1]);
    ASSERT_NE(jahre, nullptr);
    ASSERT_NE(jahre->chip(2), nullptr);
    // A chip shows the calendar year, while the page counts from 0: 2027 is year 0, and chip 2
    // gives the group the value 2.
    EXPECT_EQ(jahre->chip(0)->text(), QStringLiteral("2027"));
    EXPECT_EQ(finde<QLabel>(QStringLiteral("gruppe"))->text(), QStringLiteral("0"));

    QTest::mouseClick(jahre->chip(2), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(s->gewaehltesJahr(), 2);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("gruppe"))->text(), QStringLiteral("2"));
}

TEST_F(EingabeSeiteTest, OhneHinweisUndHilfeBeginntMitJahresauswahl)
{
    std::unique_ptr<EingabeSeite> s(seite(u.kontext(), plan(), std::nullopt, {}));
    // The page is never shown here; its column is already filled by the constructor.
    auto* inhalt = s->findChild<SeitenInhalt*>();
    const auto kinder = inhalt->spalte()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(kinder.empty());
    EXPECT_NE(dynamic_cast<JahresAuswahl*>(kinder[0]), nullptr);
    // A hint without help keys shows no help button.
    std::unique_ptr<EingabeSeite> mitHinweis(seite(u.kontext(), plan(), "Nur Text", {}));
    EXPECT_EQ(mitHinweis->findChild<HilfeKnopf*>(), nullptr);
}

// In the plan view the year lives in the page's state: an edit keeps it, leaving the page drops it.
TEST_F(EingabeSeiteTest, JahrUeberlebtBearbeitungNichtAberSeitenwechsel)
{
    // The builder passes the view's state on to the page. Without it, the page built after an edit
    // would not know the chosen year.
    setzeSeitenBauer(PlanSeite::erloese,
                     [](const Kontext& k, const PlanPtr& p, const OeffneSeite&,
                        const SeitenZustandPtr& zustand) { return seite(k, p, "Hinweis", {}, zustand); });
    auto ansicht = std::make_unique<PlanAnsicht>(u.kontext(), id, PlanSeite::erloese);
    ansicht->resize(1000, 800);
    ansicht->show();
    test::warteAufbau();
    // Looks for the visible label at each call, because a rebuild replaces it and a pointer kept
    // from before could be stale.
    const auto gruppe = [&] {
        for (auto* l : ansicht->findChildren<QLabel*>(QStringLiteral("gruppe")))
            if (l->isVisible()) return l->text();
        return QString();
    };
    JahresAuswahl* jahre = nullptr;
    for (auto* j : ansicht->findChildren<JahresAuswahl*>())
        if (j->isVisible()) jahre = j;
    ASSERT_NE(jahre, nullptr);
    QTest::mouseClick(jahre->chip(1), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(gruppe(), QStringLiteral("1"));

    // Any change to the plan will do; renaming touches nothing the page shows.
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Umbenannt"; });
    test::warteAufbau();
    EXPECT_EQ(gruppe(), QStringLiteral("1"));

    // Going to another page and back ends the state, so the page starts at year 0 again.
    ansicht->geheZuSeite(PlanSeite::ueberblick);
    ansicht->geheZuSeite(PlanSeite::erloese);
    test::warteAufbau();
    EXPECT_EQ(gruppe(), QStringLiteral("0"));
}

} // namespace
} // namespace kwx
