/*
 * Drives the start page against a test store and checks what a user sees and can do there: plan
 * cards, menus, language choice, samples and the fill-in card. Most tests fill the store, report
 * it as loaded, show the page and then find widgets by object name. Changes travel from the store
 * to the page through the event loop, so the helpers run it before anything is checked. The plan
 * opener and the fill-in actions are shared by the whole program and have to be reset after use.
 */
#include "shell/start/start_seite.h"

#include "core/qt/meldung.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/ausfuellhilfe_aktionen.h"
#include "shell/start/plan_karte.h"
#include "shell/start/plan_karten_liste.h"
#include "shell/start/plan_oeffnen.h"
#include "start_test_hilfen.h"
#include "tests/bild_pruefung.h"
#include "tests/bildschirmfoto_ordner.h"
#include "thema_test_hilfen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace kwx {
namespace {

// Records the ids of opened plans instead of opening a real plan view, so a test can check which
// plan a click led to.
class StartSeiteTest : public ::testing::Test
{
  protected:
    test::BildschirmUmgebung umgebung;
    std::unique_ptr<StartSeite> seite;
    std::vector<std::string> geoeffnet;

    void SetUp() override
    {
        umgebung.fenster->resize(900, 800);
        umgebung.fenster->show();
        // The opener captures this fixture, so it must not stay installed once the test is over;
        // TearDown removes it.
        setzePlanOeffner(
            [this](const Kontext&, const PlanPtr& plan) { geoeffnet.push_back(plan->planId()); });
    }
    void TearDown() override
    {
        // The page goes first, while the environment it was built from and the opener are still
        // there.
        seite.reset();
        setzePlanOeffner(nullptr);
    }

    // Can be called again within a test: the new page is built first and then replaces the old
    // one, so pointers to widgets of the old page become invalid.
    StartSeite& zeige(int breite = 900)
    {
        seite = std::make_unique<StartSeite>(umgebung.kontext());
        seite->resize(breite, 800);
        seite->show();
        test::verarbeite();
        return *seite;
    }

    PlanPtr neuerPlan(const std::optional<std::string>& name)
    {
        Json dokument = test::planDokument(name);
        // Removes the key altogether, to get a plan that has no name at all and not merely an
        // empty one.
        if (!name) dokument.erase("name");
        return umgebung.speicher.fuegePlanHinzu(std::move(dokument));
    }

    // Returns the cards as a reader meets them, from top to bottom, leaving out hidden ones. Only
    // cards already built can appear, which matters for long lists.
    std::vector<PlanKarte*> karten() const
    {
        std::vector<PlanKarte*> liste;
        // PlanKarte has no meta object of its own: find the cards by their key.
        for (QWidget* w : seite->findChildren<QWidget*>(QStringLiteral("plan_karte")))
            if (auto* karte = dynamic_cast<PlanKarte*>(w); karte && karte->isVisibleTo(seite.get()))
                liste.push_back(karte);
        std::sort(liste.begin(), liste.end(), [&](PlanKarte* a, PlanKarte* b) {
            // Both positions are mapped to the page, since y values of widgets with different
            // parents cannot be compared.
            return a->mapTo(seite.get(), QPoint()).y() < b->mapTo(seite.get(), QPoint()).y();
        });
        return liste;
    }

    std::vector<std::string> kartenNamen() const
    {
        std::vector<std::string> namen;
        for (PlanKarte* karte : karten())
            namen.push_back(karte->findChild<QLabel*>(QStringLiteral("plan_name"))->text().toStdString());
        return namen;
    }

    // A widget that does not exist counts as not visible, so a false result covers both cases.
    bool sichtbar(const char* schluessel) const
    {
        auto* w = seite->findChild<QWidget*>(QString::fromLatin1(schluessel));
        return w && w->isVisibleTo(seite.get());
    }

