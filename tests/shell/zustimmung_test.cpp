#include "shell/start/zustimmung.h"

#include "core/einstellungen.h"
#include "core/qt/bereiche.h"
#include "core/sprach_zustand.h"
#include "shell/hilfe/info_seite.h"
#include "shell/hilfe/info_texte.h"
#include "tests/core/test_ordner.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kwx {
namespace {

// Each test gets its own window, store folder and counters, while SetUp() and TearDown() also
// bracket the state that lives outside the object. Tests that need another end result or no texts
// change this after SetUp() and before starte().
class ZustimmungTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(900, 700);
        startSeite_ = new QWidget(fenster_.get());
        fenster_->show();
        kontext_.fenster = fenster_.get();
        // Pages are shown as windows of their own but stay children of fenster_, so one that a
        // test leaves open is destroyed together with the window.
        kontext_.zeigeSeite = [this](QWidget* seite) {
            seite->setParent(fenster_.get(), Qt::Window);
            seite->show();
            seiten_.push_back(seite);
        };
        // The first text of each pair is the one the dialog tests expect, such as "Stimmst du
        // zu?". Parsing it here keeps the tests independent of the asset file.
        infoTexte() = Json::parse(R"({"zustimmung": ["Stimmst du zu?", "Do you agree?"],
                                      "bedingungen": [{"art": "h", "t": ["Bedingungen"]}]})");
        bedingungenAkzeptiert() = false;
        zustimmungsDatum().reset();
        // Counts the calls instead of ending the test program. The result is read from the member
        // at call time, so a test can still set beendenErgebnis_ to false after SetUp().
        beendenFunktion() = [this] {
            ++beendenAufrufe_;
            return beendenErgebnis_;
        };
    }
    void TearDown() override
    {
        // The window goes first, taking its child dialogs with it, and raeume() then handles
        // deletions that are still queued. Only afterwards is the end function replaced, because
        // the one set in SetUp() captures this fixture and must not outlive it.
        fenster_.reset();
        raeume();
        beendenFunktion() = beendeApp;
        infoTexte().reset();
        bedingungenAkzeptiert() = false;
        zustimmungsDatum().reset();
    }

    // Objects released with deleteLater() wait for a DeferredDelete event, which processEvents()
    // alone does not deliver outside a running event loop. They are therefore sent explicitly
    // before the other events are processed.
    static void raeume()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The one visible dialog of that type, or null.
    template <typename T> T* offen()
    {
        // Pending deletions run first, so a dialog that was just answered is not found again.
        // Hidden dialogs are ignored, and a second visible one of the same type fails the test
        // instead of being picked at random.
        raeume();
        T* gefunden = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) {
                EXPECT_EQ(gefunden, nullptr) << "two dialogs open";
                gefunden = d;
            }
        return gefunden;
    }

    // Finds a button by its object name, not by its label. The result is null if the dialog has no
    // such button.
    static QPushButton* knopf(QWidget* dialog, const char* schluessel)
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(schluessel));
    }

    // Uses the fixture's store and a clock fixed at zeit_, so the stored time can be compared
    // exactly.
    void starte() { pruefeNutzungsbedingungen(kontext_, startSeite_, &ablage_, test::festeUhr(zeit_)); }

    // Must stay before ablage_, which is built from its path: members are constructed in this
    // order and destroyed in reverse, so the folder outlasts the store.
    test::TestOrdner ordner_;
    DateiAblage ablage_{ordner_.pfad()};
    std::unique_ptr<QWidget> fenster_;
    QWidget* startSeite_ = nullptr;
    Kontext kontext_;
    // QPointer turns null when its page is destroyed, which lets a test see that closing a page
    // really deleted it.
    std::vector<QPointer<QWidget>> seiten_;
    int beendenAufrufe_ = 0;
    bool beendenErgebnis_ = true;
    LokaleZeit zeit_{2027, 3, 5, 9, 7, 0};
};

TEST_F(ZustimmungTest, DerStandardBeendetDieApp)
{
    beendenFunktion() = beendeApp;
    // target() returns null unless the stored callable has exactly this type, so the pointer is
    // checked before it is dereferenced and compared.
    auto* ziel = beendenFunktion().target<bool (*)()>();
    ASSERT_NE(ziel, nullptr);
    EXPECT_EQ(*ziel, &beendeApp);
}

