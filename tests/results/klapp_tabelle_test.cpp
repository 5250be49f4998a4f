/*
 * Checks the folding result table from its pure functions up to the pages that use it. Rows form a
 * tree; sichtbareZeilen flattens it according to a set of open paths, and KlappTabelle draws the
 * result as a list or as a grid. Open paths, scroll position, view and year are kept in state
 * objects that the tests hand to one widget after another, since a click replaces widgets instead
 * of changing them. After each click the tests therefore wait with warteAufbau() and look widgets
 * up again by name. Further tests compare the shown rows with the calculation functions and save
 * pictures of the pages.
 */
#include "results/ergebnis_tabellen_seiten.h"
#include "results/klapp_tabelle.h"

#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "../core_qt/bildschirm_test_hilfen.h"
#include "../shell/plan_fixturen.h"
#include "calc/ergebnis_tabellen.h"
#include "calc/steuer_zeilen.h"
#include "core/formatierung.h"
#include "core/sprache.h"
#include "core/waehrung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Builds one row for the tests. The sub-rows come before the kind in the parameter list so that a
// normal row with children needs no third argument beyond them; the struct itself takes the kind
// first.
TabellenZeile zeile(std::string name, std::vector<double> werte, std::vector<TabellenZeile> unter = {},
                    ZeilenArt art = ZeilenArt::normal)
{
    return {std::move(name), std::move(werte), art, std::move(unter)};
}

// A path is the chain of labels joined with a slash, and the depth counts the steps from the top,
// so Miete under Raum under Kosten is Kosten/Raum/Miete at depth 2.
TEST(SichtbareZeilen, PfadeTiefenUndGeschlosseneEltern)
{
    const std::vector<TabellenZeile> zeilen{
        zeile("Kosten", {1}, {zeile("Raum", {1}, {zeile("Miete", {1})}), zeile("Raum", {0})}),
        zeile("Ergebnis", {2}),
    };
    // Writes each visible row as path:depth, so one comparison covers order, path and indentation.
    auto pfade = [&](std::set<std::string> offen) {
        std::vector<std::string> p;
        for (const auto& s : sichtbareZeilen(zeilen, offen))
            p.push_back(s.pfad + ":" + std::to_string(s.tiefe));
        return p;
    };
    EXPECT_EQ(pfade({}), (std::vector<std::string>{"Kosten:0", "Ergebnis:0"}));
    EXPECT_EQ(pfade({"Kosten"}),
              (std::vector<std::string>{"Kosten:0", "Kosten/Raum:1", "Kosten/Raum:1", "Ergebnis:0"}))
        << "siblings with one label share a path";
    // Both Raum rows are open through the one shared path, but only the first has a child, so
    // Miete appears once and directly below its own parent.
    EXPECT_EQ(pfade({"Kosten", "Kosten/Raum"}),
              (std::vector<std::string>{"Kosten:0", "Kosten/Raum:1", "Kosten/Raum/Miete:2", "Kosten/Raum:1",
                                        "Ergebnis:0"}));
    EXPECT_EQ(pfade({"Kosten/Raum"}), (std::vector<std::string>{"Kosten:0", "Ergebnis:0"}))
        << "closed parent hides all";
}

// The first column is 190 wide at a total of 500 and stays at 260 and 130 for the wide and the
// narrow case. With three value columns, 1000 - 260 leaves 740, and 246.33 is 739 / 3, one pixel
// less than that. With 13 columns an even split would be far too narrow, so each gets 108; 13 *
// 108 = 1404 does not fit into 740 and the grid scrolls.
TEST(KlappTabelle, Spaltenbreiten)
{
    EXPECT_DOUBLE_EQ(gitterMasse(1000, 3).erste, 260);
    EXPECT_DOUBLE_EQ(gitterMasse(300, 3).erste, 130);
    EXPECT_DOUBLE_EQ(gitterMasse(500, 3).erste, 190);
    EXPECT_NEAR(gitterMasse(1000, 3).spalte, 246.33, 0.01);
    EXPECT_FALSE(gitterMasse(1000, 3).rollt);
    EXPECT_DOUBLE_EQ(gitterMasse(1000, 13).spalte, 108);
    EXPECT_TRUE(gitterMasse(1000, 13).rollt);
}

