/*
 * Opens a stored plan in the plan view, drives it by clicks, keys and resizes, and reads back the
 * visible widgets, the plan in the store and the mark of the last opened page in the settings.
 * Edits go to the store, and the view answers with a rebuild that replaces its widgets. Tests
 * therefore call warteAufbau after a change and look widgets up again instead of keeping pointers.
 * Page builders and the display currency are shared by the whole process, so TearDown resets them
 * once the view is gone.
 */
#include "shell/plan/plan_ansicht.h"

#include "../core_qt/bildschirm_test_hilfen.h"
#include "calc/kontostand.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/qt/meldung.h"
#include "core/waehrung.h"
#include "plan_fixturen.h"
#include "shell/bausteine/zeilen_text.h"
#include "shell/plan/seiten_fabrik.h"
#include "shell/plan/szenario_hinweis_leiste.h"
#include "thema_test_hilfen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

class PlanAnsichtTest : public test::ThemaTest
{
  protected:
    // Declared before the view, so the environment outlives it even without the explicit reset in
    // TearDown.
    test::BildschirmUmgebung u;
    std::string id;
    std::unique_ptr<PlanAnsicht> ansicht;
    bool verlassen = false;

    void SetUp() override
    {
        // This plan is named "Schreinerei Adler", the name that the undo tests expect to get back.
        id = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("einzelunternehmen"))->planId();
        u.fenster->resize(800, 600);
        u.fenster->show();
    }
    void TearDown() override
    {
        // The view goes first. A builder set by a test may capture that test's locals, which no
        // longer exist here, so nothing may build a page any more.
        ansicht.reset();
        setzeSeitenBauer(PlanSeite::unternehmen, nullptr);
        setzeAktuelleWaehrung(Waehrung::eur);
    }

    // An empty planId stands for the fixture's plan; no start page leaves the choice to the view.
    PlanAnsicht& oeffne(int breite, std::optional<PlanSeite> start = std::nullopt, std::string planId = {})
    {
        // On a second call the old view lives until the new one has been constructed. The flag
        // verlassen is not reset between calls.
        ansicht = std::make_unique<PlanAnsicht>(u.kontext(), planId.empty() ? id : planId, start);
        ansicht->setzeBeimSchliessen([this] { verlassen = true; });
        ansicht->resize(breite, 800);
        ansicht->show();
        test::warteAufbau();
        return *ansicht;
    }

    // Skips hidden widgets, so null means "not on screen" and not "does not exist". That matters
    // when the view changes between its narrow and wide layout.
    template <class T = QWidget> T* finde(const char* schluessel)
    {
        for (T* w : ansicht->findChildren<T*>(QString::fromLatin1(schluessel)))
            if (w->isVisible()) return w;
        return nullptr;
    }

    // Has the form "planId|page name", or nullopt once the view has been left.
    std::optional<std::string> marke() { return leseEinstellung(u.ablage, einstellung::zuletztGeoeffnet); }

    std::string planName() { return u.speicher.planMitId(id)->planName(); }
    // Changes the plan in the store and not through the view, so the view has to notice the edit
    // by itself. Each call adds one step to the undo history.
    void benenne(const std::string& name)
    {
        u.speicher.aktualisierePlan(id, [&](Json& d) { d["name"] = name; });
        test::warteAufbau();
    }

    // Empty both when no message shows and when the message is not one about undo or redo.
    QString meldungsText()
    {
        QWidget* m = aktuelleMeldung(u.fenster.get());
        if (!m || m->objectName() != QStringLiteral("verlauf_meldung")) return {};
        return m->findChild<QLabel*>(QStringLiteral("meldung_text"))->text();
    }
};

