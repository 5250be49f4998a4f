/*
 * Checks the four input pages on the sample plan: which tables and header rows they show, what the
 * commission tile adds up, and the whole way from the overview to the plan file. The first tests
 * build a page alone through zeige() and read its column from top to bottom. The last one runs a
 * plan view on a store of its own, so that an edit in the dialog can be followed through the
 * document, the calculation, the rebuilt row and the bytes on disk.
 */
#include "input/eingabe_seiten.h"

#include "calc/kontostand.h"
#include "core/plan_speicher.h"
#include "eingabe_test_hilfen.h"
#include "input/positions_tabelle.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/seiten_fabrik.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class EingabeSeitenTest : public test::EingabeTest
{
  protected:
    std::unique_ptr<QWidget> seite;

    // Each call starts with a new state, so no year chosen earlier carries over. The previous page
    // is destroyed here, and references to it end with that.
    template <class S> S& zeige()
    {
        auto* s = new S(u.kontext(), plan(), std::make_shared<SeitenZustand>());
        seite.reset(s);
        s->setParent(u.fenster.get());
        s->resize(1000, 800);
        s->show();
        test::warteAufbau();
        return *s;
    }
    // The sections of the page in the order in which they were added, without anything nested
    // inside them.
    QList<QWidget*> teile()
    {
        return seite->findChild<SeitenInhalt*>()->spalte()->findChildren<QWidget*>(
            QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(EingabeSeitenTest, KostenseiteNurMitDenVorhandenenArten)
{
    // The keys are stored in the reverse of the page's order, with an unknown one between them.
    // The page must go by its own order, rent before other costs, and pass over the key it does
    // not know.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        Json k = Json::object();
        k["sonstigeKosten"] = d["kosten"]["sonstigeKosten"];
        k["unbekannt"] = d["kosten"]["raumkosten"];
        k["raumkosten"] = d["kosten"]["raumkosten"];
        d["kosten"] = k;
    });
    zeige<KostenSeite>();
    std::vector<QString> tabellen;
    for (QWidget* w : teile())
        if (dynamic_cast<PositionsTabelle*>(w)) tabellen.push_back(w->objectName());
    EXPECT_EQ(tabellen, (std::vector<QString>{QStringLiteral("positions_tabelle_kosten.raumkosten"),
                                              QStringLiteral("positions_tabelle_kosten.sonstigeKosten")}));
}

TEST_F(EingabeSeitenTest, KopfzeilenDerSeiten)
{
    // The material page has no hint and starts with the year selection. The staff page starts with
    // a hint row, but without a help button.
    zeige<WareneinsatzSeite>();
    ASSERT_FALSE(teile().empty());
    EXPECT_NE(dynamic_cast<JahresAuswahl*>(teile().front()), nullptr);
    zeige<PersonalSeite>();
    EXPECT_EQ(teile().front()->objectName(), QStringLiteral("hinweis_zeile"));
    EXPECT_EQ(teile().front()->findChild<HilfeKnopf*>(), nullptr);
    zeige<ErloeseSeite>();
    EXPECT_NE(finde(QStringLiteral("positions_tabelle_sonstigeErtraege"), seite.get()), nullptr);
    EXPECT_NE(finde(QStringLiteral("erlaeuterung_karte"), seite.get()), nullptr);
}

TEST_F(EingabeSeitenTest, ProvisionskachelMitZielUndJahressumme)
{
    // Searches for the tile again at each call, because changing the year or the page builds a new
    // one.
    const auto untertitel = [&] {
        return finde(QStringLiteral("provision_kachel"), seite.get())
            ->findChild<QLabel*>(QStringLiteral("zeile_untertitel"))
            ->text();
    };
    // Valid only until the next zeige(), which replaces this page; the year is therefore changed
    // before that.
    auto& s = zeige<WareneinsatzSeite>();
    EXPECT_EQ(untertitel(), QStringLiteral("Satz je Erlösposition (siehe Erlöse)"));
    const auto betrag = [&] {
        return finde(QStringLiteral("provision_kachel"), seite.get())
            ->findChild<QLabel*>(QStringLiteral("zeile_betrag"))
            ->text()
            .toStdString();
    };
    // The sample's one commission row is catering at 10 %, net (the plan charges VAT): 2027 from June,
    // 4 orders a month and 5 in December at 380: (6 x 4 + 5) x 380 x 0.1 = 1,102.
    EXPECT_EQ(betrag(), "1.102\u00A0€");
    s.waehleJahr(1);
    test::warteAufbau();
    // 2028: 4 orders a month and 5 in December at 390: (11 x 4 + 5) x 390 x 0.1 = 1,911.
    EXPECT_EQ(betrag(), "1.911\u00A0€");

    // A term of two months, then "sofort" through the commission editor.
    u.speicher.aktualisierePlan(id, [](Json& d) { d["provision"]["zahlungsziel"] = 2; });
    zeige<WareneinsatzSeite>();
    EXPECT_EQ(untertitel(), QStringLiteral("Satz je Erlösposition (siehe Erlöse) · Zahlungsziel: 60 Tage"));
    QTest::mouseClick(finde(QStringLiteral("provision_zeile"), seite.get()), Qt::LeftButton);
    QDialog* editor = offenerDialog();
    ASSERT_NE(editor, nullptr);
    auto* ziel = finde<QComboBox>(QStringLiteral("zahlungsziel"), editor);
    // Index 0 is "sofort". activated() has to be emitted by hand, since setCurrentIndex() does not
    // do so.
    ziel->setCurrentIndex(0);
    emit ziel->activated(0);
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), editor), Qt::LeftButton);
    test::warteAufbau();
    // Immediate payment is stored by leaving the key out, not as 0. The other commission values,
    // such as the VAT rate, must survive the edit.
    EXPECT_FALSE(dokument()["provision"].contains("zahlungsziel"));
    EXPECT_EQ(dokument()["provision"]["ustSatz"], 0.19);
}

