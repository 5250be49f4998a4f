/*
 * Checks the result cards and the evaluation page on two levels: text functions are called
 * directly with hand-made figures, and widgets are built on a plan placed in the store of a
 * BildschirmUmgebung. Widgets are found by object name, driven by clicks and read back through
 * their label texts. The language is a global setting that the text functions read when they are
 * called. View state lives in a shared object outside the widget, which is how an opened section
 * gets past a rebuild. Page rebuilds are deferred, so warteAufbau() stands between a click and the
 * next lookup.
 */
#include "results/auswertungs_seite.h"
#include "results/ergebnis_karten.h"
#include "results/ergebnis_texte.h"

#include "../bildschirmfoto_ordner.h"
#include "../core_qt/bildschirm_test_hilfen.h"
#include "../shell/plan_fixturen.h"
#include "calc/kennzahlen.h"
#include "core/sprache.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/ueberblick_seite.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Only four figures are set, so rows whose figure is absent have to show an en dash and not a
// zero. Rows are addressed by position, which makes the order of the eight rows part of what is
// checked.
TEST(Kennzahlenzeilen, WerteTexteUndDscrFarbe)
{
    setzeAktuelleSprache(Sprache::de);
    Kennzahlen k;
    k.ebit = 1234;
    k.ebitMarge = 0.1234;
    k.umsatzrentabilitaet = -0.05;
    k.dscr = 0.99;
    auto z = kennzahlenZeilen(k);
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(z[0].bezeichnung, "EBIT");
    EXPECT_EQ(z[0].wert, "1.234\u00a0€");
    EXPECT_EQ(z[1].wert, "12,3 %");
    EXPECT_EQ(z[3].wert, "\u2013") << "no revenue: no ratio";
    EXPECT_EQ(z[4].wert, "-5,0 %");
    EXPECT_EQ(z[6].wert, "\u2013");
    EXPECT_EQ(z[7].wert, "0,99x");
    EXPECT_TRUE(dscrUnterdeckt(k));

    // The limit is 1.0 itself: exactly 1,00x is not flagged, while 0,99x above was. An absent
    // value is no shortfall either; it shows the dash and yields false.
    k.dscr = 1.0;
    EXPECT_EQ(kennzahlenZeilen(k)[7].wert, "1,00x");
    EXPECT_FALSE(dscrUnterdeckt(k));
    k.dscr = -0.5;
    EXPECT_EQ(kennzahlenZeilen(k)[7].wert, "-0,50x");
    EXPECT_TRUE(dscrUnterdeckt(k));
    k.dscr.reset();
    EXPECT_EQ(kennzahlenZeilen(k)[7].wert, "\u2013");
    EXPECT_FALSE(dscrUnterdeckt(k));

    // The decimal sign follows the language: 0.1234 reads 12,3 in German and 12.3 in English.
    // German is put back because the setting outlives the test.
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(prozentOderStrich(0.1234), "12.3 %");
    setzeAktuelleSprache(Sprache::de);
}

TEST(Gegenrechnung, ReserveUndUrteil)
{
    struct Fall
    {
        double ohne, reserve;
        bool unterschreitet;
        const char* anfang;
    };
    // The limits lie half a euro lower than the plain numbers: 1499.60 counts as reaching a
    // reserve of 1500 and -0.50 as not negative, while -0.51 is negative. A negative balance has
    // its own wording and leaves unterschreitet false even with a reserve of 1500, so a plan gets
    // one verdict and not both.
    const Fall faelle[] = {
        {1000, 1500, true, "Ohne Gründungszuschuss bleibt der Kontostand im Plus, unterschreitet"},
        {1499.60, 1500, false, "Der Plan trägt sich auch ohne Gründungszuschuss"},
        {-0.5, 0, false, "Der Plan trägt sich auch ohne Gründungszuschuss"},
        {-0.51, 1500, false, "Ohne Gründungszuschuss rutscht der Kontostand ins Minus"},
        {200, 0, false, "Der Plan trägt sich auch ohne Gründungszuschuss"},
    };
    for (const Fall& f : faelle) {
        ZuschussGegenrechnung g;
        // Months count from January 2027 as 0, so 14 is one full year plus two months: März 2028.
        g.tiefsterStandOhne = {14, f.ohne};
        g.liquiditaetsReserve = f.reserve;
        EXPECT_EQ(unterschreitetReserve(g), f.unterschreitet) << f.ohne;
        const std::string t = gegenrechnungText(g, [](int m) { return monatsnameUndJahr(2027, m); });
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the text starts with the expected words.
        EXPECT_EQ(t.rfind(f.anfang, 0), 0u) << t;
        EXPECT_NE(t.find("im März 2028"), std::string::npos) << t;
    }
}

