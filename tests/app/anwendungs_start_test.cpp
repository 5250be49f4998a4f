/*
 * Starts the whole application repeatedly on one temporary data folder and checks what carries
 * over between runs: consent, language, the plan last open, the last edit and the mark of a run
 * that did not end. Settings written with setze() before starte() play the part of an earlier run,
 * and lese() reads back what the application stored. neustart() destroys the running application,
 * so pointers and references into it have to be fetched again afterwards.
 */
#include "app_test_hilfen.h"

#include "core/atomare_datei.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "core/qt/meldung.h"
#include "core/sprach_zustand.h"

#include "shell/plan/plan_ansicht.h"
#include "shell/start/start_seite.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kwx {
namespace {

using test::AppTest;

using AnwendungsStartTest = AppTest;

TEST_F(AnwendungsStartTest, ErsterStartFragtNachZustimmungUeberDerStartseite)
{
    starte();
    ASSERT_NE(wurzel().startSeite(), nullptr);
    EXPECT_EQ(wurzel().obersteSeite(), wurzel().startSeite());
    EXPECT_EQ(lauf->fenster().windowTitle(), "KWX Zentavo");
    EXPECT_EQ(lauf->fenster().pos(), QPoint(10, 10));

    NutzungsbedingungenDialog* dialog = zustimmungsDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("zustimmung_ok"))->click();
    raeume();
    EXPECT_EQ(zustimmungsDialog(), nullptr);
    EXPECT_EQ(lese(einstellung::bedingungen), "2026-11");
    EXPECT_TRUE(lese(einstellung::bedingungenDatum).has_value());
    // The fixture swaps the function that ends the program for a counter, so 0 shows that agreeing
    // did not take that path.
    EXPECT_EQ(beendenAufrufe, 0);

    neustart();
    EXPECT_EQ(zustimmungsDialog(), nullptr);
}

// What the screen shows while the consent dialog is open (the window's own pixels, not a fresh grab):
// the dialog with its texts, and the home page's buttons behind it dimmed, with their labels.
TEST_F(AnwendungsStartTest, ZustimmungZeigtSichUeberDerLesbarenStartseite)
{
    starte();
    NutzungsbedingungenDialog* dialog = zustimmungsDialog();
    ASSERT_NE(dialog, nullptr);
    QWidget& fenster = lauf->fenster();
    EXPECT_FALSE(dialog->isWindow()) << "a window of its own is left unpainted without a compositor";
    ASSERT_TRUE(fenster.isAncestorOf(dialog));
    // The picture is read from the screen, so the event loop needs time to paint the window and
    // the dialog first.
    QTest::qWait(20);
    raeume();
    QScreen* bildschirm = fenster.screen();
    ASSERT_NE(bildschirm, nullptr);
    const QImage bild = bildschirm->grabWindow(fenster.winId()).toImage();
    const auto zaehle = [&bild](QRect feld, auto bedingung) {
        int n = 0;
        // Clips the local copy of the rectangle, so pixelColor() is not asked for points outside
        // the picture. A rectangle wholly outside becomes empty, the loops do not run and the
        // count is 0.
        feld &= bild.rect();
        for (int y = feld.top(); y <= feld.bottom(); ++y)
            for (int x = feld.left(); x <= feld.right(); ++x)
                n += bedingung(bild.pixelColor(x, y).lightness());
        return n;
    };
    const QRect feld(dialog->mapTo(&fenster, QPoint()), dialog->size());
    // More than a third of the dialog must be nearly white: at 600 x 300 that is over 60000 of
    // 180000 pixels. An unpainted or dimmed dialog fails here.
    EXPECT_GT(zaehle(feld, [](int l) { return l > 250; }), feld.width() * feld.height() / 3);
    EXPECT_GT(zaehle(feld, [](int l) { return l < 110; }), 300) << "title, text and button labels";
    // The page around it: dimmed, not black, its texts still there.
    const int seite = bild.pixelColor(fenster.width() / 2, fenster.height() - 20).lightness();
    EXPECT_GT(seite, 80);
    EXPECT_LT(seite, 235);
    auto* hinweis = fenster.findChild<QLabel*>(QStringLiteral("speicher_hinweis"));
    ASSERT_NE(hinweis, nullptr);
    const QRect zeile(hinweis->mapTo(&fenster, QPoint()), hinweis->size());
    // The label must lie clear of the dialog, or the dialog's own dark text would be counted as
    // the label's.
    ASSERT_FALSE(zeile.intersects(feld));
    // Measured against the dimmed page rather than a fixed value: with a page lightness of 120,
    // only pixels darker than 70 count as text.
    EXPECT_GT(zaehle(zeile, [seite](int l) { return l < seite - 50; }), 50);
}