TEST_F(PlanAnsichtTest, SeitennavigationAb900Pixeln)
{
    // 899 and 900 are the two sides of the limit: below it the bottom bar shows, from it on the
    // side navigation, and never both.
    oeffne(899);
    EXPECT_FALSE(ansicht->istBreit());
    EXPECT_NE(finde("untere_leiste"), nullptr);
    EXPECT_EQ(finde("seiten_navigation"), nullptr);

    ansicht->resize(900, 800);
    test::warteAufbau();
    EXPECT_TRUE(ansicht->istBreit());
    EXPECT_NE(finde("seiten_navigation"), nullptr);
    EXPECT_EQ(finde("untere_leiste"), nullptr);
    EXPECT_EQ(finde("zurueck_knopf"), nullptr);
    EXPECT_EQ(finde("ansicht_verlassen"), nullptr);

    // Going back below the limit must restore the bottom bar, so the change works in both
    // directions.
    ansicht->resize(899, 800);
    test::warteAufbau();
    EXPECT_NE(finde("untere_leiste"), nullptr);
}

TEST_F(PlanAnsichtTest, SchmalZurueckFuehrtZurGruppe)
{
    // The costs page belongs to the inputs group, so on a narrow window the bar marks the group
    // while the settings mark names the page itself.
    oeffne(600, PlanSeite::kosten);
    ASSERT_EQ(ansicht->aktuelleSeite(), PlanSeite::kosten);
    EXPECT_EQ(marke(), id + "|kosten");
    auto* ziel = finde<QToolButton>("ziel_eingaben");
    ASSERT_NE(ziel, nullptr);
    EXPECT_TRUE(ziel->isChecked());
    EXPECT_FALSE(finde<QToolButton>("ziel_ueberblick")->isChecked());

    auto* zurueck = finde<QToolButton>("zurueck_knopf");
    ASSERT_NE(zurueck, nullptr);
    EXPECT_EQ(zurueck->toolTip(), QStringLiteral("Zurück"));
    zurueck->click();
    test::warteAufbau();
    EXPECT_EQ(ansicht->aktuelleSeite(), PlanSeite::eingaben);
    EXPECT_EQ(marke(), id + "|eingaben");
    // On the group page the back button gives way to the one that leaves the view.
    EXPECT_EQ(finde("zurueck_knopf"), nullptr);
    EXPECT_NE(finde("ansicht_verlassen"), nullptr);

    // The system back request: first to the group, then out of the view.
    ansicht->geheZuSeite(PlanSeite::kosten);
    test::warteAufbau();
    ansicht->zurueck();
    test::warteAufbau();
    EXPECT_EQ(ansicht->aktuelleSeite(), PlanSeite::eingaben);
    EXPECT_FALSE(verlassen);
    ansicht->zurueck();
    EXPECT_TRUE(verlassen);
    // Leaving the view removes the mark altogether.
    EXPECT_EQ(marke(), std::nullopt);
}

