/*
 * Checks the list of plausibility findings: ticking them off, showing the ticked ones again, and
 * what the store keeps. A tick is a change to the stored plan, which saves the keys of ticked
 * findings under plausibilitaetGeprueft. A widget keeps the plan it was built with, so the tests
 * hold on to the plan id and fetch the current plan from the store after each change. Expected
 * keys come from pruefePlan, so the tests name no particular finding. The what-if variant matters
 * because its findings can differ from those of the stored plan while both share one list of
 * ticks.
 */
#include "results/plausibilitaets_liste.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "../shell/plan_fixturen.h"
#include "calc/plausibilitaet.h"
#include "core/sprache.h"
#include "results/auswertungs_seite.h"
#include "shell/bausteine/hinweis_box.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Returns the stored keys in their stored order, so comparing them with a sorted list also checks
// the sorting. A plan without the key yields an empty list.
std::vector<std::string> gespeicherteHaken(const Plan& plan)
{
    std::vector<std::string> haken;
    if (plan.dokument().contains("plausibilitaetGeprueft"))
        for (const auto& k : plan.dokument()["plausibilitaetGeprueft"])
            haken.push_back(k.get<std::string>());
    return haken;
}

// Rows and chips carry keys: "befund_<key>" and "stufe_<n>".
QList<QWidget*> zeilen(const QWidget& w)
{
    return w.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^befund_")));
}
QList<QWidget*> chips(const QWidget& w)
{
    return w.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^stufe_")));
}

// Collects the texts of all labels below the widget; the tests only ask whether a message is among
// them.
QStringList texte(const QWidget& w)
{
    QStringList t;
    for (auto* l : w.findChildren<QLabel*>())
        t << l->text();
    return t;
}

// Goes the whole way round: tick every finding, show the ticked ones, untick them all, then undo
// the unticking.
TEST(HinweisListe, AbhakenMitRueckgaengigUndUmschalter)
{
    setzeAktuelleSprache(Sprache::de);
    test::BildschirmUmgebung u;
    const std::string id = u.speicher.fuegePlanHinzu(test::ladeMusterPlan())->planId();
    // Taken before the first tick. The number of findings sets the length of the loops below, and
    // their keys give the expected content of the store.
    const auto befunde = pruefePlan(*u.speicher.planMitId(id));
    ASSERT_FALSE(befunde.empty());
    auto zustand = std::make_shared<HinweisListeZustand>();

    {
        HinweisListe liste(u.kontext(), u.speicher.planMitId(id), zustand);
        EXPECT_EQ(zeilen(liste).size(), befunde.size());
        EXPECT_FALSE(chips(liste).empty());
        // Ticked findings lose their row while zeigeGepruefte is off, so the first row of a
        // freshly built list is the next open one. With n findings, n rounds tick each of them
        // once.
        for (int i = 0; i < static_cast<int>(befunde.size()); ++i) {
            HinweisListe aktuell(u.kontext(), u.speicher.planMitId(id), zustand);
            zeilen(aktuell).front()->findChild<QPushButton*>(QStringLiteral("haken_knopf"))->click();
        }
    }
    const PlanPtr abgehakt = u.speicher.planMitId(id);
    auto erwartet = std::vector<std::string>();
    for (const Hinweis& h : befunde)
        erwartet.push_back(h.schluessel);
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(gespeicherteHaken(*abgehakt), erwartet) << "sorted, whatever the order of ticking";

    HinweisListe alle(u.kontext(), abgehakt, zustand);
    EXPECT_TRUE(chips(alle).empty());
    EXPECT_TRUE(texte(alle).contains(QStringLiteral("Alle Hinweise sind als geprüft markiert.")));
    auto* schalter = alle.findChild<QPushButton*>(QStringLiteral("gepruefte_umschalten"));
    ASSERT_NE(schalter, nullptr);
    // The label has a singular form of its own, and how many findings the sample plan has is not
    // fixed here.
    EXPECT_EQ(schalter->text(), befunde.size() == 1
                                    ? QStringLiteral("1 geprüften Hinweis anzeigen")
                                    : QStringLiteral("%1 geprüfte Hinweise anzeigen").arg(befunde.size()));
    // The switch changes only the shared state and not the plan. With all findings ticked, the
    // full number of rows must come back.
    schalter->click();
    test::warteAufbau();
    EXPECT_TRUE(zustand->zeigeGepruefte);
    EXPECT_EQ(zeilen(alle).size(), befunde.size());
    EXPECT_EQ(alle.findChild<QPushButton*>(QStringLiteral("gepruefte_umschalten"))->text(),
              QStringLiteral("Geprüfte Hinweise ausblenden"));

    // Unticking every finding removes the key instead of storing an empty list.
    for (std::size_t i = 0; i < befunde.size(); ++i) {
        // The shared state still has zeigeGepruefte set, so the ticked findings have rows and the
        // same button takes the tick away.
        HinweisListe aktuell(u.kontext(), u.speicher.planMitId(id), zustand);
        zeilen(aktuell).front()->findChild<QPushButton*>(QStringLiteral("haken_knopf"))->click();
    }
    EXPECT_FALSE(u.speicher.planMitId(id)->dokument().contains("plausibilitaetGeprueft"));

    // As many undo steps as there were clicks in the loop before. If a click left two steps or
    // none, the store would not be back at exactly the full set of ticks.
    for (std::size_t i = 0; i < befunde.size(); ++i)
        u.speicher.rueckgaengig(id);
    EXPECT_EQ(gespeicherteHaken(*u.speicher.planMitId(id)), erwartet) << "each tick one undo step";
}