// Consent counts for one edition of the terms only: a stored value from another edition brings the
// dialog back.
TEST_F(AnwendungsStartTest, AeltereFassungDerBedingungenGiltNicht)
{
    setze(einstellung::bedingungen, "2025-01");
    starte();
    EXPECT_NE(zustimmungsDialog(), nullptr);
}

TEST_F(AnwendungsStartTest, PlanUndSeiteOeffnenSichNachDemNeustartWieder)
{
    starte();
    NutzungsbedingungenDialog* dialog = zustimmungsDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("zustimmung_ok"))->click();
    raeume();
    // The home page's sample action adds the sample plan and opens it.
    auto* start = dynamic_cast<StartSeite*>(wurzel().startSeite());
    ASSERT_NE(start, nullptr);
    start->ladeMusterdaten();
    raeume();
    ASSERT_EQ(lauf->speicher().sichtbarePlaene().size(), 1u);
    const PlanPtr muster = lauf->speicher().sichtbarePlaene().front();
    auto* ansicht = dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite());
    ASSERT_NE(ansicht, nullptr);
    // The mark may be written some time after the plan view opens, so the test polls for it before
    // changing the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lese(einstellung::zuletztGeoeffnet).has_value(); }, 5000));
    ansicht->geheZuSeite(PlanSeite::liquiditaet);
    raeume();
    // The mark holds the plan's id and the page's name, joined by a bar; the restart below needs
    // both parts to return to the same place.
    EXPECT_EQ(lese(einstellung::zuletztGeoeffnet), muster->planId() + "|liquiditaet");

    neustart();
    // starte() returns once the plans are loaded, but the plan view may open later, and its page
    // may change later still. Each is therefore waited for separately. The old view went with the
    // old run, so the pointer is fetched again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite()); }, 5000));
    ansicht = dynamic_cast<PlanAnsicht*>(wurzel().obersteSeite());
    EXPECT_EQ(ansicht->planId(), muster->planId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht->aktuelleSeite() == PlanSeite::liquiditaet; }, 5000));
    EXPECT_EQ(wurzel().anzahlSeiten(), 2);
    EXPECT_EQ(zustimmungsDialog(), nullptr);

    // Leaving the plan view shows the home page and removes the mark.
    ansicht->schliesse();
    raeume();
    EXPECT_EQ(wurzel().obersteSeite(), wurzel().startSeite());
    EXPECT_FALSE(lese(einstellung::zuletztGeoeffnet).has_value());
}

TEST_F(AnwendungsStartTest, SprachwechselZeigtDieStartseiteNeuOhneDenPlanWiederZuOeffnen)
{
    setze(einstellung::bedingungen, "2026-11");
    setze(einstellung::sprache, "de");
    starte();
    const PlanPtr plan = legeMusterplanAn(lauf->speicher());
    // Set by hand after the start, when that run's restore had nothing to find. If the new home
    // page restored again, it would find this mark and open the plan, and the page count would
    // rise from 1 to 2.
    setze(einstellung::zuletztGeoeffnet, plan->planId());
    wurzel().zeigeSeite(new QWidget);
    raeume();
    ASSERT_EQ(wurzel().anzahlSeiten(), 2);
    auto* dialog = new QDialog(&lauf->fenster());
    dialog->show();
    // A QPointer turns null when its object is deleted, so the test can tell that the language
    // change removed the dialog and the old home page without touching freed memory.
    QPointer<QDialog> offen(dialog);
    QPointer<BildschirmElement> alteStart(wurzel().startSeite());

    ASSERT_EQ(wurzel().rahmenSprache(), Sprache::de);
    lauf->sprachZustand().setzeSprache(Sprache::it);
    raeume();

    EXPECT_EQ(wurzel().rahmenSprache(), Sprache::it);
    EXPECT_TRUE(alteStart.isNull());
    EXPECT_TRUE(offen.isNull());
    ASSERT_NE(wurzel().startSeite(), nullptr);
    EXPECT_EQ(wurzel().anzahlSeiten(), 1);
    EXPECT_EQ(wurzel().obersteSeite(), wurzel().startSeite());
    EXPECT_EQ(QLocale().name(), "it_IT");
    EXPECT_EQ(lese(einstellung::sprache), "it");
    // The restore ran once in this run; the new home page does not open the plan again.
    QTest::qWait(50);
    raeume();
    EXPECT_EQ(wurzel().anzahlSeiten(), 1);

    lauf->sprachZustand().setzeSprache(Sprache::ptBR);
    raeume();
    EXPECT_EQ(wurzel().rahmenSprache(), Sprache::ptBR);
    EXPECT_EQ(QLocale().name(), "pt_BR");
}