TEST(Ergebniskarten, KostenstrukturLeerUndNachBreite)
{
    test::BildschirmUmgebung u;
    setzeAktuelleSprache(Sprache::de);
    KostenStrukturAnzeige leer({});
    EXPECT_EQ(leer.findChild<QWidget*>(QStringLiteral("kosten_donut")), nullptr);
    ASSERT_NE(leer.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(leer.findChild<QLabel*>()->text(), QStringLiteral("In diesem Jahr sind keine Kosten geplant."));

    // Shares are taken from the sum: 300 of 400 gives 75,0 % and 100 of 400 gives 25,0 %.
    KostenStrukturAnzeige zwei({{"Raumkosten", 300}, {"Versicherungen", 100}});
    EXPECT_EQ(zwei.accessibleName(), QStringLiteral("Raumkosten 75,0 %, Versicherungen 25,0 %"));
    // The layout changes at a width of 520, so one pixel less must still give the narrow form.
    // Events are processed after each resize so that the widget has reacted before it is asked.
    zwei.resize(519, 300);
    zwei.show();
    QApplication::processEvents();
    EXPECT_FALSE(zwei.stehtNebeneinander());
    zwei.resize(520, 300);
    QApplication::processEvents();
    EXPECT_TRUE(zwei.stehtNebeneinander());
}

TEST(Ergebniskarten, HerleitungBleibtOffenUeberNeubau)
{
    test::BildschirmUmgebung u;
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    // The state is held here and not by the card alone, so it is still there when the first card
    // is destroyed at the end of the block.
    auto zustand = std::make_shared<DscrHerleitungZustand>();
    {
        KennzahlenKarte karte(u.kontext(), *plan, 1, zustand);
        auto* knopf = karte.findChild<QPushButton*>(QStringLiteral("dscr_herleitung"));
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->text(), QStringLiteral("Berechnung anzeigen"));
        knopf->click();
        EXPECT_EQ(knopf->text(), QStringLiteral("Berechnung ausblenden"));
    }
    KennzahlenKarte neu(u.kontext(), *plan, 1, zustand);
    EXPECT_EQ(neu.findChild<QPushButton*>(QStringLiteral("dscr_herleitung"))->text(),
              QStringLiteral("Berechnung ausblenden"));
}

TEST(Ergebniskarten, KennzahlenHilfeTraegtKeinJahr)
{
    test::BildschirmUmgebung u;
    setzeAktuelleSprache(Sprache::de);
    ladeHilfetexteAusOrdner(KWX_ASSETS);
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    // Year index 1 shows as 2028 because the sample plan starts in 2027. A card without a state
    // object is allowed.
    KennzahlenKarte karte(u.kontext(), *plan, 1, nullptr);
    EXPECT_EQ(karte.findChild<QLabel*>(QStringLiteral("abschnitts_titel_text"))->text(),
              QStringLiteral("Kennzahlen 2028"));
    auto* knopf = karte.findChild<QToolButton*>(QStringLiteral("hilfe_knopf"));
    ASSERT_NE(knopf, nullptr);
    knopf->click();
    auto* titel = u.fenster->findChild<QLabel*>(QStringLiteral("hilfe_titel"));
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->text(), QStringLiteral("Kennzahlen"));
}

