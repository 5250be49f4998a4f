/*
 * Checks the plan overview page against sample plans: header figures, the value, colour and glyph
 * of its tiles, where clicks lead, and the column layout. Each test puts a plan into the store,
 * has the fixture build and show a page for it, then finds widgets by object name and compares
 * what they display. Clicking a tile does not navigate here; the page's callback only records the
 * requested target. Amounts are compared as formatted text, so spacing and sign characters count
 * too.
 */
#include "shell/plan/ueberblick_seite.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "calc/kontostand.h"
#include "calc/plausibilitaet.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "plan_fixturen.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/symbole.h"
#include "thema_test_hilfen.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Fixture that adds a plan store, a page factory and tile lookups to the themed base. GoogleTest
// creates a new instance for each test, so the store and the recorded targets start fresh.
class UeberblickSeiteTest : public test::ThemaTest
{
  protected:
    test::BildschirmUmgebung u;
    std::vector<PlanSeite> geoeffnet;

    // Returns the page only after it was sized, shown and given time to build, so callers can read
    // texts and positions directly. The callback captures the fixture, so the page must not
    // outlive it; tests keep it in a local variable.
    std::unique_ptr<UeberblickSeite> seite(const PlanPtr& plan, int breite = 1000)
    {
        auto s = std::make_unique<UeberblickSeite>(u.kontext(), plan,
                                                   [this](PlanSeite ziel) { geoeffnet.push_back(ziel); });
        s->resize(breite, 1400);
        s->show();
        test::warteAufbau();
        return s;
    }

    // The object name is "kachel_" plus the target's page name. Gives null when no such tile
    // exists, so callers that click or measure check it first.
    static QWidget* kachel(QWidget* s, PlanSeite ziel)
    {
        return s->findChild<QWidget*>(QStringLiteral("kachel_") +
                                      QString::fromLatin1(planSeitenName(ziel).data()));
    }
    // A missing tile or label gives an empty string, so the comparison fails with a readable
    // message instead of a null access.
    static QString wert(QWidget* s, PlanSeite ziel)
    {
        auto* k = kachel(s, ziel);
        auto* l = k ? k->findChild<QLabel*>(QStringLiteral("kachel_wert")) : nullptr;
        return l ? l->text() : QString();
    }
    static QString q(const std::string& s) { return QString::fromStdString(s); }
};

// The figures of the three golden plans, worked out by hand beside the engine's tests: revenue,
// profit after and before taxes and costs of the first year, the balance at the plan end and the
// lowest month-end balance.
TEST_F(UeberblickSeiteTest, ZahlenDerGoldenenPlaene)
{
    struct Fall
    {
        const char* plan;
        const char *umsatz, *gewinn, *ende, *tiefst, *kosten, *vorSteuern;
        bool warnung;
    };
    // The cost figure is the plain sum: 18,000 + 9,900 + 21,600 = 49,500. It does not lead
    // straight to the profit before taxes: 90,000 - 49,500 is 40,500, while 38,700 is expected, so
    // the two columns have to be set separately. In the last plan they do meet: 6 x 59.50 = 357,
    // and 3,000 - 357 = 2,643. Amounts use a no-break space before the euro sign and U+2212 as the
    // minus sign; an ordinary space or hyphen would not match.
    const Fall faelle[] = {
        // Revenue 90,000; costs 18,000 goods + 9,900 operating + 21,600 staff; April's surplus of
        // 7,980 is the lowest balance.
        {"einzelunternehmen", "90.000\u00a0€", "36.712\u00a0€", "102.114\u00a0€", "7.980\u00a0€ (Apr 2026)",
         "49.500\u00a0€", "38.700\u00a0€", false},
        // Licences 240,000, office 36,000; January's surplus of 28,870 is the lowest balance.
        {"kapitalgesellschaft", "240.000\u00a0€", "137.750\u00a0€", "426.396\u00a0€",
         "28.870\u00a0€ (Jan 2026)", "36.000\u00a0€", "196.295\u00a0€", false},
        // Six months of 500 revenue and 59.50 phone; the overdraft deepens to the plan's last month.
        {"gruender", "3.000\u00a0€", "2.643\u00a0€", "\u221215.152\u00a0€", "\u221215.152\u00a0€ (Dez 2028)",
         "357\u00a0€", "2.643\u00a0€", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.plan);
        const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan(f.plan));
        // Labels are built from the plan's own start year. The end balance belongs to the third
        // year, hence y + 2: a plan starting in 2026 is labelled 2028.
        const int y = plan->planStartJahr();
        auto s = seite(plan);

        // Label and value are joined as "label=value", so one list comparison covers texts,
        // amounts and the order of the three figures.
        QStringList kennzahlen;
        for (int i = 0; i < 3; ++i) {
            auto* k = s->findChild<QWidget*>(QStringLiteral("kopf_kennzahl_%1").arg(i));
            ASSERT_NE(k, nullptr);
            kennzahlen << k->findChild<QLabel*>(QStringLiteral("kennzahl_beschriftung"))->text() + "=" +
                              k->findChild<QLabel*>(QStringLiteral("kennzahl_wert"))->text();
        }
        EXPECT_EQ(kennzahlen, QStringList({QStringLiteral("Umsatz %1=").arg(y) + q(f.umsatz),
                                           QStringLiteral("Gewinn n. St. %1=").arg(y) + q(f.gewinn),
                                           QStringLiteral("Kontostand Ende %1=").arg(y + 2) + q(f.ende)}));

        auto* hinweis = s->findChild<HinweisBox*>(QStringLiteral("kontostand_hinweis"));
        ASSERT_NE(hinweis, nullptr);
        // A warning is expected only for the plan whose balance falls below zero. The same flag
        // decides the liquidity tile's colour below, so box and tile have to agree.
        EXPECT_EQ(hinweis->istWarnung(), f.warnung);
        EXPECT_EQ(wert(s.get(), PlanSeite::liquiditaet), QStringLiteral("Tiefster Stand ") + q(f.tiefst));
        EXPECT_EQ(kachel(s.get(), PlanSeite::liquiditaet)->property("tint").value<QColor>(),
                  f.warnung ? farbe::bernstein : farbe::tuerkis);
        EXPECT_EQ(wert(s.get(), PlanSeite::erloese), q(f.umsatz) + QStringLiteral(" im Jahr %1").arg(y));
        EXPECT_EQ(wert(s.get(), PlanSeite::eingaben), q(f.kosten) + QStringLiteral(" im Jahr %1").arg(y));
        EXPECT_EQ(wert(s.get(), PlanSeite::guv), q(f.vorSteuern) + QStringLiteral(" vor Steuern %1").arg(y));
    }
}