// A table with a single column is shown as a list, one with two columns as a grid. Both are given
// the same state object, so the path opened in the list has to be open in the grid.
TEST(KlappTabelle, ListeMitSymbolGitterOhneUndZustandUeberNeubau)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    // The second row is a group heading: it has no values at all, which is different from a row of
    // zeros.
    const std::vector<TabellenZeile> zeilen{zeile("Kosten", {1234}, {zeile("Miete", {1000})}),
                                            {"Überschrift", std::nullopt, ZeilenArt::gruppe, {}}};
    auto zustand = std::make_shared<KlappTabelleZustand>();
    {
        KlappTabelle liste({{"2026", 0, 12}}, zeilen, zustand);
        EXPECT_TRUE(liste.istListe());
        auto knoepfe = liste.findChildren<QAbstractButton*>();
        ASSERT_EQ(knoepfe.size(), 2);
        EXPECT_TRUE(knoepfe[0]->isCheckable());
        EXPECT_FALSE(knoepfe[1]->isCheckable());
        // A click changes the set of open paths in the state; the sub-row gets its widget only
        // with the rebuild that follows, hence the wait before it is looked up.
        knoepfe[0]->click();
        test::warteAufbau();
        EXPECT_TRUE(zustand->offenePfade.count("Kosten"));
        ASSERT_NE(liste.findChild<QAbstractButton*>(QStringLiteral("posten_Kosten/Miete")), nullptr);
        EXPECT_TRUE(liste.findChild<QAbstractButton*>(QString())->isChecked() ||
                    liste.findChildren<QAbstractButton*>()[0]->isChecked());
    }
    KlappTabelle gitter({{"2026", 0, 12}, {"2027", 12, 24}}, zeilen, zustand);
    EXPECT_FALSE(gitter.istListe());
    auto* klappen = gitter.findChild<QAbstractButton*>(QStringLiteral("klappen_Kosten"));
    ASSERT_NE(klappen, nullptr);
    EXPECT_TRUE(klappen->isChecked()) << "open state kept for the same path";
    // Closing takes the path out of the set again, so the set holds just the open rows.
    klappen->click();
    test::warteAufbau();
    EXPECT_FALSE(zustand->offenePfade.count("Kosten"));
}

// Opening a row rebuilds the grid; the rebuilt grid is laid out with a smaller range first, which
// must not pull the kept position back. A grid that fits shows no bar.
TEST(KlappTabelle, RollstandUeberAufklappenUndKeinBalkenOhneRollen)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    auto zustand = std::make_shared<SeitenZustand>();
    // The view is put into the state before the page exists, so the page starts with the monthly
    // grid, whose 13 columns are too wide for 1000 pixels.
    zustand->teil<GuvSeiteZustand>().ansicht = GuvAnsicht::monate;
    GuvSeite seite(u.kontext(), plan, zustand);
    seite.resize(1000, 900);
    seite.show();
    test::warteAufbau();
    auto* balken = seite.findChild<QScrollBar*>(QStringLiteral("tabelle_rollbalken"));
    ASSERT_NE(balken, nullptr);
    EXPECT_TRUE(balken->isVisible());
    ASSERT_GT(balken->maximum(), 0);
    // The end position is the strictest case: if the rebuilt bar has a smaller range for a moment,
    // a value at the old maximum is the first to be cut back.
    const int ende = balken->maximum();
    balken->setValue(ende);
    auto klappen = seite.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^klappen_")));
    ASSERT_FALSE(klappen.isEmpty());
    // From here on the old bar must not be used, because the click replaces the grid together with
    // its bar. Its address serves only for the comparison below.
    klappen.back()->click();
    test::warteAufbau();
    auto* neu = seite.findChild<QScrollBar*>(QStringLiteral("tabelle_rollbalken"));
    ASSERT_NE(neu, nullptr);
    EXPECT_NE(neu, balken) << "the grid was rebuilt";
    EXPECT_EQ(neu->value(), ende);
    // The position is also kept in the state part named guv_monate, the same name the table widget
    // carries, so each view has its own scroll position and open rows.
    EXPECT_EQ(zustand->teil<KlappTabelleZustand>("guv_monate").scrollPosition, ende);

    // Three columns fit into 1000 pixels. The bar object still exists then, but it has an empty
    // range and stays hidden.
    KlappTabelle passt({{"2026", 0, 12}, {"2027", 12, 24}, {"2028", 24, 36}}, {zeile("Umsatz", {1, 2, 3})},
                       nullptr);
    passt.resize(1000, 300);
    passt.show();
    test::warteAufbau();
    auto* keiner = passt.findChild<QScrollBar*>(QStringLiteral("tabelle_rollbalken"));
    ASSERT_NE(keiner, nullptr);
    EXPECT_EQ(keiner->maximum(), 0);
    EXPECT_FALSE(keiner->isVisible());
}