    // Triggers the menu action directly, without opening the menu, which would wait for input. A
    // failed ASSERT in here leaves only this helper, not the calling test.
    void waehleMenue(PlanKarte* karte, const char* wert)
    {
        QAction* aktion = karte->menueKnopf()->menu()->findChild<QAction*>(QString::fromLatin1(wert));
        ASSERT_TRUE(aktion) << wert;
        aktion->trigger();
        test::verarbeite();
    }
};

TEST_F(StartSeiteTest, ZeigtLadeanzeigeBisDerSpeicherGeladenIst)
{
    // The page is shown before the store reports loaded. Only in that order does the loading state
    // appear.
    zeige();
    EXPECT_TRUE(sichtbar("start_laedt"));
    EXPECT_FALSE(sichtbar("keine_plaene"));

    umgebung.speicher.meldeGeladen();
    test::verarbeite();
    EXPECT_FALSE(sichtbar("start_laedt"));
    EXPECT_TRUE(sichtbar("keine_plaene"));
    EXPECT_EQ(
        seite->findChild<QLabel*>(QStringLiteral("keine_plaene"))->text().toStdString(),
        "Noch kein Plan angelegt. Lege einen neuen Plan an oder probiere die App mit den Musterdaten aus.");
    for (const char* schluessel :
         {"ausfuellhilfe_start", "speicher_hinweis", "neuer_plan", "musterdaten", "plan_aus_datei"})
        EXPECT_TRUE(sichtbar(schluessel)) << schluessel;
    EXPECT_FALSE(sichtbar("ausfuellhilfe_leer")); // the fill-in card starts collapsed

    // Added while the page is on screen: the card has to appear without the page being built anew.
    neuerPlan("Laden");
    test::verarbeite();
    EXPECT_FALSE(sichtbar("keine_plaene"));
    EXPECT_EQ(karten().size(), 1u);
}

TEST_F(StartSeiteTest, KartenNachNamenMitUmlautenZuletzt)
{
    umgebung.speicher.meldeGeladen();
    neuerPlan("beta");
    neuerPlan("Ärger");
    neuerPlan("Alpha");
    neuerPlan(std::nullopt);
    zeige();
    // Upper and lower case do not matter, so "Alpha" comes before "beta". The plan without a name
    // sorts under its shown name "Plan", and "Ärger" follows all names that begin with a plain
    // letter.
    EXPECT_EQ(kartenNamen(), (std::vector<std::string>{"Alpha", "beta", "Plan", "Ärger"}));

    karten()[0]->setFocus();
    QTest::mouseClick(karten()[0], Qt::LeftButton);
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(umgebung.speicher.planMitId(geoeffnet[0])->planName(), "Alpha");
}

TEST_F(StartSeiteTest, OhneEigenenOeffnerOeffnetDieKarteDiePlanansicht)
{
    umgebung.speicher.meldeGeladen();
    const PlanPtr plan = neuerPlan("Laden");
    // Takes away the fixture's recorder so that the built-in way of opening a plan runs.
    setzePlanOeffner(nullptr);
    std::vector<QPointer<QWidget>> seiten;
    Kontext kontext = umgebung.kontext();
    kontext.zeigeSeite = [&](QWidget* s) { seiten.emplace_back(s); };
    seite = std::make_unique<StartSeite>(kontext);
    seite->resize(900, 800);
    seite->show();
    test::verarbeite();
    ASSERT_EQ(karten().size(), 1u);
    QTest::mouseClick(karten()[0], Qt::LeftButton);
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_TRUE(dynamic_cast<PlanAnsicht*>(seiten[0].data()));
    // The test has taken over the opened pages and must delete them. QPointer turns null if a page
    // is already gone, and deleting null does nothing.
    for (const QPointer<QWidget>& s : seiten)
        delete s.data();
}

TEST_F(StartSeiteTest, KarteZeigtRechtsformZeitraumUndKennzahlen)
{
    umgebung.speicher.meldeGeladen();
    neuerPlan("Laden");
    zeige();
    ASSERT_EQ(karten().size(), 1u);
    PlanKarte* karte = karten()[0];
    EXPECT_EQ(karte->findChild<QLabel*>(QStringLiteral("plan_zeitraum"))->text().toStdString(),
              "Kapitalgesellschaft · März 2027 bis Dezember 2031");
    // Works out the card's content from the same plan, so the label can be compared without
    // writing the amounts into the test.
    const PlanKartenInhalt inhalt = planKartenInhalt(*karte->plan());
    ASSERT_EQ(inhalt.kennzahlen.size(), 2u);
    EXPECT_EQ(inhalt.kennzahlen[0].bezeichnung, "Gewinn n. St. 2027");
    EXPECT_EQ(inhalt.kennzahlen[1].bezeichnung, "Kontostand Ende 2031");
    for (const PlanKennzahl& k : inhalt.kennzahlen) {
        EXPECT_NE(k.wert.find("€"), std::string::npos) << k.wert;
        // German amounts put a comma before the cents, so no comma means whole euros.
        EXPECT_EQ(k.wert.find(','), std::string::npos) << k.wert; // no cents
    }
    EXPECT_EQ(karte->findChild<QWidget*>(QStringLiteral("plan_kennzahl_1"))
                  ->findChild<QLabel*>(QStringLiteral("wert"))
                  ->text()
                  .toStdString(),
              inhalt.kennzahlen[1].wert);
}

TEST_F(StartSeiteTest, TitelWechseltBei700Pixeln)
{
    umgebung.speicher.meldeGeladen();
    struct Fall
    {
        int breite;
        bool schmal;
    };
    // The widths 699 and 700 pin the limit to the pixel: 699 still gives the narrow title, 700
    // already the wide one.
    for (const Fall fall : {Fall{699, true}, Fall{700, false}, Fall{400, true}, Fall{1200, false}}) {
        SCOPED_TRACE(fall.breite);
        zeige(fall.breite);
        EXPECT_EQ(sichtbar("titel_meine_plaene"), fall.schmal);
        EXPECT_EQ(sichtbar("claim_streifen"), fall.schmal);
        EXPECT_EQ(sichtbar("claim_zeilen"), !fall.schmal);
        EXPECT_TRUE(sichtbar("produkt_zeile"));
        EXPECT_TRUE(sichtbar("sprache_knopf"));
        EXPECT_TRUE(sichtbar("logo_link"));
    }
    // The switch follows a resize of the shown page as well.
    seite->resize(699, 800);
    test::verarbeite();
    EXPECT_TRUE(sichtbar("titel_meine_plaene"));
}

TEST_F(StartSeiteTest, SprachwahlBietetNeunSprachen)
{
    std::vector<Sprache> erwartet = {Sprache::de, Sprache::en, Sprache::fr, Sprache::it, Sprache::es,
                                     Sprache::pt, Sprache::tr, Sprache::pl, Sprache::uk};
    EXPECT_EQ(waehlbareSprachen(), erwartet);

    umgebung.speicher.meldeGeladen();
    zeige();
    std::vector<std::string> namen;
    bool deutschMarkiert = false;
    // Has to be set up before the click below, because the names are compared as soon as the click
    // returns.
    test::beiNaechstemDialog([&](QDialog& dialog) {
        for (QPushButton* k : dialog.findChildren<QPushButton*>())
            if (k->objectName().startsWith(QStringLiteral("sprache_"))) {
                namen.push_back(k->text().toStdString());
                if (k->objectName() == QStringLiteral("sprache_de")) deutschMarkiert = k->isChecked();
            }
        dialog.reject();
    });
    seite->findChild<QToolButton*>(QStringLiteral("sprache_knopf"))->click();
    EXPECT_EQ(namen, (std::vector<std::string>{"Deutsch", "English", "Français", "Italiano", "Español",
                                               "Português", "Türkçe", "Polski", "Українська"}));
    EXPECT_TRUE(deutschMarkiert);
    EXPECT_EQ(umgebung.sprache.sprache(), Sprache::de); // dismissed: unchanged
}

TEST_F(StartSeiteTest, LoeschenNurNachBestaetigung)
{
    umgebung.speicher.meldeGeladen();
    neuerPlan(std::nullopt);
    zeige();
    struct Fall
    {
        const char* antwort; // button, or none for dismissing
        std::size_t danach;
    };
    // The order counts: the first two cases must leave the plan in place for the next one, and
    // only the last removes it.
    for (const Fall fall :
         {Fall{"loeschen_abbrechen", 1}, Fall{nullptr, 1}, Fall{"loeschen_bestaetigen", 0}}) {
        SCOPED_TRACE(fall.antwort ? fall.antwort : "weggeklickt");
        std::string text;
        test::beiNaechstemDialog([&](QDialog& dialog) {
            text = dialog.findChild<QLabel*>(QStringLiteral("loeschen_text"))->text().toStdString();
            if (fall.antwort)
                dialog.findChild<QPushButton*>(QString::fromLatin1(fall.antwort))->click();
            else
                dialog.reject();
        });
        ASSERT_EQ(karten().size(), 1u);
        waehleMenue(karten()[0], "loeschen");
        // The plan has no name, so the question uses the shown name "Plan".
        EXPECT_EQ(text, "„Plan“ wird von diesem Gerät gelöscht.");
        EXPECT_EQ(umgebung.speicher.sichtbarePlaene().size(), fall.danach);
    }
    EXPECT_TRUE(karten().empty());
}

TEST_F(StartSeiteTest, DuplizierenLegtKopieAnIhrerStelleAn)
{
    umgebung.speicher.meldeGeladen();
    neuerPlan("Zeta");
    neuerPlan("Laden");
    zeige();
    waehleMenue(karten()[0], "kopie");
    // The copy is sorted in by its name, which puts it directly after its original and before
    // "Zeta".
    EXPECT_EQ(kartenNamen(), (std::vector<std::string>{"Laden", "Laden (Kopie)", "Zeta"}));
    EXPECT_TRUE(geoeffnet.empty());
    EXPECT_EQ(test::gezeigteMeldung(umgebung.fenster.get()), "");

    // A copy whose file cannot be written is not added, and the page says so.
    umgebung.scheitert.insert("plan4");
    waehleMenue(karten()[0], "kopie");
    // Still three cards: the failed copy leaves nothing behind.
    EXPECT_EQ(kartenNamen().size(), 3u);
    EXPECT_EQ(test::gezeigteMeldung(umgebung.fenster.get()),
              "Der Plan konnte auf diesem Gerät nicht gespeichert werden.");
}

TEST_F(StartSeiteTest, MusterdatenZweimalGibtZweiPlaeneUndOeffnetSie)
{
    umgebung.speicher.meldeGeladen();
    zeige();
    seite->findChild<QPushButton*>(QStringLiteral("musterdaten"))->click();
    test::verarbeite();
    seite->findChild<QPushButton*>(QStringLiteral("musterdaten"))->click();
    test::verarbeite();
    const auto plaene = umgebung.speicher.sichtbarePlaene();
    ASSERT_EQ(plaene.size(), 2u);
    // Equal names are allowed; the second sample neither replaces the first nor gets a new name.
    EXPECT_EQ(plaene[0]->planName(), plaene[1]->planName());
    EXPECT_EQ(geoeffnet.size(), 2u);
    EXPECT_EQ(karten().size(), 2u);
}

TEST_F(StartSeiteTest, UnlesbarerPlanZeigtKarteDieSichSichernUndLoeschenLaesst)
{
    Json kaputt = test::planDokument("Kaputt");
    kaputt["erloese"][0]["menge"] = Json::array({1, 2}); // too short to calculate
    umgebung.speicher.ersetzePlaene({{"p1", kaputt}, {"p2", test::planDokument("Gut")}});
    umgebung.speicher.meldeGeladen();
    zeige();

    ASSERT_EQ(kartenNamen(), (std::vector<std::string>{"Gut", "Kaputt"}));
    PlanKarte* karte = karten()[1];
    // A plan that cannot be calculated is still listed, but its content is marked as unreadable
    // and the card leaves out the period.
    EXPECT_FALSE(planKartenInhalt(*karte->plan()).lesbar);
    EXPECT_TRUE(karte->findChild<QLabel*>(QStringLiteral("plan_unlesbar")));
    EXPECT_FALSE(karte->findChild<QLabel*>(QStringLiteral("plan_zeitraum")));
    EXPECT_TRUE(karten()[0]->findChild<QLabel*>(QStringLiteral("plan_zeitraum")));
    // The menu stays complete on an unreadable card, so the user can still save the data or delete
    // it.
    for (const char* wert : {"kopie", "datei", "loeschen", "hilfe"})
        EXPECT_TRUE(karte->menueKnopf()->menu()->findChild<QAction*>(QString::fromLatin1(wert))) << wert;

    test::beiNaechstemDialog([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("loeschen_bestaetigen"))->click();
    });
    waehleMenue(karte, "loeschen");
    EXPECT_FALSE(umgebung.speicher.planMitId("p1"));
    // The cards are collected anew, because the deleted plan's card must not be used after the
    // list has changed.
    EXPECT_EQ(kartenNamen(), std::vector<std::string>{"Gut"});
}

