/*
 * Exercises the about page in a real window: its texts, the component list, the licence button,
 * and the check mode that seven quick taps on the version line switch on and off. The fixture's
 * context shows each opened page inside the host window and records it, so tests can see which
 * pages were opened. Taps are timed by a clock that reads a fixture member, which lets a test
 * advance time without waiting. The tap series outlives a page, so it is reset before and after
 * each test.
 */
#include "shell/ueber_seite.h"

#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/qt/meldung.h"
#include "shell/lizenzen.h"
#include "shell/pruefmodus_schalter.h"
#include "tests/core/test_ordner.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kwx {
namespace {

using namespace std::chrono_literals;

class UeberSeiteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(900, 700);
        fenster_->show();
        kontext_.fenster = fenster_.get();
        // Parenting hands the page to the host window, which deletes it at the latest in TearDown.
        // setParent hides a widget, so show() has to come after it. The list holds QPointers,
        // which turn null when a page is deleted.
        kontext_.zeigeSeite = [this](QWidget* seite) {
            seite->setParent(fenster_.get(), Qt::Window);
            seite->show();
            seiten_.push_back(seite);
        };
        setzeVersionsTippsZurueck();
        // The lambda reads jetzt_ at every call, so later changes to the member take effect at
        // once. It captures the fixture and must be removed before the fixture is destroyed.
        setzeTippUhr([this] { return jetzt_; });
        lesePruefmodus(ablage_);
    }
    void TearDown() override
    {
        // Deleting the window takes its remaining child pages along while the fixture's clock is
        // still installed; only then is the clock dropped.
        fenster_.reset();
        setzeTippUhr(nullptr);
        setzeVersionsTippsZurueck();
        setzeDiagnoseZurueck();
    }

    UeberSeite* neueSeite()
    {
        auto* seite = oeffneUeberSeite(kontext_);
        return seite;
    }

    // Taps the version line `anzahl` times, `abstand` apart.
    void tippe(UeberSeite* seite, int anzahl, std::chrono::milliseconds abstand = 500ms)
    {
        auto* version = seite->findChild<QLabel*>("ueber_version");
        ASSERT_NE(version, nullptr);
        for (int i = 0; i < anzahl; ++i) {
            // The clock moves before the click, so the gap also applies between the last tap of
            // one call and the first tap of the next.
            jetzt_ += abstand;
            QTest::mouseClick(version, Qt::LeftButton);
        }
    }

    // Empty text stands for no message or a hidden one, so comparing with "" checks that nothing
    // is shown.
    QString meldung() const
    {
        QWidget* leiste = aktuelleMeldung(fenster_.get());
        if (!leiste || !leiste->isVisible()) return {};
        return leiste->findChild<QLabel*>("meldung_text")->text();
    }

    // The store is built from the folder's path, so the folder must be declared first.
    test::TestOrdner ordner_;
    DateiAblage ablage_{ordner_.pfad()};
    std::unique_ptr<QWidget> fenster_;
    Kontext kontext_;
    std::vector<QPointer<QWidget>> seiten_;
    std::chrono::system_clock::time_point jetzt_ = zeitpunktAusLokal(LokaleZeit{2027, 3, 5, 9, 0, 0});
};