TEST_F(PlanAnsichtTest, BreitHebtNurDieGezeigteSeiteHervor)
{
    oeffne(1200, PlanSeite::kosten);
    // The side navigation has an entry for the page itself, so the group entry stays unmarked,
    // unlike in the narrow bar.
    EXPECT_TRUE(finde("nav_kosten")->property("ausgewaehlt").toBool());
    EXPECT_FALSE(finde("nav_eingaben")->property("ausgewaehlt").toBool());
    QTest::mouseClick(finde("nav_eingaben"), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(ansicht->aktuelleSeite(), PlanSeite::eingaben);
    EXPECT_TRUE(finde("nav_eingaben")->property("ausgewaehlt").toBool());
    EXPECT_FALSE(finde("nav_kosten")->property("ausgewaehlt").toBool());
    // A back request on a wide window closes the view, also inside a group.
    ansicht->geheZuSeite(PlanSeite::guv);
    ansicht->zurueck();
    EXPECT_TRUE(verlassen);
}

TEST_F(PlanAnsichtTest, MarkeNachDemErstenBildUndBeimSchliessen)
{
    oeffne(1000);
    // Without a start page the view opens the overview, and the mark is there as soon as it has
    // been built.
    EXPECT_EQ(marke(), id + "|ueberblick");
    QTest::mouseClick(finde("nav_liquiditaet"), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(marke(), id + "|liquiditaet");
    auto* alle = finde<QToolButton>("alle_plaene");
    ASSERT_NE(alle, nullptr);
    // Leaving through the button takes the closing path, which calls the callback and deletes the
    // mark.
    alle->click();
    EXPECT_TRUE(verlassen);
    EXPECT_EQ(marke(), std::nullopt);

    // Ending the program with the view open leaves the mark.
    oeffne(1000, PlanSeite::liquiditaet);
    EXPECT_EQ(ansicht->aktuelleSeite(), PlanSeite::liquiditaet);
    ansicht.reset();
    EXPECT_EQ(marke(), id + "|liquiditaet");
}

TEST_F(PlanAnsichtTest, UnbekannterPlan)
{
    oeffne(1000, std::nullopt, "weg");
    auto* text = finde<QLabel>("plan_nicht_gefunden");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Plan nicht gefunden"));
    // The mark records the id that was asked for, even though the store does not know it.
    EXPECT_EQ(marke(), std::string("weg|ueberblick"));
}

TEST_F(PlanAnsichtTest, NameOhneTextBrichtDieAnsichtNicht)
{
    Json d = test::ladeGoldenPlan("einzelunternehmen");
    // A number where the name should be must not break the title, which falls back to "Plan".
    d["name"] = 42;
    const std::string zahl = u.speicher.fuegePlanHinzu(d)->planId();
    oeffne(1000, std::nullopt, zahl);
    auto* titel = finde<ZeilenText>("titel_plan");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->text(), QStringLiteral("Plan"));
}

TEST_F(PlanAnsichtTest, AnzeigeWaehrungDesPlans)
{
    Json d = test::ladeGoldenPlan("einzelunternehmen");
    d["waehrung"] = "CHF";
    const std::string chf = u.speicher.fuegePlanHinzu(d)->planId();
    oeffne(1000, std::nullopt, chf);
    // Opening the plan sets the process-wide display currency from the document.
    EXPECT_EQ(aktuelleWaehrung(), Waehrung::chf);
}

TEST_F(PlanAnsichtTest, StrgZMachtRueckgaengigMitMeldungUndAktion)
{
    oeffne(1000);
    // Adding the plan in SetUp is not an undo step, so the history starts out empty.
    EXPECT_FALSE(finde<QToolButton>("rueckgaengig")->isEnabled());
    benenne("Neu");
    EXPECT_TRUE(finde<QToolButton>("rueckgaengig")->isEnabled());

    QTest::keyClick(ansicht.get(), Qt::Key_Z, Qt::ControlModifier);
    test::warteAufbau();
    EXPECT_EQ(planName(), "Schreinerei Adler");
    EXPECT_EQ(meldungsText(), QStringLiteral("Letzte Änderung rückgängig gemacht"));
    // The message belongs to the window and not to the view, so its button is searched for from
    // there.
    auto* aktion =
        aktuelleMeldung(u.fenster.get())->findChild<QPushButton*>(QStringLiteral("meldung_aktion"));
    EXPECT_EQ(aktion->text(), QStringLiteral("Wiederherstellen"));
    EXPECT_TRUE(finde<QToolButton>("wiederherstellen")->isEnabled());

    // The button redoes the step that was just undone, so the edited name comes back.
    aktion->click();
    test::warteAufbau();
    EXPECT_EQ(planName(), "Neu");
    // The action shows no further message.
    EXPECT_EQ(aktuelleMeldung(u.fenster.get()), nullptr);
}

TEST_F(PlanAnsichtTest, TastenFuerWiederherstellen)
{
    struct Fall
    {
        const char* name;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
    };
    const Fall faelle[] = {
        {"Strg+Umschalt+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"Strg+Y", Qt::Key_Y, Qt::ControlModifier},
        {"Meta+Y", Qt::Key_Y, Qt::MetaModifier},
    };
    oeffne(1000);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The case name is part of the plan name, so a name left over from the case before cannot
        // pass the check.
        benenne(std::string("Neu ") + f.name);
        // With true the call undoes, which leaves one step for the key to bring back.
        ansicht->rueckgaengigOderWiederherstellen(true);
        test::warteAufbau();
        // Confirms that the undo took place; otherwise the check after the key press would pass
        // without any redo.
        ASSERT_NE(planName(), std::string("Neu ") + f.name);
        QTest::keyClick(ansicht.get(), f.taste, f.mit);
        test::warteAufbau();
        EXPECT_EQ(planName(), std::string("Neu ") + f.name);
        EXPECT_EQ(meldungsText(), QStringLiteral("Änderung wiederhergestellt"));
    }
}

TEST_F(PlanAnsichtTest, GehalteneTasteWirktEinmal)
{
    oeffne(1000);
    benenne("A");
    benenne("B");
    QKeyEvent erste(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    // The last argument marks the event as an auto-repeat. With two edits in the history, a repeat
    // that counted would go past "A" to the original name.
    QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(ansicht.get(), &erste);
    QApplication::sendEvent(ansicht.get(), &wiederholt);
    QApplication::sendEvent(ansicht.get(), &wiederholt);
    test::warteAufbau();
    EXPECT_EQ(planName(), "A");
    // Without Control or Meta the key is no undo.
    QTest::keyClick(ansicht.get(), Qt::Key_Z);
    test::warteAufbau();
    EXPECT_EQ(planName(), "A");
}

TEST_F(PlanAnsichtTest, StrgZImTextfeldBleibtImFeld)
{
    // Set before the view opens, because the builder must be in place when the page is first
    // built.
    setzeSeitenBauer(PlanSeite::unternehmen,
                     [](const Kontext&, const PlanPtr&, const OeffneSeite&, const SeitenZustandPtr&) {
                         auto* feld = new QLineEdit;
                         feld->setObjectName(QStringLiteral("test_feld"));
                         return feld;
                     });
    oeffne(1000, PlanSeite::unternehmen);
    // Gives the plan a step of its own to undo, so a key press that slipped past the text field
    // would show in the plan name.
    benenne("Neu");
    auto* feld = finde<QLineEdit>("test_feld");
    ASSERT_NE(feld, nullptr);
    feld->setFocus();
    QTest::keyClicks(feld, QStringLiteral("abc"));
    // The field's own undo removes the three typed letters in one go.
    QTest::keyClick(feld, Qt::Key_Z, Qt::ControlModifier);
    test::warteAufbau();
    EXPECT_EQ(feld->text(), QString());
    EXPECT_EQ(planName(), "Neu");
    EXPECT_EQ(meldungsText(), QString());
}

// The page's state lives across the rebuilds after plan edits and starts afresh when the page is
// opened again.
TEST_F(PlanAnsichtTest, SeitenZustandUeberlebtNeuaufbauBisZumSeitenwechsel)
{
    struct Zaehler
    {
        int aufbauten = 0;
    };
    std::vector<int> gesehen;
    setzeSeitenBauer(PlanSeite::unternehmen, [&gesehen](const Kontext&, const PlanPtr&, const OeffneSeite&,
                                                        const SeitenZustandPtr& zustand) {
        // teil returns the object of the given type kept in the page state, created with its
        // defaults on first use. Builds that share a state therefore count on, and a 1 means a
        // fresh state.
        gesehen.push_back(++zustand->teil<Zaehler>().aufbauten);
        // The same type under another key is a separate object, so it stays at 0 while the first
        // one counts.
        EXPECT_EQ(zustand->teil<Zaehler>("anderer").aufbauten, 0);
        return new QLabel;
    });
    PlanAnsicht& a = oeffne(1000, PlanSeite::unternehmen);
    benenne("Neu");
    benenne("Neuer");
    // There is no wait between the two page changes, so leaving the page must itself be enough to
    // drop its state.
    a.geheZuSeite(PlanSeite::ueberblick);
    a.geheZuSeite(PlanSeite::unternehmen);
    test::warteAufbau();
    // The first build, two edits and the reopening make at least four builds; more are allowed.
    ASSERT_GE(gesehen.size(), 4u);
    // With n builds, the first n - 1 share one state and the last starts anew. Four builds give 1,
    // 2, 3, 1, so the entry before the last must be 3.
    EXPECT_EQ(gesehen[gesehen.size() - 2], static_cast<int>(gesehen.size()) - 1);
    EXPECT_EQ(gesehen.back(), 1);
}

// A page opened over the plan view (the month values) changes the plan and goes: the page was
// rebuilt while hidden, and the focus comes back to the control that had it on the page.
TEST_F(PlanAnsichtTest, FokusKommtNachSeiteDarueberZurueck)
{
    setzeSeitenBauer(PlanSeite::unternehmen,
                     [](const Kontext&, const PlanPtr&, const OeffneSeite&, const SeitenZustandPtr&) {
                         auto* w = new QWidget;
                         auto* spalte = new QVBoxLayout(w);
                         for (int i = 0; i < 3; ++i) {
                             auto* f = new QLineEdit;
                             // The three fields share one name, so the name alone cannot tell
                             // which of them had the focus.
                             f->setObjectName(QStringLiteral("feld"));
                             spalte->addWidget(f);
                         }
                         return w;
                     });
    // The window owns the stack and the stack owns the view, so this test leaves the fixture's
    // ansicht empty and frees nothing itself.
    auto* stapel = new QStackedWidget(u.fenster.get());
    stapel->resize(1000, 700);
    auto* a = new PlanAnsicht(u.kontext(), id, PlanSeite::unternehmen);
    stapel->addWidget(a);
    stapel->show();
    test::warteAufbau();
    // Searches anew on each call, because the rebuild replaces the three fields.
    const auto felder = [a] { return a->findChildren<QLineEdit*>(QStringLiteral("feld")); };
    // Without an active window the application reports no focus widget, and the check below would
    // fail.
    u.fenster->activateWindow();
    felder()[1]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), felder()[1]);

    auto* darueber = new QLineEdit;
    stapel->addWidget(darueber);
    // Adding a widget does not bring it to the front. This call does, and thereby hides the plan
    // view.
    stapel->setCurrentWidget(darueber);
    darueber->setFocus();
    benenne("Geändert"); // rebuilt while hidden
    // Deleting the upper page also takes it out of the stack, and the focus goes with it.
    delete darueber;
    stapel->setCurrentWidget(a);
    test::warteAufbau();
    // Hidden widgets are counted here too, so exactly three proves that the old page is gone. The
    // focus must then sit on the middle one of the new fields.
    ASSERT_EQ(felder().size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), felder()[1]);
}