TEST_F(StartSeiteTest, PlanOhneEndlichesErgebnisOderMitGescheiterterMigrationZeigtDieUnlesbarKarte)
{
    Json riesig = test::planDokument("Riesig");
    // Each price is still a finite double, but two of them add up to 2e308, beyond the largest
    // double of about 1.8e308, so results become infinite.
    for (Json& preis : riesig["erloese"][0]["preis"])
        preis = 1e308;
    // These three documents hold values of the wrong type or size. Each must end in an unreadable
    // card and not stop the others from being shown.
    Json jahreText = test::planDokument("Jahre als Text");
    jahreText["years"] = "drei";
    Json jahreViele = test::planDokument("Tausend Jahre");
    jahreViele["years"] = 1001;
    Json provision = test::planDokument("Provision");
    provision["provision"] = "x";
    umgebung.speicher.ersetzePlaene({{"p1", riesig},
                                     {"p2", jahreText},
                                     {"p3", jahreViele},
                                     {"p4", provision},
                                     {"p5", test::planDokument("Gut")}});
    umgebung.speicher.meldeGeladen();
    zeige();

    ASSERT_EQ(karten().size(), 5u);
    for (PlanKarte* karte : karten()) {
        const bool gut = angezeigterPlanName(*karte->plan()) == "Gut";
        // True on both sides for the good plan, which has no such label, and false on both sides
        // for the other four.
        EXPECT_EQ(karte->findChild<QLabel*>(QStringLiteral("plan_unlesbar")) == nullptr, gut)
            << angezeigterPlanName(*karte->plan());
    }
}

