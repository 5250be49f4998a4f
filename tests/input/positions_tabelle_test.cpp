/*
 * Builds the position table over a plan document and inspects it through child widgets looked up
 * by object name. Each helper call replaces the table held by the fixture, so widgets taken from
 * an earlier table must not be used afterwards. The cases cover used and free rows, the total for
 * a chosen year, and sub-positions whose open state outlives a rebuild through a shared
 * SeitenZustand.
 */
#include "input/positions_tabelle.h"

#include "core/formatierung.h"
#include "eingabe_test_hilfen.h"
#include "input/form_elemente.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class PositionsTabelleTest : public test::EingabeTest
{
  protected:
    // Owned here although the window is also its Qt parent. As a member of the derived fixture it
    // is destroyed before the base's window, which therefore no longer has it as a child to
    // delete.
    std::unique_ptr<PositionsTabelle> tabelle;

    PositionsTabelle& zeige(const PositionsListe& liste, const std::string& titel = "Erlöse")
    {
        tabelle =
            std::make_unique<PositionsTabelle>(u.kontext(), plan(), titel, liste, std::vector<std::string>{});
        tabelle->setParent(u.fenster.get());
        tabelle->resize(800, 900);
        tabelle->show();
        return *tabelle;
    }
    QString summe() { return finde<QLabel>(QStringLiteral("tabellen_summe"), tabelle.get())->text(); }
};

TEST_F(PositionsTabelleTest, BelegteZeilenUndHinzufuegen)
{
    PositionsTabelle& t = zeige({{"erloese"}, PositionsArt::mengePreis, 0});
    EXPECT_EQ(t.belegteZeilen(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.freieZeilen().size(), 6u);
    EXPECT_NE(finde(QStringLiteral("position_erloese_0"), &t), nullptr);
    EXPECT_EQ(finde(QStringLiteral("position_erloese_4"), &t), nullptr);
    auto* kachel = finde<HinzufuegenKachel>(QStringLiteral("position_hinzufuegen_erloese"), &t);
    ASSERT_NE(kachel, nullptr);
    EXPECT_TRUE(kachel->isEnabled());

    // One quantity at index 20 makes a row count as used, although that index lies in the second
    // block of twelve months and the table is built for year 0.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        for (Json& r : d["erloese"])
            r["menge"][20] = 1;
    });
    PositionsTabelle& voll = zeige({{"erloese"}, PositionsArt::mengePreis, 0});
    // The first tile was deleted together with its table, so it has to be looked up again.
    kachel = finde<HinzufuegenKachel>(QStringLiteral("position_hinzufuegen_erloese"), &voll);
    EXPECT_FALSE(kachel->isEnabled());
    EXPECT_EQ(kachel->findChild<QLabel*>(QStringLiteral("zeile_titel"))->text(),
              QStringLiteral("Alle 10 Zeilen belegt"));
}

TEST_F(PositionsTabelleTest, JahressummeFolgtDemJahr)
{
    const Json& rows = dokument()["erloese"];
    for (int jahr : {0, 1}) {
        double erwartet = 0;
        for (const Json& r : rows)
            erwartet += positionsJahressumme(r, PositionsArt::mengePreis, jahr);
        zeige({{"erloese"}, PositionsArt::mengePreis, jahr});
        EXPECT_EQ(summe().toStdString(), formatiereBetrag(erwartet)) << jahr;
    }
}

TEST_F(PositionsTabelleTest, UnterpositionenKlappenAufUndBleibenOffen)
{
    u.speicher.aktualisierePlan(id, [](Json& d) {
        Json& r = d["kosten"]["raumkosten"][0];
        r["unterpositionen"] = {{{"name", "Miete"}, {"betrag", std::vector<double>(36, 100)}},
                                {{"name", "-"}, {"betrag", std::vector<double>(36, 50)}}};
    });
    // Both tables get this same object; it is the only link between them that can carry the open
    // row over.
    auto zustand = std::make_shared<SeitenZustand>();
    const PositionsListe liste{{"kosten", "raumkosten"}, PositionsArt::betrag, 0};
    auto baue = [&] {
        tabelle = std::make_unique<PositionsTabelle>(u.kontext(), plan(), "Raumkosten", liste,
                                                     std::vector<std::string>{}, zustand);
        tabelle->setParent(u.fenster.get());
        tabelle->resize(800, 900);
        tabelle->show();
    };
    baue();
    auto* kopf = finde(QStringLiteral("kostenart_kosten.raumkosten_0"), tabelle.get());
    ASSERT_NE(kopf, nullptr);
    EXPECT_EQ(kopf->findChild<QLabel*>(QStringLiteral("zeile_untertitel"))->text(),
              QStringLiteral("2 Unterpositionen"));
    // A closed row has no sub-row widgets at all, so the lookup itself fails.
    EXPECT_EQ(finde(QStringLiteral("unterposition_kosten.raumkosten_0_1"), tabelle.get()), nullptr);
    QTest::mouseClick(kopf, Qt::LeftButton);
    auto* zweite = finde(QStringLiteral("unterposition_kosten.raumkosten_0_1"), tabelle.get());
    ASSERT_NE(zweite, nullptr);
    // The second sub-position is named "-", and the title falls back to its number counted from 1:
    // index 1 gives 2.
    EXPECT_EQ(zweite->findChild<QLabel*>(QStringLiteral("zeile_titel"))->text(),
              QStringLiteral("Unterposition 2"));
    EXPECT_NE(finde(QStringLiteral("kostenart_umbenennen_kosten.raumkosten_0"), tabelle.get()), nullptr);
    // Deletes the first table; kopf and zweite dangle from here on.
    baue();
    EXPECT_NE(finde(QStringLiteral("unterposition_kosten.raumkosten_0_1"), tabelle.get()), nullptr);
}

} // namespace
} // namespace kwx