// Collects the texts of all labels below the widget, at any depth and including hidden ones, so a
// text that is missing here was not built at all.
QStringList alleTexte(const QWidget& w)
{
    QStringList t;
    for (auto* l : w.findChildren<QLabel*>())
        t << l->text();
    return t;
}

// Follows one state object through changes of view, a change of year and finally a new page for a
// changed plan.
TEST(GuvSeite, AnsichtenJahrUndOffeneZeilen)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    auto zustand = std::make_shared<SeitenZustand>();
    auto seite = std::make_unique<GuvSeite>(u.kontext(), plan, zustand);
    seite->resize(1000, 900);
    seite->show();
    test::warteAufbau();
    EXPECT_EQ(seite->zustand().ansicht, GuvAnsicht::jahr);
    ASSERT_NE(seite->findChild<QWidget*>(QStringLiteral("guv_jahr")), nullptr);
    // The currency line belongs to the monthly view: it is absent in the view of one year and
    // appears after the switch below.
    EXPECT_FALSE(alleTexte(*seite).contains(QStringLiteral("Alle Beträge in EUR")));

    auto* wahl = seite->findChild<QWidget*>(QStringLiteral("guv_ansicht"));
    wahl->findChild<QPushButton*>(QStringLiteral("segment_2"))->click();
    test::warteAufbau();
    seite->findChild<QPushButton*>(QStringLiteral("jahr_2"))->click();
    test::warteAufbau();
    ASSERT_NE(seite->findChild<QWidget*>(QStringLiteral("guv_monate")), nullptr);
    EXPECT_TRUE(alleTexte(*seite).contains(QStringLiteral("Alle Beträge in EUR")));
    // The view switch is looked up anew for each click, since the rebuild after the previous click
    // may have replaced it.
    seite->findChild<QWidget*>(QStringLiteral("guv_ansicht"))
        ->findChild<QPushButton*>(QStringLiteral("segment_1"))
        ->click();
    test::warteAufbau();
    seite->findChild<QWidget*>(QStringLiteral("guv_ansicht"))
        ->findChild<QPushButton*>(QStringLiteral("segment_2"))
        ->click();
    test::warteAufbau();
    EXPECT_EQ(seite->zustand().gewaehltesJahr, 2) << "the year survives a change of view";

    // An open row stays open when the page is rebuilt for another plan object (an edit elsewhere).
    auto klappen = seite->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^klappen_")));
    ASSERT_FALSE(klappen.isEmpty());
    // The name is copied before the click, as the button itself may be gone after the rebuild. The
    // same name then finds the matching row on the second page.
    const QString name = klappen.front()->objectName();
    klappen.front()->click();
    test::warteAufbau();
    // The change leads to a new plan object in the store, so the second page asks for the plan by
    // its id instead of reusing the old pointer.
    u.speicher.aktualisierePlan(plan->planId(), [](Json& d) { d["name"] = "Geändert"; });
    seite = std::make_unique<GuvSeite>(u.kontext(), u.speicher.planMitId(plan->planId()), zustand);
    seite->resize(1000, 900);
    seite->show();
    test::warteAufbau();
    auto* wieder = seite->findChild<QAbstractButton*>(name);
    ASSERT_NE(wieder, nullptr);
    EXPECT_TRUE(wieder->isChecked());
}