// Many plans: only the cards near the view are built; scrolling builds the ones that come into
// view, in the store's order and each once.
TEST_F(StartSeiteTest, BautKartenErstWennSieInSichtKommen)
{
    // Three digits with leading zeros make text order equal number order: "Plan 009" comes before
    // "Plan 010". The longest name has 8 characters, so 16 bytes are enough.
    const auto planName = [](std::size_t i) {
        char name[16];
        std::snprintf(name, sizeof name, "Plan %03zu", i);
        return std::string(name);
    };
    std::vector<std::pair<std::string, Json>> dokumente;
    for (std::size_t i = 0; i < 120; ++i)
        dokumente.emplace_back("p" + std::to_string(i), test::planDokument(planName(i)));
    umgebung.speicher.ersetzePlaene(std::move(dokumente));
    umgebung.speicher.meldeGeladen();
    zeige();

    auto* liste = seite->findChild<PlanKartenListe*>(QStringLiteral("plan_karten"));
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->anzahl(), 120u);
    const std::size_t amAnfang = liste->gebauteKarten();
    EXPECT_GT(amAnfang, 0u);
    EXPECT_LT(amAnfang, 40u);
    const std::vector<std::string> namen = kartenNamen();
    ASSERT_EQ(namen.size(), amAnfang);
    EXPECT_EQ(namen.front(), "Plan 000");
    // The built cards form an unbroken run from the start: with 10 built, the last one would be
    // "Plan 009".
    EXPECT_EQ(namen.back(), planName(amAnfang - 1));

    auto* bereich = seite->findChild<QScrollArea*>(QStringLiteral("start_inhalt"));
    ASSERT_TRUE(bereich);
    // The estimate may grow the list as cards appear: scroll until the end stays put.
    for (int i = 0; i < 5; ++i) {
        bereich->verticalScrollBar()->setValue(bereich->verticalScrollBar()->maximum());
        test::verarbeite();
    }
    // Jumping to the end must not build the cards that were skipped on the way.
    EXPECT_LT(liste->gebauteKarten(), 120u);
    const std::vector<std::string> danach = kartenNamen();
    EXPECT_EQ(danach.back(), "Plan 119");
    // Sorted and without duplicates: cards built later take their proper place, and none is built
    // twice.
    EXPECT_TRUE(std::is_sorted(danach.begin(), danach.end()));
    EXPECT_EQ(std::set<std::string>(danach.begin(), danach.end()).size(), danach.size());

    // Back to the middle: cards between the first ones and the last ones are built now.
    const std::size_t amEnde = liste->gebauteKarten();
    bereich->verticalScrollBar()->setValue(bereich->verticalScrollBar()->maximum() / 2);
    test::verarbeite();
    EXPECT_GT(liste->gebauteKarten(), amEnde);

    // Tab walks the cards built so far in list order, however late each was built, and only then
    // reaches the actions below the list.
    std::vector<PlanKarte*> kette{karten().front()};
    // The focus chain is a ring, so the loop stops at the first action below the list, or at the
    // latest on returning to its start.
    for (QWidget* w = kette.front()->nextInFocusChain();
         w != kette.front() && w->objectName() != QStringLiteral("neuer_plan"); w = w->nextInFocusChain())
        if (auto* karte = dynamic_cast<PlanKarte*>(w)) kette.push_back(karte);
    // Compares the card pointers themselves, with the order on screen as the measure.
    EXPECT_EQ(kette, karten());

    // The last card lies inside the visible part of the scroll area.
    bereich->verticalScrollBar()->setValue(bereich->verticalScrollBar()->maximum());
    test::verarbeite();
    PlanKarte* letzte = karten().back();
    // The viewport and the card are both expressed in page coordinates. Only the card's centre has
    // to be inside, so a slightly cut edge is tolerated.
    const QRect sicht(bereich->viewport()->mapTo(seite.get(), QPoint()), bereich->viewport()->size());
    EXPECT_TRUE(sicht.contains(QRect(letzte->mapTo(seite.get(), QPoint()), letzte->size()).center()));
}