// The revenue road: overview tile, revenue page, a row, the editor, "Übernehmen": the table and
// the engine follow, the change is one undo step and the plan file on disk changes.
TEST_F(EingabeSeitenTest, ErloesWegVomUeberblickBisZurDatei)
{
    // The context keeps only a pointer to this scope. Store and scope are declared before the view
    // and so outlive it.
    PlanSpeicher speicher(u.ablage);
    PlanSpeicherBereich bereich(speicher);
    Kontext k = u.kontext();
    k.planSpeicherBereich = &bereich;
    const std::string planId = speicher.fuegePlanHinzu(test::ladeMusterPlan())->planId();
    // Reads the whole file anew at each call, so that contents before and after can be compared
    // byte by byte.
    const auto datei = [&] {
        std::ifstream f(*u.ablage.dateiVon(planId));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string vorher = datei();
    const double umsatzVorher = summeImPlanjahr(*speicher.planMitId(planId), "summeErtraege", 0);
    // The overview tile leads to a page made by these builders, so they are registered before the
    // view is used.
    verdrahteEingabeSeiten();
    auto ansicht = std::make_unique<PlanAnsicht>(k, planId);
    ansicht->resize(1100, 800);
    ansicht->show();
    test::warteAufbau();
    const auto sichtbar = [&](const QString& s) { return finde(s, ansicht.get()); };

    QTest::mouseClick(sichtbar(QStringLiteral("kachel_erloese")), Qt::LeftButton);
    test::warteAufbau();
    ASSERT_NE(sichtbar(QStringLiteral("erloese_seite")), nullptr);
    QTest::mouseClick(sichtbar(QStringLiteral("position_erloese_0")), Qt::LeftButton);
    QDialog* editor = offenerDialog();
    ASSERT_NE(editor, nullptr);
    auto* menge = finde<QLineEdit>(QStringLiteral("wert_menge"), editor);
    // With the old quantity selected, the typed digits replace it; otherwise they would be added
    // to it. Key events also reach handlers that react only to typing.
    menge->selectAll();
    QTest::keyClicks(menge, QStringLiteral("5000"));
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor_uebernehmen"), editor), Qt::LeftButton);
    test::warteAufbau();

    const PlanPtr nachher = speicher.planMitId(planId);
    EXPECT_EQ(nachher->dokument()["erloese"][0]["menge"][3], 5000.0);
    EXPECT_GT(summeImPlanjahr(*nachher, "summeErtraege", 0), umsatzVorher);
    // Fetched again, since the edit rebuilt the page and the row clicked before may be gone.
    auto* zeile = sichtbar(QStringLiteral("position_erloese_0"));
    ASSERT_NE(zeile, nullptr);
    EXPECT_TRUE(zeile->findChild<QLabel*>(QStringLiteral("zeile_untertitel"))
                    ->text()
                    .startsWith(QStringLiteral("5000 × ")));
    EXPECT_NE(datei(), vorher);
    // One step back must use up the history and restore the file exactly. That shows the edit was
    // a single step and that adding the plan was none.
    speicher.rueckgaengig(planId);
    EXPECT_FALSE(speicher.kannRueckgaengig(planId));
    EXPECT_EQ(datei(), vorher);
    // The view goes before the builders are cleared. This is done here because the fixture has no
    // TearDown() and only this test registers them.
    ansicht.reset();
    for (PlanSeite s : {PlanSeite::erloese, PlanSeite::wareneinsatz, PlanSeite::kosten, PlanSeite::personal})
        setzeSeitenBauer(s, nullptr);
}

} // namespace
} // namespace kwx