TEST_F(PlanAnsichtTest, LeererVerlaufZeigtNichts)
{
    oeffne(1000);
    // With an empty history both keys do nothing, and no message may claim otherwise.
    QTest::keyClick(ansicht.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ansicht.get(), Qt::Key_Y, Qt::ControlModifier);
    test::warteAufbau();
    EXPECT_EQ(aktuelleMeldung(u.fenster.get()), nullptr);
    EXPECT_EQ(planName(), "Schreinerei Adler");
}

TEST_F(PlanAnsichtTest, WasWaereWennLeisteAufDenRechnendenSeiten)
{
    // The variation is active with turnover at -10 and the other values at 0, so it is turnover
    // that moves the figures compared below.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        d["szenarioRechner"] = {{"aktiv", true}, {"umsatz", -10}, {"material", 0},
                                {"personal", 0}, {"kosten", 0},   {"verzug", 0}};
    });
    oeffne(1000);
    struct Fall
    {
        PlanSeite seite;
        bool leiste;
    };
    // True marks the pages that must show the bar; the scenario, plausibility and input pages must
    // not.
    const Fall faelle[] = {
        {PlanSeite::ueberblick, true},      {PlanSeite::auswertung, true}, {PlanSeite::guv, true},
        {PlanSeite::liquiditaet, true},     {PlanSeite::export_, true},    {PlanSeite::szenarien, false},
        {PlanSeite::plausibilitaet, false}, {PlanSeite::eingaben, false},  {PlanSeite::kosten, false}};
    for (const Fall& f : faelle) {
        ansicht->geheZuSeite(f.seite);
        test::warteAufbau();
        EXPECT_EQ(finde("szenario_hinweis") != nullptr, f.leiste) << planSeitenName(f.seite);
    }
    // The overview computes with the varied plan.
    ansicht->geheZuSeite(PlanSeite::ueberblick);
    test::warteAufbau();
    auto* text = finde<QLabel>("szenario_hinweis_text");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text().isEmpty());
    const PlanPtr variante = u.speicher.planMitId(id)->planMitWasWaereWenn();
    // Makes sure the plan used for comparison really is the varied one.
    ASSERT_TRUE(variante->istWasWaereWenn);
    auto* umsatz = finde("kopf_kennzahl_0")->findChild<QLabel*>(QStringLiteral("kennzahl_wert"));
    // Index 0 is the first plan year. The figure must match the varied plan and, in the next
    // check, differ from the stored one, which rules out a page that ignores the variation.
    EXPECT_EQ(umsatz->text().toStdString(), formatiereBetrag(summeImPlanjahr(*variante, "summeErtraege", 0)));
    EXPECT_NE(umsatz->text().toStdString(),
              formatiereBetrag(summeImPlanjahr(*u.speicher.planMitId(id), "summeErtraege", 0)));

    // The button writes aktiv = false into the plan itself, and the rebuild after that edit
    // removes the bar.
    finde<QPushButton>("szenario_ausschalten")->click();
    test::warteAufbau();
    EXPECT_EQ(finde("szenario_hinweis"), nullptr);
    EXPECT_EQ(u.speicher.planMitId(id)->dokument()["szenarioRechner"]["aktiv"], false);
}