TEST_F(UeberSeiteTest, ZeigtNameVersionHerausgeberUndKomponenten)
{
    auto* seite = neueSeite();
    EXPECT_EQ(seite->findChild<QLabel*>("seite_titel")->text(), "Über diese App");
    EXPECT_EQ(seite->findChild<QLabel*>("ueber_name")->text(), "KWX Zentavo");
    EXPECT_EQ(seite->findChild<QLabel*>("ueber_version")->text(), "Version 1.7.2.286");
    EXPECT_EQ(seite->findChild<QLabel*>("ueber_firma")->text(), QString::fromUtf8(herausgeber::firma.data()));

    QStringList zeilen;
    for (auto* zeile : seite->findChildren<QLabel*>("herausgeber_zeile"))
        zeilen << QTextDocumentFragment::fromHtml(zeile->text()).toPlainText();
    EXPECT_EQ(zeilen.size(), 5);
    EXPECT_TRUE(zeilen.contains("Telefon: +49 000 0000000")) << zeilen.join(" | ").toStdString();
    EXPECT_TRUE(zeilen.contains("USt-IdNr.: DE000000000"));

    // The rights line carries the year of today's date.
    const auto heute = lokaleZeit(std::chrono::system_clock::now()).value();
    // The expected year comes from the system clock; jetzt_ only drives the taps.
    EXPECT_TRUE(seite->findChild<QLabel*>("ueber_rechte")
                    ->text()
                    .startsWith(QStringLiteral("© %1 ").arg(heute.jahr)));

    QStringList komponenten;
    for (auto* name : seite->findChildren<QLabel*>("komponente_name"))
        komponenten << name->text();
    EXPECT_EQ(komponenten.size(), static_cast<qsizetype>(openSourceKomponenten().size()));
    for (const char* erwartet : {"Qt 6", "libzip", "pugixml", "Liberation Sans", "zlib"})
        EXPECT_TRUE(komponenten.contains(erwartet)) << erwartet;
    // The match is case-sensitive: a name such as GoogleTest would fail here.
    for (const QString& name : komponenten)
        EXPECT_FALSE(name.contains("Test")) << "test-only component listed: " << name.toStdString();
    const auto lizenzen = seite->findChildren<QLabel*>("komponente_lizenz");
    ASSERT_FALSE(lizenzen.isEmpty());
    EXPECT_EQ(lizenzen[0]->text(), "LGPL-3.0-only · © The Qt Company Ltd.");
    EXPECT_TRUE(lizenzen.back()->text().startsWith(QStringLiteral("SIL Open Font License 1.1 · ")));
}

TEST_F(UeberSeiteTest, SiebenSchnelleTippsSchaltenDenPruefmodusAnUndAus)
{
    auto* seite = neueSeite();
    tippe(seite, 6);
    // Six taps must leave neither a changed mode nor a message; the seventh does both.
    EXPECT_FALSE(pruefmodusAn());
    EXPECT_EQ(meldung(), "");
    tippe(seite, 1);
    EXPECT_TRUE(pruefmodusAn());
    EXPECT_EQ(meldung(), "Prüfmodus an: Im Export gibt es jetzt „Prüfmappe (Excel)“.");
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::pruefmodus), "1");

    // The count starts again after switching, so it takes seven further taps, not one, to switch
    // back. Switching off removes the stored setting instead of writing another value.
    tippe(seite, 7);
    EXPECT_FALSE(pruefmodusAn());
    EXPECT_EQ(meldung(), "Prüfmodus aus.");
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::pruefmodus), std::nullopt);
}

TEST_F(UeberSeiteTest, EinePauseVonZweiSekundenBeginntNeu)
{
    auto* seite = neueSeite();
    // Without the pause, the next tap would be the seventh and switch the mode on. With it the
    // count goes 6, then 1, then 6 after five more, and only the last tap reaches 7.
    tippe(seite, 6);
    tippe(seite, 1, 2000ms); // counts as the first of a new series
    tippe(seite, 5);
    EXPECT_FALSE(pruefmodusAn());
    tippe(seite, 1);
    EXPECT_TRUE(pruefmodusAn());
}

TEST_F(UeberSeiteTest, DieSerieUeberlebtDasVerlassenDerSeite)
{
    auto* erste = neueSeite();
    tippe(erste, 4);
    erste->close();
    // Delivers pending deletions now, as no event loop runs here. The fake clock stands still
    // meanwhile, so the fifth tap still follows the fourth by 500 ms and 4 + 3 completes the
    // series.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* zweite = neueSeite();
    tippe(zweite, 3);
    EXPECT_TRUE(pruefmodusAn());
}

TEST_F(UeberSeiteTest, LizenzKnopfOeffnetDieLizenzliste)
{
    auto* seite = neueSeite();
    auto* knopf = seite->findChild<QPushButton*>("ueber_lizenzen");
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text(), "Alle Lizenztexte anzeigen");
    knopf->click();
    // Entry 0 is the about page itself, entry 1 the page opened by the button.
    ASSERT_EQ(seiten_.size(), 2u);
    EXPECT_NE(dynamic_cast<LizenzSeite*>(seiten_[1].data()), nullptr);
}

} // namespace
} // namespace kwx