// With no findings at all the list shows a message of its own, different from the one for findings
// that are all ticked, and offers no switch because there is nothing to bring back.
TEST(HinweisListe, OhneBefunde)
{
    setzeAktuelleSprache(Sprache::de);
    test::BildschirmUmgebung u;
    PlanPtr plan;
    // Searches the comparison plans for one without findings instead of naming it. All of them
    // enter the store, and the last match is used.
    for (auto& [name, dokument] : test::vergleichsPlaene())
        if (auto p = u.speicher.fuegePlanHinzu(dokument); pruefePlan(*p).empty()) plan = p;
    ASSERT_NE(plan, nullptr) << "one of the golden plans has no findings";
    HinweisListe liste(u.kontext(), plan, nullptr);
    EXPECT_TRUE(chips(liste).empty());
    EXPECT_TRUE(texte(liste).contains(QStringLiteral("Keine Auffälligkeiten gefunden.")));
    EXPECT_EQ(liste.findChild<QPushButton*>(QStringLiteral("gepruefte_umschalten")), nullptr);
}

// A finding only the stored plan has and one only its what-if variant has. Whichever page ticks
// one of them, the stored tick of the other stays.
TEST(HinweisListe, HakenUnterWasWaereWennBehaeltJedenAnderenHaken)
{
    setzeAktuelleSprache(Sprache::de);
    // Both directions are run: false ticks on the list that shows the variant, true on the page
    // that shows the stored plan. Each round has its own environment, so no tick carries over.
    for (const bool aufPlausibilitaetsSeite : {false, true}) {
        test::BildschirmUmgebung u;
        const std::string id = u.speicher.fuegePlanHinzu(test::ladeMusterPlan())->planId();
        // A strong deviation, revenue down by 40 and a delay of 2, so that the variant and the
        // stored plan have different findings. The switch must be on, otherwise there would be no
        // variant.
        u.speicher.aktualisierePlan(id, [&](Json& d) {
            d["szenarioRechner"] = Json{{"aktiv", true}, {"umsatz", -40}, {"material", 0},
                                        {"personal", 0}, {"kosten", 0},   {"verzug", 2}};
        });
        const PlanPtr gespeichert = u.speicher.planMitId(id);
        const PlanPtr variante = gespeichert->planMitWasWaereWenn();
        ASSERT_TRUE(variante->istWasWaereWenn);
        // Returns the key of the first finding that p has and the other plan lacks, or an empty
        // string if there is none. The assertions below stop the test in that case, since it would
        // prove nothing.
        const auto nurIn = [](const Plan& p, const Plan& ohne) {
            const auto andere = pruefePlan(ohne);
            for (const Hinweis& h : pruefePlan(p))
                if (std::none_of(andere.begin(), andere.end(),
                                 [&](const Hinweis& g) { return g.schluessel == h.schluessel; }))
                    return h.schluessel;
            return std::string();
        };
        const std::string eigener = nurIn(*gespeichert, *variante);
        const std::string nurVariante = nurIn(*variante, *gespeichert);
        ASSERT_FALSE(eigener.empty());
        ASSERT_FALSE(nurVariante.empty());

        // The page ticks the finding its own plan has; the other one is ticked already.
        const std::string getickt = aufPlausibilitaetsSeite ? eigener : nurVariante;
        // The key that the shown plan does not have as a finding. A tick that saved only the keys
        // of its own findings would drop it.
        const std::string schonDa = aufPlausibilitaetsSeite ? nurVariante : eigener;
        u.speicher.aktualisierePlan(id,
                                    [&](Json& d) { d["plausibilitaetGeprueft"] = Json::array({schonDa}); });
        // The plan is read again after the tick was stored, so the page starts with schonDa
        // already ticked.
        const PlanPtr gezeigt = aufPlausibilitaetsSeite ? u.speicher.planMitId(id)
                                                        : u.speicher.planMitId(id)->planMitWasWaereWenn();
        std::unique_ptr<QWidget> seite;
        if (aufPlausibilitaetsSeite)
            seite = std::make_unique<PlausibilitaetsSeite>(u.kontext(), gezeigt, nullptr);
        else
            seite = std::make_unique<HinweisListe>(u.kontext(), gezeigt, nullptr);
        auto* zeile = seite->findChild<QWidget*>(QString::fromStdString("befund_" + getickt));
        ASSERT_NE(zeile, nullptr) << getickt;
        zeile->findChild<QPushButton*>(QStringLiteral("haken_knopf"))->click();
        // Both keys must be there in either round, in sorted order, no matter which was ticked
        // first.
        auto erwartet = std::vector<std::string>{eigener, nurVariante};
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(gespeicherteHaken(*u.speicher.planMitId(id)), erwartet)
            << (aufPlausibilitaetsSeite ? "Plausibilitätsseite" : "Auswertung");
    }
}

// Both pages hold the same kind of list under the same object name; on PlausibilitaetsSeite it
// sits inside a further named widget.
TEST(HinweisListe, KarteHeisstAufBeidenSeitenPlausibilitaet)
{
    setzeAktuelleSprache(Sprache::de);
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    PlausibilitaetsSeite seite(u.kontext(), plan, nullptr);
    auto* platz = seite.findChild<QWidget*>(QStringLiteral("plausibilitaet_seite"));
    ASSERT_NE(platz, nullptr);
    EXPECT_NE(platz->findChild<HinweisListe*>(QStringLiteral("plausibilitaet")), nullptr);
    AuswertungsSeite auswertung(u.kontext(), plan, nullptr, nullptr);
    EXPECT_NE(auswertung.findChild<HinweisListe*>(QStringLiteral("plausibilitaet")), nullptr);
}

} // namespace
} // namespace kwx