// The real end: Enter on the focused "Ablehnen" leaves the event loop, and the program with 0.
TEST_F(ZustimmungTest, EnterBeendetDasProgrammMitNull)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // exit statement, instead of continuing from a bare fork of a process that already has a
    // QApplication.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child only. The timer fires once exec() is running, so the key
    // press meets a live event loop. _Exit() then leaves without destructors or TearDown(), with 0
    // only if the loop ended with 0 and no consent was stored.
    EXPECT_EXIT(
        {
            beendenFunktion() = beendeApp;
            starte();
            QTimer::singleShot(0, [this] {
                QTest::keyClick(offen<NutzungsbedingungenDialog>()->focusWidget(), Qt::Key_Return);
            });
            const int code = QApplication::exec();
            std::_Exit(code == 0 && leseEinstellung(ablage_, einstellung::bedingungen) == std::nullopt ? 0
                                                                                                       : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ZustimmungTest, DialogZeigtTextUndDreiGleichBreiteKnoepfe)
{
    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "zustimmung_dialog");
    EXPECT_NE(dialog->findChild<QLabel*>("dialog_text"), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("dialog_text")->text(), "Stimmst du zu?");
    EXPECT_EQ(dialog->findChild<QLabel*>("dialog_titel")->text(), "Nutzungsbedingungen");

    // Positions and widths are valid only after the layout has run, so the resize is followed by a
    // round of event processing.
    dialog->resize(480, dialog->sizeHint().height());
    QApplication::processEvents();
    auto* ablehnen = knopf(dialog, "zustimmung_ablehnen");
    auto* lesen = knopf(dialog, "zustimmung_lesen");
    auto* ok = knopf(dialog, "zustimmung_ok");
    ASSERT_TRUE(ablehnen && lesen && ok);
    EXPECT_EQ(ablehnen->text(), "Ablehnen");
    EXPECT_EQ(lesen->text(), "Lesen");
    EXPECT_EQ(ok->text(), "Zustimmen");
    EXPECT_LT(ablehnen->x(), lesen->x());
    EXPECT_LT(lesen->x(), ok->x());
    // One pixel of tolerance, since a width that does not divide by three leaves the buttons
    // slightly unequal.
    EXPECT_NEAR(ablehnen->width(), ok->width(), 1);
    EXPECT_NEAR(lesen->width(), ok->width(), 1);
    EXPECT_EQ(lesen->x() - (ablehnen->x() + ablehnen->width()), 8);
    // The focus starts on the refusing button, so pressing Enter without reading declines rather
    // than agrees.
    EXPECT_EQ(dialog->focusWidget(), ablehnen);
    EXPECT_EQ(ablehnen->property("kwxRolle").toString(), "gefuellt");
    EXPECT_EQ(ok->property("kwxRolle").toString(), "umrandet");
}

// The dialog is drawn by the window it belongs to, on a dimmed layer over the page: it shows without a
// window manager or compositor, the page behind stays drawn, and neither a click nor Tab reaches the
// page until the dialog is answered.
TEST_F(ZustimmungTest, DialogStehtImFensterUeberDerAbgedunkeltenSeite)
{
    startSeite_->setGeometry(fenster_->rect());
    startSeite_->setAutoFillBackground(true);
    QPalette palette = startSeite_->palette();
    // This colour has a lightness of about 247. It lies below the limit of 250 used for white
    // further down, so page background is not counted as dialog background.
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF8, 0xFB));
    startSeite_->setPalette(palette);
    auto* hinten = new QPushButton(QStringLiteral("Neuer Plan"), startSeite_);
    hinten->setGeometry(40, 330, 820, 52);
    int geklickt = 0;
    QObject::connect(hinten, &QPushButton::clicked, [&geklickt] { ++geklickt; });
    auto* unten = new QPushButton(QStringLiteral("Plan aus Datei laden"), startSeite_);
    unten->setGeometry(40, 600, 820, 52);
    hinten->show();
    unten->show();
    QApplication::processEvents();
    // The undimmed picture has to be taken before starte(), as the reference for the comparisons
    // below.
    const QImage ohne = fenster_->grab().toImage();

    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_TRUE(fenster_->isAncestorOf(dialog));
    // geometry() is relative to the dialog's parent; mapping that parent's origin into fenster_
    // gives the coordinates that the grabbed picture uses.
    const QRect feld = dialog->geometry().translated(dialog->parentWidget()->mapTo(fenster_.get(), QPoint()));
    EXPECT_TRUE(fenster_->rect().contains(feld));
    EXPECT_TRUE(feld.intersects(hinten->geometry())) << "the case of the report: the dialog over a button";

    const QImage mit = fenster_->grab().toImage();
    // The page outside the dialog is drawn, dimmed; the dialog on white with its dark texts.
    const QColor seite = ohne.pixelColor(10, 10);
    const QColor gedimmt = mit.pixelColor(10, 10);
    EXPECT_LT(gedimmt.lightness(), seite.lightness() - 20);
    EXPECT_GT(gedimmt.lightness(), 60) << "dimmed, not black";
    int weiss = 0;
    int dunkel = 0;
    for (int y = feld.top(); y <= feld.bottom(); ++y)
        for (int x = feld.left(); x <= feld.right(); ++x) {
            const int hell = mit.pixelColor(x, y).lightness();
            weiss += hell > 250;
            dunkel += hell < 110;
        }
    EXPECT_GT(weiss, feld.width() * feld.height() / 3);
    EXPECT_GT(dunkel, 200) << "title, text and button labels";
    // A button of the page keeps its label under the dim.
    const auto schrift = [&](const QImage& bild) {
        // Counts dark pixels in the lower button, leaving out 8 pixels at each side so that its
        // left and right borders do not count as text.
        int n = 0;
        for (int y = unten->y(); y < unten->y() + unten->height(); ++y)
            for (int x = unten->x() + 8; x < unten->x() + unten->width() - 8; ++x)
                n += bild.pixelColor(x, y).lightness() < 120;
        return n;
    };
    // The reference must contain a drawn label, otherwise half of its dark pixels would say
    // nothing about the dimmed one.
    ASSERT_GT(schrift(ohne), 30);
    EXPECT_GT(schrift(mit), schrift(ohne) / 2);

    // The point lies inside the button behind: x 60 is within 40 to 860, and y 356 is the middle
    // of 330 to 382. The second click lands 8 pixels left of the dialog.
    QTest::mouseClick(fenster_.get(), Qt::LeftButton, {}, QPoint(60, 356));
    QTest::mouseClick(fenster_.get(), Qt::LeftButton, {}, feld.topLeft() + QPoint(-8, 20));
    EXPECT_EQ(geklickt, 0);
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), dialog) << "a click outside does not close it";
    // Six presses are twice the number of answer buttons, so the focus has to wrap round inside
    // the dialog instead of moving on to the page.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Tab);
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << i;
    }
    hinten->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the page takes no focus";

    knopf(dialog, "zustimmung_ok")->click();
    raeume();
    EXPECT_TRUE(hinten->isEnabled());
    EXPECT_EQ(fenster_->findChild<QWidget*>(QStringLiteral("dialog_schicht")), nullptr);
    QTest::mouseClick(hinten, Qt::LeftButton);
    EXPECT_EQ(geklickt, 1);
}