TEST_F(PlanAnsichtTest, SeitenSpaetererSchichtenAlsPlatzhalter)
{
    oeffne(1000, PlanSeite::guv);
    auto* text = finde<QLabel>("platzhalter_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Noch nicht verfügbar"));
    // The placeholder fills just the page area; the title bar still names the page and the plan.
    EXPECT_EQ(finde<ZeilenText>("titel_seite")->text(), QStringLiteral("Gewinn- und Verlustrechnung"));
    EXPECT_EQ(finde<ZeilenText>("titel_plan")->text(), QStringLiteral("Schreinerei Adler"));
}

TEST_F(PlanAnsichtTest, RollstandBleibtBeiNeuaufbauDerselbenSeite)
{
    oeffne(1000);
    // The small height forces the page to scroll.
    ansicht->resize(1000, 300);
    test::warteAufbau();
    // Fetched anew each time, since a rebuild may replace the scroll area together with its bar.
    auto rolle = [this] { return finde("seiten_bereich")->findChild<QScrollArea*>()->verticalScrollBar(); };
    // A scroll bar limits its value to the maximum, so a shorter page could not reach 100.
    ASSERT_GT(rolle()->maximum(), 100);
    rolle()->setValue(100);
    benenne("Neu");
    EXPECT_EQ(rolle()->value(), 100);
    // Leaving the page and coming back counts as opening it afresh, so it starts at the top again.
    ansicht->geheZuSeite(PlanSeite::eingaben);
    ansicht->geheZuSeite(PlanSeite::ueberblick);
    test::warteAufbau();
    EXPECT_EQ(rolle()->value(), 0);
}

