/*
 * Runs the diagnosis log and its page on a settings store in a test folder, with a fixed clock. A
 * crash is staged by writing the settings of an unfinished run and then starting the log; the
 * page, its buttons and the message bar are read back through the object names of their widgets.
 * The log's state is shared by the whole process, so the fixture resets it before and after each
 * test.
 */
#include "core/qt/diagnose_seite.h"

#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/qt/meldung.h"
#include "tests/core/test_ordner.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kwx {
namespace {

class DiagnoseSeiteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setzeDiagnoseZurueck();
        // With the clock fixed, the time in front of a log line is known: 9, 7, 5 becomes
        // 09:07:05.
        setzeDiagnoseUhr(test::festeUhr(LokaleZeit{2027, 3, 5, 9, 7, 5}));
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(800, 600);
        fenster_->show();
        kontext_.fenster = fenster_.get();
    }
    void TearDown() override
    {
        fenster_.reset();
        // No event loop runs here, so objects waiting in deleteLater would stay alive; a null
        // receiver flushes them for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setzeDiagnoseZurueck();
    }

    // A start after a run that ended in the state "Plan geöffnet", with the check mode on.
    void starteNachAbsturz()
    {
        // The settings must be stored before the two calls at the end, which read them: first the
        // check mode, then the traces of the earlier run.
        ASSERT_TRUE(setzeEinstellung(ablage_, einstellung::pruefmodus, "1"));
        ASSERT_TRUE(
            setzeEinstellung(ablage_, einstellung::diagnoseLog, R"(["09:00:00  Start · native App"])"));
        // This entry is still there at the next start, which marks the earlier run as one that
        // never ended normally. Its text comes back as the last state in the crash notice.
        ASSERT_TRUE(setzeEinstellung(ablage_, einstellung::diagnoseLaeuft, "Plan geöffnet (09:01:02)"));
        lesePruefmodus(ablage_);
        starteDiagnose(ablage_);
    }

    // Gives the text of the message now on screen, or an empty string if there is no bar or it is
    // hidden.
    QString meldung() const
    {
        QWidget* leiste = aktuelleMeldung(fenster_.get());
        return leiste && leiste->isVisible() ? leiste->findChild<QLabel*>("meldung_text")->text() : QString();
    }

    test::TestOrdner ordner_;
    DateiAblage ablage_{ordner_.pfad()};
    std::unique_ptr<QWidget> fenster_;
    Kontext kontext_;
};

TEST_F(DiagnoseSeiteTest, LeeresProtokollHatKopfUndKeineEintraege)
{
    EXPECT_EQ(diagnoseText(), "KWX Zentavo – Diagnose\n"
                              "Version KWX Zentavo 1.7.2.286\n"
                              "native App\n"
                              "\n"
                              "(noch keine Einträge)");
}

TEST_F(DiagnoseSeiteTest, ZeilenFolgenDemKopf)
{
    // Must come before the logging calls, as the log takes lines in check mode.
    setzePruefmodusAn(true);
    protokolliere("Start", "native App");
    protokolliere("Plan geöffnet");
    // A detail is joined to its event by a middle dot; an event without one stands alone after the
    // time.
    EXPECT_EQ(diagnoseText(), "KWX Zentavo – Diagnose\n"
                              "Version KWX Zentavo 1.7.2.286\n"
                              "native App\n"
                              "\n"
                              "09:07:05  Start · native App\n"
                              "09:07:05  Plan geöffnet");
}