TEST_F(StartSeiteTest, AlsDateiSichernEinesPlansMitUnkodierbaremTextMeldetStattAbzubrechen)
{
    // Only a document in memory can hold such text; a Qt handler that threw would end the program.
    Json kaputt = test::planDokument("Kaputt");
    // The bytes FF and FE never occur in valid UTF-8, so this document cannot be written as JSON
    // text.
    kaputt["notiz"] = "\xFF\xFE";
    umgebung.speicher.ersetzePlaene({{"p1", kaputt}});
    umgebung.speicher.meldeGeladen();
    zeige();
    ASSERT_EQ(karten().size(), 1u);
    waehleMenue(karten()[0], "datei");
    EXPECT_EQ(test::gezeigteMeldung(umgebung.fenster.get()), "Die Datei konnte nicht gespeichert werden.");
}

TEST_F(StartSeiteTest, PlanMitNamenOhneTextBrichtDieSeiteNicht)
{
    Json zahlName = test::planDokument();
    zahlName["name"] = 42;
    umgebung.speicher.ersetzePlaene({{"p1", zahlName}, {"p2", test::planDokument("Gut")}});
    umgebung.speicher.meldeGeladen();
    zeige();
    // A name that is a number is treated like a missing one and falls back to "Plan".
    EXPECT_EQ(angezeigterPlanName(*umgebung.speicher.planMitId("p1")), "Plan");
    EXPECT_TRUE(sichtbar("neuer_plan"));
    EXPECT_TRUE(sichtbar("plan_aus_datei"));
    // Either outcome is accepted: both cards, or the notice about unreadable plans. What counts is
    // that the page and its buttons survive.
    EXPECT_TRUE(kartenNamen().size() == 2u || sichtbar("plaene_unlesbar"));
}