TEST_F(PlanAnsichtTest, SpeicherFehlerBandUeberDerSeite)
{
    oeffne(1000);
    EXPECT_EQ(finde("speicherfehler_band"), nullptr);
    // Makes saving this plan fail. The edit that follows triggers the save and so brings up the
    // band.
    u.scheitert.insert(id);
    benenne("Neu");
    EXPECT_NE(finde("speicherfehler_band"), nullptr);
    // Clearing the set saves nothing by itself; it is the next edit, saved successfully, that
    // takes the band away.
    u.scheitert.clear();
    benenne("Wieder");
    EXPECT_EQ(finde("speicherfehler_band"), nullptr);
}

TEST_F(PlanAnsichtTest, PlannameMitAuszeichnungBleibtTextUndWirdGekuerzt)
{
    // Contains bold, link and script markup, which must appear letter for letter.
    const std::string name =
        "Firma <b>FETT</b> <a href=\"https://example.org\">Link</a> <script>x</script> Ende";
    benenne(name);
    oeffne(1000);
    auto* titel = finde<ZeilenText>("titel_plan");
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->gezeigterText().toStdString(), name);
    auto* kopf = finde<QLabel>("kopf_name");
    ASSERT_NE(kopf, nullptr);
    // Left to detect the format itself, a QLabel would render such a name as rich text, so plain
    // text has to be set explicitly.
    EXPECT_EQ(kopf->textFormat(), Qt::PlainText);
    EXPECT_EQ(kopf->text().toStdString(), name);

    // 200 wide letters do not fit into the title, so the shown text must be cut and end with the
    // ellipsis character.
    benenne(std::string(200, 'W'));
    titel = finde<ZeilenText>("titel_plan");
    EXPECT_TRUE(titel->gezeigterText().endsWith(QChar(0x2026)));
    EXPECT_LT(titel->gezeigterText().size(), 200);
}