TEST(Auswertungsseite, JahrWahlKachelnUndVerweise)
{
    test::BildschirmUmgebung u;
    setzeAktuelleSprache(Sprache::de);
    const PlanPtr plan = u.speicher.fuegePlanHinzu(test::ladeMusterPlan());
    std::optional<PlanSeite> geoeffnet;
    auto zustand = std::make_shared<AuswertungsSeiteZustand>();
    auto seite = std::make_unique<AuswertungsSeite>(
        u.kontext(), plan, [&](PlanSeite s) { geoeffnet = s; }, zustand);
    seite->resize(800, 900);
    seite->show();
    test::warteAufbau();

    // The tiles go from two columns to four at a width of 700.
    auto* gruppe = seite->findChild<KachelGruppe*>(QStringLiteral("jahres_kacheln"));
    ASSERT_NE(gruppe, nullptr);
    EXPECT_EQ(gruppe->spaltenBei(699), 2);
    EXPECT_EQ(gruppe->spaltenBei(700), 4);
    ASSERT_NE(seite->findChild<QWidget*>(QStringLiteral("jahresvergleich")), nullptr);
    ASSERT_NE(seite->findChild<QWidget*>(QStringLiteral("tragfaehigkeit")), nullptr)
        << "sole trader, living costs";

    // Looks the tile up by name on each call, so it reads the current widget even after a rebuild,
    // and joins the label texts into one string that can be compared.
    auto kachelText = [&](const char* name) {
        QStringList t;
        for (auto* l : seite->findChild<QWidget*>(QString::fromLatin1(name))->findChildren<QLabel*>())
            t << l->text();
        return t.join(QLatin1Char('|'));
    };
    // Taken before the year changes. The lowest balance does not depend on the chosen year, so
    // this tile must read the same afterwards, while the revenue tile moves from 2027 to 2029.
    const QString tiefster = kachelText("kachel_tiefster");
    EXPECT_TRUE(kachelText("kachel_umsatz").startsWith(QStringLiteral("Umsatz 2027")));
    seite->findChild<QPushButton*>(QStringLiteral("jahr_2"))->click();
    test::warteAufbau();
    EXPECT_EQ(zustand->gewaehltesJahr, 2);
    EXPECT_TRUE(kachelText("kachel_umsatz").startsWith(QStringLiteral("Umsatz 2029")));
    EXPECT_EQ(kachelText("kachel_tiefster"), tiefster);

    auto* verweis = seite->findChild<Karte*>(QStringLiteral("verweis_plausibilitaet"));
    ASSERT_NE(verweis, nullptr);
    QTest::mouseClick(verweis, Qt::LeftButton);
    EXPECT_EQ(geoeffnet, PlanSeite::plausibilitaet);

    const QString ordner = test::bildschirmfotoOrdner();
    // grab() paints the widget at its current size, so the page is stretched first to get its
    // lower cards into the picture.
    seite->resize(800, 4200);
    test::warteAufbau();
    EXPECT_TRUE(seite->grab().save(ordner + QStringLiteral("/auswertung_muster.png")));
}

TEST(Auswertungsseite, NegativerKontostandWarnt)
{
    test::BildschirmUmgebung u;
    Json dokument = test::ladeMusterPlan();
    // Without own funds the balance of the sample plan drops below zero, which is the case this
    // test needs.
    dokument["eigenmittel"] = Json::array();
    const PlanPtr plan = u.speicher.fuegePlanHinzu(dokument);
    AuswertungsSeite seite(u.kontext(), plan, nullptr, nullptr);
    auto* urteil = seite.findChild<HinweisBox*>(QStringLiteral("kontostand_urteil"));
    ASSERT_NE(urteil, nullptr);
    EXPECT_TRUE(urteil->istWarnung());
    // Only the start of the sentence is compared, because the lowest balance that follows it
    // depends on the figures of the sample plan.
    bool gefunden = false;
    for (auto* l : urteil->findChildren<QLabel*>())
        gefunden |= l->text().startsWith(QStringLiteral("Der Kontostand wird negativ. Tiefster Stand: "));
    EXPECT_TRUE(gefunden);
}

} // namespace
} // namespace kwx
