/*
 * Shows messages in a real window and checks their place, lifetime, button and text. A message is
 * a child widget of the context's window, found again through aktuelleMeldung, and its own timer
 * removes it. Closing is checked both ways: by the timer and by a click on the action.
 */
#include "core/qt/meldung.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kwx {
namespace {

using namespace std::chrono_literals;

struct Fenster
{
    QWidget fenster;
    Kontext kontext;
    Fenster()
    {
        fenster.resize(1000, 700);
        fenster.show();
        kontext.fenster = &fenster;
    }
    // Reads the full time set on the message's timer, not what is left of it, so a slow test run
    // doesn't change the result. Gives -1 if no message is up.
    int laufzeit() const
    {
        QWidget* m = aktuelleMeldung(const_cast<QWidget*>(&fenster));
        return m ? m->findChild<QTimer*>()->interval() : -1;
    }
};

TEST(Meldung, ErscheintUntenImFensterUndBleibtJeNachArtUnterschiedlichLange)
{
    Fenster f;
    zeigeMeldung(f.kontext, "Gespeichert.");
    QWidget* m = aktuelleMeldung(&f.fenster);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->objectName(), QStringLiteral("meldung"));
    EXPECT_EQ(m->findChild<QLabel*>(QStringLiteral("meldung_text"))->text(), QStringLiteral("Gespeichert."));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in a window 700
    // high with a margin of 16 it is 683.
    EXPECT_EQ(m->geometry().bottom(), f.fenster.height() - 16 - 1);
    EXPECT_EQ(m->x(), f.fenster.width() - m->x() - m->width()); // centred
    EXPECT_EQ(f.laufzeit(), 4000);

    // The key becomes the widget's object name, and this message stays for 3000 ms instead of
    // 4000.
    zeigeMeldung(f.kontext, "Letzte Änderung rückgängig gemacht",
                 {.aktion = MeldungsAktion{"Wiederherstellen", [] {}}, .schluessel = "verlauf_meldung"});
    EXPECT_EQ(f.laufzeit(), 3000);
    EXPECT_EQ(aktuelleMeldung(&f.fenster)->objectName(), QStringLiteral("verlauf_meldung"));

    zeigeMeldung(f.kontext, "Das Programm wurde beim letzten Mal unerwartet beendet.",
                 {.aktion = MeldungsAktion{"Diagnose", [] {}}, .dauer = absturzMeldungsDauer});
    EXPECT_EQ(f.laufzeit(), 12000);
    // One message at a time: each new one takes the place of the last.
    EXPECT_EQ(f.fenster.findChildren<QLabel*>(QStringLiteral("meldung_text")).size(), 1);
}

TEST(Meldung, VerschwindetVonSelbst)
{
    Fenster f;
    zeigeMeldung(f.kontext, "Kurz", {.dauer = 30ms});
    ASSERT_NE(aktuelleMeldung(&f.fenster), nullptr);
    // qWaitFor keeps the event loop running, without which the 30 ms timer could not fire; the
    // 2000 ms are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return aktuelleMeldung(&f.fenster) == nullptr; }, 2000));
}

TEST(Meldung, AktionSchliesstDieMeldungUndLaeuft)
{
    Fenster f;
    int gelaufen = 0;
    zeigeMeldung(f.kontext, "Änderung wiederhergestellt",
                 {.aktion = MeldungsAktion{"Rückgängig", [&] { ++gelaufen; }}});
    QTest::mouseClick(aktuelleMeldung(&f.fenster)->findChild<QPushButton*>(QStringLiteral("meldung_aktion")),
                      Qt::LeftButton);
    EXPECT_EQ(gelaufen, 1);
    // The click itself closes the message, long before its timer would.
    EXPECT_EQ(aktuelleMeldung(&f.fenster), nullptr);
}

TEST(Meldung, NamenMitAuszeichnungBleibenText)
{
    Fenster f;
    const char* text = "„Firma <b>FETT</b> <a href=\"https://example.org\">Link</a>“ wurde geladen.";
    zeigeMeldung(f.kontext, text);
    auto* label = aktuelleMeldung(&f.fenster)->findChild<QLabel*>(QStringLiteral("meldung_text"));
    // Left to detect the format itself, a QLabel would render these tags, so a plan's name could
    // bring bold text or a link into the message.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QString::fromUtf8(text));
}

TEST(Meldung, OhneFensterGeschiehtNichts)
{
    // With no window there is nothing to put the message on; the test passes if the call returns.
    zeigeMeldung(Kontext{}, "Niemand sieht das");
    SUCCEED();
}

} // namespace
} // namespace kwx