TEST_F(UeberblickSeiteTest, InvestitionenUndFinanzierungOhneDatum)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeShellPlan("plan_eingaben"));
    auto s = seite(plan);
    // Net prices count whatever their dates; a loan without payout date counts in the financing.
    EXPECT_EQ(wert(s.get(), PlanSeite::investitionen), q(formatiereBetrag(500)));
    EXPECT_EQ(wert(s.get(), PlanSeite::finanzierung), q(formatiereBetrag(13000)));

    // Works on a separately loaded document, so the plan stored above keeps its price. The
    // investment stays in the list with a price of 0, which shows that the wording depends on the
    // total and not on the list being empty.
    Json ohne = test::ladeShellPlan("plan_eingaben");
    ohne["investitionen"][0]["nettopreis"] = 0;
    auto s2 = seite(u.speicher.fuegePlanHinzu(ohne));
    EXPECT_EQ(wert(s2.get(), PlanSeite::investitionen), QStringLiteral("noch keine"));
}

TEST_F(UeberblickSeiteTest, OffeneHinweiseZaehlenOhneGepruefte)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("gruender"));
    const auto hinweise = pruefePlan(*plan);
    // Without hints the count below would prove nothing, so the test stops here if the sample plan
    // has none.
    ASSERT_FALSE(hinweise.empty());
    {
        // Nothing is ticked off yet, so the tile must count every hint. The enclosing block
        // destroys this page before the plan is changed.
        auto s = seite(plan);
        EXPECT_EQ(wert(s.get(), PlanSeite::plausibilitaet),
                  QStringLiteral("%1 offene Hinweise").arg(hinweise.size()));
        EXPECT_EQ(kachel(s.get(), PlanSeite::plausibilitaet)->property("tint").value<QColor>(),
                  farbe::bernstein);
    }
    // A set holds each key once, so hints sharing a key are ticked off a single time in the loop
    // below.
    std::set<std::string> alle;
    for (const Hinweis& h : hinweise)
        alle.insert(h.schluessel);
    // The update returns the changed plan. The second page is built from that result, not from the
    // earlier pointer.
    PlanPtr geprueft = u.speicher.aktualisierePlan(plan->planId(), [&](Json& d) {
        for (const std::string& k : alle)
            schalteGeprueft(d, alle, k, true);
    });
    auto s = seite(geprueft);
    EXPECT_EQ(wert(s.get(), PlanSeite::plausibilitaet), QStringLiteral("Keine offenen Hinweise"));
    EXPECT_EQ(kachel(s.get(), PlanSeite::plausibilitaet)->property("tint").value<QColor>(), farbe::tuerkis);
}