// An unset year means the view by years, a set one the months of that year. Unlike GuvSeite, this
// page forgets the year: after going from year 1 to the view by years and back, it starts with
// year 0 again.
TEST(LiquiditaetsSeite, MonateBeginnenImErstenJahrUndBloecke)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::chf);
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    auto zustand = std::make_shared<SeitenZustand>();
    LiquiditaetsSeite seite(u.kontext(), plan, zustand);
    seite.resize(1000, 900);
    seite.show();
    test::warteAufbau();
    EXPECT_FALSE(seite.zustand().gewaehltesJahr.has_value());
    EXPECT_TRUE(alleTexte(seite).contains(QStringLiteral("Alle Beträge in CHF")));
    EXPECT_NE(seite.findChild<QWidget*>(QStringLiteral("darlehen_tabelle")), nullptr)
        << "the sample plan has loans";

    seite.findChild<QPushButton*>(QStringLiteral("segment_1"))->click();
    test::warteAufbau();
    seite.findChild<QPushButton*>(QStringLiteral("jahr_1"))->click();
    test::warteAufbau();
    EXPECT_EQ(seite.zustand().gewaehltesJahr, 1);
    seite.findChild<QPushButton*>(QStringLiteral("segment_0"))->click();
    test::warteAufbau();
    seite.findChild<QPushButton*>(QStringLiteral("segment_1"))->click();
    test::warteAufbau();
    EXPECT_EQ(seite.zustand().gewaehltesJahr, 0);
    // The currency is a global setting, so CHF would otherwise carry over into later tests.
    setzeAktuelleWaehrung(Waehrung::eur);

    // Loans with an amount of 0 count as no loans. Both kinds have to be zeroed, because either
    // one would be enough to bring the table back.
    Json ohne = test::ladeMusterPlan();
    for (const char* art : {"ratendarlehen", "annuitaetendarlehen"})
        for (auto& d : ohne[art])
            d["betrag"] = 0;
    LiquiditaetsSeite ohneDarlehen(u.kontext(), u.speicher.fuegePlanHinzu(ohne), nullptr);
    EXPECT_EQ(ohneDarlehen.findChild<QWidget*>(QStringLiteral("darlehen_tabelle")), nullptr);
}

// Compares two row trees by label, values and sub-rows. The values are compared exactly, without a
// tolerance, so both sides must come from the same calculation. The parameter wo grows by one
// label per level and names the place of a difference.
void vergleiche(const std::vector<TabellenZeile>& a, const std::vector<TabellenZeile>& b,
                const std::string& wo)
{
    // A failed ASSERT leaves this call only, which keeps the loop from reading past the shorter
    // list; the caller carries on.
    ASSERT_EQ(a.size(), b.size()) << wo;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].bezeichnung, b[i].bezeichnung) << wo;
        EXPECT_EQ(a[i].werte, b[i].werte) << wo << " " << a[i].bezeichnung;
        vergleiche(a[i].unterzeilen, b[i].unterzeilen, wo + "/" + a[i].bezeichnung);
    }
}