TEST_F(StartSeiteTest, AusfuellHilfeOhneAnbindungMeldetNochNichtVerfuegbar)
{
    umgebung.speicher.meldeGeladen();
    zeige();
    Kontext kontext = umgebung.kontext();
    // The card starts collapsed, so it has to be opened before its buttons can be used.
    seite->findChild<QToolButton*>(QStringLiteral("ausfuellhilfe_aufklappen"))->click();
    EXPECT_TRUE(sichtbar("ausfuellhilfe_leer"));
    seite->findChild<QPushButton*>(QStringLiteral("ausfuellhilfe_einlesen"))->click();
    EXPECT_EQ(test::gezeigteMeldung(umgebung.fenster.get()), "Noch nicht verfügbar");
    EXPECT_TRUE(geoeffnet.empty());

    // Once the root fills the table, a plan read from a workbook opens in the plan view.
    const PlanPtr plan = neuerPlan("Aus Excel");
    AusfuellhilfeAktionen aktionen;
    aktionen.planAusAusfuellhilfe = [plan](const Kontext&) { return plan; };
    setzeAusfuellhilfeAktionen(aktionen);
    test::verarbeite();
    EXPECT_TRUE(sichtbar("ausfuellhilfe_leer")); // stays open across the store's rebuild
    seite->findChild<QPushButton*>(QStringLiteral("ausfuellhilfe_einlesen"))->click();
    EXPECT_EQ(geoeffnet, std::vector<std::string>{plan->planId()});
    // Empties the shared table again, so that later tests find the fill-in help unconnected.
    setzeAusfuellhilfeAktionen({});
}