TEST_F(DiagnoseSeiteTest, SeiteZeigtAbsturzHinweisUndText)
{
    starteNachAbsturz();
    DiagnoseSeite seite(kontext_);
    EXPECT_EQ(seite.findChild<QLabel*>("seite_titel")->text(), "Diagnose");
    auto* box = seite.findChild<QLabel*>("diagnose_absturz");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().endsWith("Letzter Stand: Plan geöffnet (09:01:02)"));
    auto* text = seite.findChild<QLabel*>("diagnose_text");
    ASSERT_NE(text, nullptr);
    // The label has to show exactly the text that the copy buttons use, crash line included.
    EXPECT_EQ(text->text().toStdString(), diagnoseText());
    EXPECT_TRUE(text->text().contains(
        "UNERWARTETES ENDE der vorigen Sitzung. Letzter Stand: Plan geöffnet (09:01:02)"));
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    for (const char* knopf : {"diagnose_teilen", "diagnose_kopieren", "diagnose_loeschen"})
        EXPECT_TRUE(seite.findChild<QPushButton*>(knopf) && seite.findChild<QPushButton*>(knopf)->isEnabled())
            << knopf;
}

TEST_F(DiagnoseSeiteTest, OhneAbsturzKeinHinweis)
{
    DiagnoseSeite seite(kontext_);
    // The notice is not merely hidden without a crash: its label is never created.
    EXPECT_EQ(seite.findChild<QLabel*>("diagnose_absturz"), nullptr);
}

TEST_F(DiagnoseSeiteTest, TeilenUndKopierenLegenDenTextInDieZwischenablage)
{
    starteNachAbsturz();
    for (const char* knopf : {"diagnose_teilen", "diagnose_kopieren"}) {
        QGuiApplication::clipboard()->clear();
        // Takes away the message of the first pass, which has the same words and would otherwise
        // let the second button pass without showing anything.
        verbergeMeldung(fenster_.get());
        DiagnoseSeite seite(kontext_);
        seite.findChild<QPushButton*>(knopf)->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), diagnoseText()) << knopf;
        EXPECT_EQ(meldung(), "Diagnose in die Zwischenablage kopiert.") << knopf;
    }
}

TEST_F(DiagnoseSeiteTest, LoeschenLeertSeiteUndEinstellung)
{
    starteNachAbsturz();
    ASSERT_TRUE(leseEinstellung(ablage_, einstellung::diagnoseLog));
    DiagnoseSeite seite(kontext_);
    seite.findChild<QPushButton*>("diagnose_loeschen")->click();
    // The removed notice may still be waiting for its deferred deletion, and findChild would find
    // it until then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seite.findChild<QLabel*>("diagnose_absturz"), nullptr);
    EXPECT_FALSE(unerwartetBeendet());
    EXPECT_TRUE(seite.findChild<QLabel*>("diagnose_text")->text().endsWith("(noch keine Einträge)"));
    // The stored log must be gone too, not just empty, or the next start would bring the old lines
    // back.
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::diagnoseLog), std::nullopt);

    // After a normal end, the next start (check mode off, so it logs nothing itself) finds no log.
    ASSERT_TRUE(entferneEinstellung(ablage_, einstellung::pruefmodus));
    // Ends the run normally first; the reset then drops the state in memory, so the start below
    // sees only what the settings hold.
    beendeDiagnose();
    setzeDiagnoseZurueck();
    lesePruefmodus(ablage_);
    starteDiagnose(ablage_);
    EXPECT_TRUE(diagnoseZeilen().empty());
}

TEST_F(DiagnoseSeiteTest, AbsturzHinweisOeffnetDieDiagnose)
{
    // A QPointer turns null if its page is deleted elsewhere, so the delete at the end can't hit a
    // dead object.
    std::vector<QPointer<QWidget>> seiten;
    kontext_.zeigeSeite = [&](QWidget* seite) { seiten.push_back(seite); };
    zeigeAbsturzHinweis(kontext_);
    EXPECT_EQ(meldung(), "Das Programm wurde beim letzten Mal unerwartet beendet.");
    auto* aktion = aktuelleMeldung(fenster_.get())->findChild<QPushButton*>("meldung_aktion");
    ASSERT_NE(aktion, nullptr);
    EXPECT_EQ(aktion->text(), "Diagnose");
    aktion->click();
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_NE(dynamic_cast<DiagnoseSeite*>(seiten[0].data()), nullptr);
    // The callback took the page without giving it a parent, so the test has to delete it.
    delete seiten[0].data();
}

} // namespace
} // namespace kwx