TEST_F(ZustimmungTest, OhneInfoAssetIstDerTextLeerUndDerDialogGehtTrotzdem)
{
    infoTexte().reset();
    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("dialog_text")->text(), "");
    knopf(dialog, "zustimmung_ok")->click();
    EXPECT_TRUE(bedingungenAkzeptiert());
}

TEST_F(ZustimmungTest, EnterLehntAbUndBeendetOhneEtwasZuSpeichern)
{
    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    // The key goes to whichever widget has the focus, so this also depends on the refusing button
    // being the preselected one.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(beendenAufrufe_, 1);
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);
    EXPECT_EQ(offen<AblehnungsDialog>(), nullptr);
    EXPECT_FALSE(bedingungenAkzeptiert());
    EXPECT_EQ(ladeEinstellungen(ablage_), Json::object());
}

TEST_F(ZustimmungTest, WederEscapeNochSchliessenBeendenDieDialoge)
{
    // With false the end function reports that the program goes on, which is what brings up the
    // refusal dialog in the second half.
    beendenErgebnis_ = false;
    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    // Comparing with the same pointer shows that the dialog stayed open, not that a new one took
    // its place.
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), dialog);

    knopf(dialog, "zustimmung_ablehnen")->click();
    auto* abgelehnt = offen<AblehnungsDialog>();
    ASSERT_NE(abgelehnt, nullptr);
    QTest::keyClick(abgelehnt, Qt::Key_Escape);
    abgelehnt->close();
    EXPECT_EQ(offen<AblehnungsDialog>(), abgelehnt);
}