// The fill-in card's expand control with the program's theme: open or closed, it stays a flat glyph on
// the card and never turns into the style's pressed button.
class AusfuellKarteMitThemaTest : public test::ThemaTest
{
  protected:
    test::BildschirmUmgebung umgebung;
};

TEST_F(AusfuellKarteMitThemaTest, AufklappKnopfBleibtOffenFlach)
{
    umgebung.speicher.meldeGeladen();
    StartSeite seite(umgebung.kontext());
    seite.resize(900, 800);
    seite.show();
    test::verarbeite();
    auto* karte = seite.findChild<QWidget*>(QStringLiteral("ausfuellhilfe_start"));
    auto* knopf = seite.findChild<QToolButton*>(QStringLiteral("ausfuellhilfe_aufklappen"));
    ASSERT_TRUE(karte && knopf);
    // Photographs the card and returns the share of nearly white pixels within the button: 360
    // white pixels in a field of 20 by 20 give 0.9. The cast comes before the division, which
    // would otherwise cut the share down to a whole number.
    auto weissAnteil = [&](const char* name) {
        const QImage bild = karte->grab().toImage();
        bild.save(test::bildschirmfotoOrdner() + QStringLiteral("/ausfuellhilfe_%1.png").arg(name));
        const QRect feld = test::rechteckIn(karte, knopf);
        return static_cast<double>(test::pixelInFarbe(bild, feld, Qt::white, 3)) /
               (feld.width() * feld.height());
    };
    const double zu = weissAnteil("zu");
    knopf->click();
    test::verarbeite();
    // Makes sure the card really opened; otherwise both pictures would show the same state and the
    // comparison would pass for nothing.
    ASSERT_TRUE(seite.findChild<QWidget*>(QStringLiteral("ausfuellhilfe_leer"))->isVisibleTo(&seite));
    const double offen = weissAnteil("offen");
    // The closed button must be mostly white, or two equally dark pictures could pass the
    // comparison below.
    EXPECT_GT(zu, 0.8);
    // The glyph may change a little between the states: a closed share of 0.90 allows 0.85 to 0.95
    // when open.
    EXPECT_NEAR(offen, zu, 0.05) << "the open control draws a panel of its own";
}
} // namespace
} // namespace kwx