// The pages show the engine's rows for exactly the columns of their view.
TEST(ErgebnisTabellen, ZahlenWieDieEngine)
{
    setzeAktuelleSprache(Sprache::de);
    test::BildschirmUmgebung u;
    for (auto& [name, dokument] : test::vergleichsPlaene()) {
        const PlanPtr plan = u.speicher.fuegePlanHinzu(dokument);
        auto zustand = std::make_shared<SeitenZustand>();
        // Year index 1 in the monthly view, set before the page is built. The expected columns
        // below use the same index.
        zustand->teil<GuvSeiteZustand>() = {1, GuvAnsicht::monate};
        GuvSeite guv(u.kontext(), plan, zustand);
        auto* tabelle = static_cast<KlappTabelle*>(guv.findChild<QWidget*>(QStringLiteral("guv_monate")));
        ASSERT_NE(tabelle, nullptr);
        EXPECT_EQ(tabelle->spalten(), monatsSpaltenMitJahr(1));
        vergleiche(tabelle->zeilen(), guvTabelle(*plan, monatsSpaltenMitJahr(1)), name);

        LiquiditaetsSeite liq(u.kontext(), plan, nullptr);
        auto* lt = static_cast<KlappTabelle*>(liq.findChild<QWidget*>(QStringLiteral("klapp_tabelle")));
        ASSERT_NE(lt, nullptr);
        EXPECT_EQ(lt->spalten(), jahresSpalten(*plan));
        vergleiche(lt->zeilen(), liquiditaetsTabelle(*plan, jahresSpalten(*plan)), name);
        // Not every plan has to have a tax reconciliation, so it is compared only when the page
        // shows one.
        if (auto* st = liq.findChild<QWidget*>(QStringLiteral("steuer_abstimmung")))
            vergleiche(static_cast<KlappTabelle*>(st)->zeilen(),
                       steuerAbstimmungsZeilen(*plan, jahresSpalten(*plan)), name);
    }
    // Twelve months plus one column for the whole year make 13. Year index 2 starts at month 2 *
    // 12 = 24, and the end is exclusive, so the year column runs from 24 to 36.
    const auto spalten = monatsSpaltenMitJahr(2);
    ASSERT_EQ(spalten.size(), 13u);
    EXPECT_EQ(spalten.front().vonMonat, 24);
    EXPECT_EQ(spalten.back().bezeichnung, "Jahr");
    EXPECT_EQ(spalten.back().vonMonat, 24);
    EXPECT_EQ(spalten.back().bisMonat, 36);
}

TEST(ErgebnisTabellen, Bildschirmfotos)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    const QString ordner = test::bildschirmfotoOrdner();
    auto zustand = std::make_shared<SeitenZustand>();
    for (auto [ansicht, datei] :
         {std::pair{GuvAnsicht::jahr, "guv_jahr"}, std::pair{GuvAnsicht::jahre, "guv_jahre"},
          std::pair{GuvAnsicht::monate, "guv_monate"}}) {
        // One string serves as the name of the table widget, the key of its state part and the
        // file name. Both state parts are filled before the page is built, so the picture shows
        // the rows already open.
        zustand->teil<GuvSeiteZustand>().ansicht = ansicht;
        zustand->teil<KlappTabelleZustand>(datei).offenePfade = {"Betriebliche Kosten", "Umsatzerlöse"};
        GuvSeite seite(u.kontext(), plan, zustand);
        seite.resize(1000, 1500);
        seite.show();
        test::warteAufbau();
        EXPECT_TRUE(seite.grab().save(ordner + QStringLiteral("/%1.png").arg(QLatin1String(datei))));
        // The two open rows show their items on the page: a revenue line and the rent.
        auto* tabelle = seite.findChild<QWidget*>(QString::fromLatin1(datei));
        ASSERT_NE(tabelle, nullptr) << datei;
        for (const QString& posten : {QStringLiteral("Kaffeespezialitäten"), QStringLiteral("Miete")}) {
            // Several rows can carry the same label, so only one that is visible within the page
            // counts. isVisibleTo asks about the page and its children and does not depend on a
            // window being on screen.
            QWidget* zeile = nullptr;
            for (auto* z : tabelle->findChildren<QAbstractButton*>())
                if (z->text() == posten && z->isVisibleTo(&seite)) zeile = z;
            EXPECT_TRUE(test::ganzSichtbar(&seite, zeile)) << datei << " " << posten.toStdString();
        }
    }
    // -1 leaves the year unset and gives the view by years; 0 gives the months of the first year.
    for (int jahr : {-1, 0}) {
        auto lz = std::make_shared<SeitenZustand>();
        if (jahr >= 0) lz->teil<LiquiditaetsSeiteZustand>().gewaehltesJahr = jahr;
        LiquiditaetsSeite seite(u.kontext(), plan, lz);
        seite.resize(1000, 2200);
        seite.show();
        test::warteAufbau();
        EXPECT_TRUE(seite.grab().save(ordner + (jahr < 0 ? QStringLiteral("/liquiditaet_jahre.png")
                                                         : QStringLiteral("/liquiditaet_monate.png"))));
        for (const char* teil : {"klapp_tabelle", "darlehen_tabelle"})
            EXPECT_TRUE(test::ganzSichtbar(&seite, seite.findChild<QWidget*>(QString::fromLatin1(teil))))
                << teil;
    }
}

} // namespace
} // namespace kwx