// The language is stored before the start, so both the global language and the frame must have it
// without any call to setzeSprache().
TEST_F(AnwendungsStartTest, GespeicherteSpracheGiltAbDemStart)
{
    setze(einstellung::bedingungen, "2026-11");
    setze(einstellung::sprache, "fr");
    starte();
    EXPECT_EQ(aktuelleSprache(), Sprache::fr);
    EXPECT_EQ(wurzel().rahmenSprache(), Sprache::fr);
}

TEST_F(AnwendungsStartTest, PruefmodusProtokolliertDasLadenUndMeldetDenAbsturz)
{
    setze(einstellung::bedingungen, "2026-11");
    setze(einstellung::pruefmodus, "1");
    // A run leaves this mark while it is going and removes it at a normal end. Finding it at the
    // start therefore means that the previous run broke off.
    setze(einstellung::diagnoseLaeuft, "Plan geöffnet (10:00:00)");
    // The same sample content under three ids, written before the start so that loading finds
    // three separate plans.
    for (const char* id : {"p1", "p2", "p3"})
        ASSERT_TRUE(vorab.speicherePlanDatei(id, ladeAssetJson("assets/musterdaten.json")));
    starte();

    EXPECT_EQ(lauf->speicher().sichtbarePlaene().size(), 3u);
    ASSERT_EQ(lauf->speicher().vorlagen().size(), 2u);
    bool geladenZeile = false;
    // Load time and size differ from run to run, so only the fixed parts are compared, and all of
    // them must stand in the same line.
    for (const std::string& zeile : diagnoseZeilen())
        if (zeile.find("  Pläne geladen ") != std::string::npos &&
            zeile.find(" ms · 3 Pläne, ") != std::string::npos && zeile.ends_with(" KB"))
            geladenZeile = true;
    EXPECT_TRUE(geladenZeile);
    QWidget* meldung = aktuelleMeldung(&lauf->fenster());
    ASSERT_NE(meldung, nullptr);
    EXPECT_EQ(meldung->findChild<QLabel*>(QStringLiteral("meldung_text"))->text(),
              QString::fromUtf8("Das Programm wurde beim letzten Mal unerwartet beendet."));

    // A normal end leaves no state mark, so the next start reports nothing.
    neustart();
    EXPECT_FALSE(unerwartetBeendet());
    EXPECT_EQ(aktuelleMeldung(&lauf->fenster()), nullptr);
}

// An edit's file is written off the UI thread: its failure reaches the plan's band on its own, the next
// successful save takes the band away, and the end of the run still writes the edit made last.
TEST_F(AnwendungsStartTest, SpeichernImHintergrundMeldetFehlerUndSchreibtBisZumEnde)
{
    setze(einstellung::bedingungen, "2026-11");
    starte();
    PlanAnsicht* ansicht = oeffneMusterplan();
    ASSERT_NE(ansicht, nullptr);
    PlanSpeicher& speicher = lauf->speicher();
    ASSERT_EQ(speicher.sichtbarePlaene().size(), 1u);
    const std::string id = speicher.sichtbarePlaene().front()->planId();
    const auto band = [&] { return ansicht->findChild<QWidget*>(QStringLiteral("speicherfehler_band")); };

    speicher.warteAufSpeichern(); // the hook is read on the writer's thread
    // Fails only the renaming step and lets the others through, so the new content is prepared but
    // does not reach the plan's file.
    setzeSchreibHaken([](SchreibSchritt schritt, const std::filesystem::path&) -> std::optional<std::string> {
        if (schritt == SchreibSchritt::umbenennen) return "Datenträger voll";
        return std::nullopt;
    });
    speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Nicht auf der Platte"; });
    // EXPECT rather than ASSERT: the test goes on when the band does not appear, and the hook,
    // which outlives the run, is still cleared below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return band() != nullptr; }, 10000));
    speicher.warteAufSpeichern();
    setzeSchreibHaken({});

    speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Wieder gespeichert"; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return band() == nullptr; }, 10000));
    // Nothing waits for this save. The name can only be found after the restart if ending the run
    // finishes the outstanding write.
    speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Zuletzt"; });
    neustart();
    // Goes through lauf again, since the reference `speicher` belongs to the run that neustart()
    // destroyed.
    ASSERT_EQ(lauf->speicher().sichtbarePlaene().size(), 1u);
    EXPECT_EQ(lauf->speicher().sichtbarePlaene().front()->planName(), "Zuletzt");
}

// Counterpart to the check mode test: the same kind of leftover mark, but without the check mode
// setting no message may appear.
TEST_F(AnwendungsStartTest, OhnePruefmodusKeinAbsturzHinweis)
{
    setze(einstellung::bedingungen, "2026-11");
    setze(einstellung::diagnoseLaeuft, "Planliste (10:00:00)");
    starte();
    EXPECT_EQ(aktuelleMeldung(&lauf->fenster()), nullptr);
    EXPECT_TRUE(diagnoseZeilen().size() <= 1u);
}

} // namespace
} // namespace kwx