TEST_F(ZustimmungTest, AblehnenOhneEndeZeigtDenHinweisUndFragtErneut)
{
    beendenErgebnis_ = false;
    starte();
    knopf(offen<NutzungsbedingungenDialog>(), "zustimmung_ablehnen")->click();
    EXPECT_EQ(beendenAufrufe_, 1);
    auto* abgelehnt = offen<AblehnungsDialog>();
    ASSERT_NE(abgelehnt, nullptr);
    EXPECT_EQ(abgelehnt->objectName(), "zustimmung_abgelehnt");
    EXPECT_EQ(abgelehnt->findChild<QLabel*>("dialog_titel")->text(), "Nutzungsbedingungen abgelehnt");
    EXPECT_TRUE(abgelehnt->findChild<QLabel*>("dialog_text")->text().startsWith("Ohne Zustimmung"));
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);

    auto* zurueck = knopf(abgelehnt, "zustimmung_zurueck");
    ASSERT_NE(zurueck, nullptr);
    EXPECT_EQ(zurueck->text(), "Zurück zur Zustimmung");
    zurueck->click();
    EXPECT_EQ(offen<AblehnungsDialog>(), nullptr);
    auto* wieder = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(wieder, nullptr);
    knopf(wieder, "zustimmung_ok")->click();
    EXPECT_TRUE(bedingungenAkzeptiert());
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::bedingungen), "2026-11");
}

TEST_F(ZustimmungTest, ZustimmenSpeichertFassungUndZeitpunkt)
{
    starte();
    knopf(offen<NutzungsbedingungenDialog>(), "zustimmung_ok")->click();
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);
    EXPECT_EQ(beendenAufrufe_, 0);
    EXPECT_TRUE(bedingungenAkzeptiert());
    EXPECT_EQ(zustimmungsDatum(), zeit_);
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::bedingungen), "2026-11");
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::bedingungenDatum), "2027-03-05T09:07:00");
    EXPECT_EQ(zustimmungsZeile(),
              "Du hast diesen Nutzungsbedingungen am 05.03.2027 um 09:07 Uhr zugestimmt (Fassung 2026-11).");

    // The next start reads the consent and shows no dialog.
    bedingungenAkzeptiert() = false;
    // The flag was cleared by hand, so only the value read back from the store can set it again.
    leseZustimmung(ablage_);
    EXPECT_TRUE(bedingungenAkzeptiert());
}

TEST_F(ZustimmungTest, LesenOeffnetDieBedingungenUndDanachWiederDenDialog)
{
    starte();
    knopf(offen<NutzungsbedingungenDialog>(), "zustimmung_lesen")->click();
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);
    ASSERT_EQ(seiten_.size(), 1u);
    auto* seite = dynamic_cast<InfoSeite*>(seiten_[0].data());
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->teil(), InfoTeil::bedingungen);

    seite->close();
    raeume();
    // The page is gone and not merely hidden; raeume() had to run first to carry out a queued
    // deletion.
    EXPECT_TRUE(seiten_[0].isNull());
    auto* wieder = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(wieder, nullptr);
    knopf(wieder, "zustimmung_ok")->click();
    EXPECT_TRUE(bedingungenAkzeptiert());
}

TEST_F(ZustimmungTest, DieAblageKommtAusDemSprachZustand)
{
    SprachZustand sprache(ablage_, Sprache::de);
    SprachBereich bereich(sprache);
    kontext_.sprachBereich = &bereich;
    // Neither store nor clock is passed, so the store is reached through the language area in
    // kontext_. The time is then not fixed, and the test below checks only that a date exists.
    pruefeNutzungsbedingungen(kontext_, startSeite_);
    knopf(offen<NutzungsbedingungenDialog>(), "zustimmung_ok")->click();
    EXPECT_EQ(leseEinstellung(ablage_, einstellung::bedingungen), "2026-11");
    EXPECT_TRUE(leseEinstellung(ablage_, einstellung::bedingungenDatum));
}

TEST_F(ZustimmungTest, OhneStartSeiteBleibtAllesStill)
{
    pruefeNutzungsbedingungen(kontext_, nullptr, &ablage_);
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);

    // Starts as true, so the check passes only if the callback ran before fordereZustimmung()
    // returned and delivered false.
    bool ergebnis = true;
    fordereZustimmung(kontext_, nullptr, [&](bool zugestimmt) { ergebnis = zugestimmt; });
    EXPECT_FALSE(ergebnis);
}

TEST_F(ZustimmungTest, VerschwindetDieStartSeiteZaehltDieAntwortNicht)
{
    starte();
    auto* dialog = offen<NutzungsbedingungenDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog belongs to the window and outlives the start page, so its button can still be
    // pressed. The member is set to null because the window no longer owns that page.
    delete startSeite_;
    startSeite_ = nullptr;
    knopf(dialog, "zustimmung_ok")->click();
    EXPECT_EQ(offen<NutzungsbedingungenDialog>(), nullptr);
    EXPECT_FALSE(bedingungenAkzeptiert());
    EXPECT_EQ(ladeEinstellungen(ablage_), Json::object());
}

} // namespace
} // namespace kwx