// The brightest grey value of the button as it shows on the title bar.
int hellsterWert(QWidget* knopf)
{
    // Grabs the parent at the button's place, so the bar behind it is in the picture; the button
    // alone would lack that background.
    const QImage bild = knopf->parentWidget()->grab(knopf->geometry()).toImage();
    int hellster = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            hellster = std::max(hellster, qGray(bild.pixel(x, y)));
    return hellster;
}

TEST_F(PlanAnsichtTest, InaktiverVerlaufsknopfSiehtInaktivAus)
{
    oeffne(1000);
    auto* zurueck = finde<QToolButton>("rueckgaengig");
    ASSERT_NE(zurueck, nullptr);
    ASSERT_FALSE(zurueck->isEnabled());
    // Measured before the rename, because that edit enables the button.
    const int inaktiv = hellsterWert(zurueck);
    benenne("Neu");
    zurueck = finde<QToolButton>("rueckgaengig");
    ASSERT_TRUE(zurueck->isEnabled());
    const int aktiv = hellsterWert(zurueck);
    // Grey values run from 0 to 255. The active symbol must be nearly white and the inactive one
    // more than 60 darker: with 250 for active, inactive has to stay below 190.
    EXPECT_GT(aktiv, 240);
    EXPECT_LT(inaktiv, aktiv - 60);
}

TEST_F(PlanAnsichtTest, SeitennavigationBehaeltIhrenRollstand)
{
    oeffne(1000);
    ansicht->resize(1000, 300);
    test::warteAufbau();
    auto rolle = [this] { return finde<QScrollArea>("seiten_navigation")->verticalScrollBar(); };
    ASSERT_GT(rolle()->maximum(), 100);
    // The far end is the position that a navigation rebuilt from the top would lose most visibly.
    rolle()->setValue(rolle()->maximum());
    const int stand = rolle()->value();
    // Changing the page must move the mark in the navigation without scrolling it.
    QTest::mouseClick(finde("nav_plausibilitaet"), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_EQ(ansicht->aktuelleSeite(), PlanSeite::plausibilitaet);
    EXPECT_EQ(rolle()->value(), stand);
}

TEST(PlanSeiteTest, NamenUndGruppen)
{
    // Turning a page into its name and back must give the same page, or a stored mark would reopen
    // a different one.
    for (PlanSeite s : allePlanSeiten)
        EXPECT_EQ(planSeiteAusName(planSeitenName(s)), s);
    EXPECT_EQ(planSeiteAlsText(PlanSeite::export_), "PlanSeite.export");
    // Only the bare name is read back; the form with the prefix is refused.
    EXPECT_EQ(planSeiteAusName("PlanSeite.kosten"), std::nullopt);
    // A page inside a group maps to the page heading the group, and one outside maps to itself.
    // The heading page does not count as lying inside its own group.
    EXPECT_EQ(bereichDerSeite(PlanSeite::privat), PlanSeite::eingaben);
    EXPECT_EQ(bereichDerSeite(PlanSeite::plausibilitaet), PlanSeite::auswertung);
    EXPECT_EQ(bereichDerSeite(PlanSeite::export_), PlanSeite::export_);
    EXPECT_FALSE(liegtInGruppe(PlanSeite::auswertung));
}

} // namespace
} // namespace kwx