TEST_F(UeberblickSeiteTest, KachelnFuehrenZuIhrenSeiten)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("einzelunternehmen"));
    auto s = seite(plan);
    // "Meine Kosten" opens the inputs overview, not one of the cost pages.
    const PlanSeite ziele[] = {PlanSeite::unternehmen,    PlanSeite::erloese,      PlanSeite::eingaben,
                               PlanSeite::investitionen,  PlanSeite::finanzierung, PlanSeite::guv,
                               PlanSeite::liquiditaet,    PlanSeite::auswertung,   PlanSeite::szenarien,
                               PlanSeite::plausibilitaet, PlanSeite::export_};
    for (PlanSeite ziel : ziele) {
        auto* k = kachel(s.get(), ziel);
        ASSERT_NE(k, nullptr) << planSeitenName(ziel);
        // Clicks near the tile's upper left corner instead of its centre, which is where
        // mouseClick aims by default.
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(30, 20));
    }
    // Comparing the whole list also catches a tile that reports twice, not at all or with another
    // tile's target, since the clicks were made in the order of the table.
    EXPECT_EQ(geoeffnet, std::vector<PlanSeite>(std::begin(ziele), std::end(ziele)));
}

TEST_F(UeberblickSeiteTest, KachelnTragenIhreGlyphen)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("einzelunternehmen"));
    auto s = seite(plan);
    const std::pair<PlanSeite, Symbol> faelle[] = {
        {PlanSeite::unternehmen, Symbol::buero},
        {PlanSeite::erloese, Symbol::geldscheine},
        {PlanSeite::eingaben, Symbol::laden},
        {PlanSeite::investitionen, Symbol::maschine},
        {PlanSeite::finanzierung, Symbol::sparschwein},
        {PlanSeite::guv, Symbol::beleg},
        {PlanSeite::liquiditaet, Symbol::bank},
        {PlanSeite::auswertung, Symbol::balkendiagramm},
        {PlanSeite::szenarien, Symbol::abzweig},
        {PlanSeite::plausibilitaet, Symbol::checkliste},
        {PlanSeite::export_, Symbol::pdf},
    };
    for (const auto& [ziel, symbol] : faelle) {
        auto* k = kachel(s.get(), ziel);
        ASSERT_NE(k, nullptr) << planSeitenName(ziel);
        // Looked up by name as a plain widget and then cast: a missing glyph and a widget of
        // another type both end as null and are caught by the next check.
        auto* glyphe = dynamic_cast<SymbolAnzeige*>(k->findChild<QWidget*>(QStringLiteral("kachel_glyphe")));
        ASSERT_NE(glyphe, nullptr) << planSeitenName(ziel);
        EXPECT_EQ(glyphe->symbol(), symbol) << planSeitenName(ziel);
    }
}

TEST_F(UeberblickSeiteTest, KachelnInEinerOderZweiSpalten)
{
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("einzelunternehmen"));
    struct Fall
    {
        int breite;
        int spalten;
    };
    // The grid's own width decides: 700 and more gives two columns.
    EXPECT_EQ(KachelGruppe::spaltenFuer(699), 1);
    EXPECT_EQ(KachelGruppe::spaltenFuer(700), 2);
    // These page widths lie well away from 700, so margins around the grid do not tip the result:
    // at 600 the grid cannot reach the limit, and at 1200 there is ample room for two columns.
    for (const Fall f : {Fall{600, 1}, Fall{1200, 2}}) {
        auto s = seite(plan, f.breite);
        auto* gruppe = s->findChild<KachelGruppe*>(QStringLiteral("kachel_gruppe"));
        ASSERT_NE(gruppe, nullptr);
        EXPECT_EQ(gruppe->spalten(), f.spalten) << f.breite;
        // Two tiles of one row sit side by side, 10 apart.
        auto* a = kachel(s.get(), PlanSeite::unternehmen);
        auto* b = kachel(s.get(), PlanSeite::erloese);
        if (f.spalten == 2) {
            EXPECT_EQ(a->y(), b->y());
            // Positions are relative to the parent, so the gap is measured from the first tile's
            // far edge: a tile at x 0 that is 300 wide puts its neighbour at 310.
            EXPECT_EQ(b->x(), a->x() + a->width() + 10);
        } else {
            // In one column the second tile follows below the first, with the same gap of 10 taken
            // from its height.
            EXPECT_EQ(b->y(), a->y() + a->height() + 10);
        }
    }
}

} // namespace
} // namespace kwx
