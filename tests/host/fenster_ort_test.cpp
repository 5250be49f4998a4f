/*
 * Opens real Qt windows from a placement stored in a file-based registry and saves them back. The
 * fixture writes and reads the same binary value as the code under test, so each step can be
 * checked from outside. A stored value that is damaged, too small or off the screen must lead to
 * the default place, never to a failed start. The last test covers the registry file by itself.
 */
#include "host/linux/fenster_ort.h"

#include "host/linux/datei_registrierung.h"
#include "host/registrierung.h"
#include "tests/core/test_ordner.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace kwx {
namespace {

class FensterOrtTest : public ::testing::Test
{
  protected:
    test::TestOrdner ordner;
    DateiRegistrierung registrierung{ordner.pfad()};

    void speichere(const FensterPlatzierung& p)
    {
        ASSERT_TRUE(
            registrierung.schreibeBinaer(programmSchluessel, wertFensterposition, kodierePlatzierung(p)));
    }
    // Gives no placement both when the value is missing and when its bytes can't be decoded.
    std::optional<FensterPlatzierung> gespeichert() const
    {
        const auto bytes = registrierung.leseBinaer(programmSchluessel, wertFensterposition);
        return bytes ? dekodierePlatzierung(*bytes) : std::nullopt;
    }
    // Takes edges, not a size: {200, 100, 1100, 700} is a window of 900 x 600. The other fields
    // keep their defaults.
    static FensterPlatzierung normal(FensterRechteck r)
    {
        FensterPlatzierung p;
        p.normalRechteck = r;
        return p;
    }
};

TEST_F(FensterOrtTest, OhneGespeichertenWertBei10x10Mit1280x720)
{
    QMainWindow fenster;
    zeigeHauptfenster(fenster, registrierung);
    EXPECT_TRUE(fenster.isVisible());
    EXPECT_EQ(fenster.pos(), QPoint(10, 10));
    EXPECT_EQ(fenster.size(), QSize(1280, 720));
}

TEST_F(FensterOrtTest, OeffnetAmGespeichertenOrtUndSpeichertIhnWieder)
{
    speichere(normal({200, 100, 1100, 700}));
    {
        QMainWindow fenster;
        zeigeHauptfenster(fenster, registrierung);
        // The stored edges become a size: 1100 - 200 = 900 wide and 700 - 100 = 600 high.
        EXPECT_EQ(fenster.geometry(), QRect(200, 100, 900, 600));
        EXPECT_FALSE(fenster.isMaximized());
        // Moved to a new place, so that the values read back below can't be the ones stored at the
        // start.
        fenster.setGeometry(300, 150, 800, 500);
        speichereFensterPlatzierung(fenster, registrierung);
    }
    const std::optional<FensterPlatzierung> p = gespeichert();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->laenge, 44u);
    EXPECT_EQ(p->anzeigeBefehl, anzeige::normal);
    EXPECT_EQ(p->normalRechteck.links, 300);
    EXPECT_EQ(p->normalRechteck.oben, 150);
    // Back from size to edges: 300 + 800 = 1100 here, and 150 + 500 = 650 for the bottom.
    EXPECT_EQ(p->normalRechteck.rechts, 1100);
    EXPECT_EQ(p->normalRechteck.unten, 650);
}

TEST_F(FensterOrtTest, MaximiertGespeichertOeffnetMaximiert)
{
    FensterPlatzierung p = normal({200, 100, 1100, 700});
    p.anzeigeBefehl = anzeige::maximiert;
    speichere(p);
    QMainWindow fenster;
    zeigeHauptfenster(fenster, registrierung);
    EXPECT_TRUE(fenster.isMaximized());
    // The normal rectangle survives the maximized run.
    speichereFensterPlatzierung(fenster, registrierung);
    ASSERT_TRUE(gespeichert());
    EXPECT_EQ(gespeichert()->anzeigeBefehl, anzeige::maximiert);
    // Had the maximized size been saved instead, the window could not return to its old place
    // after a restart.
    EXPECT_EQ(gespeichert()->normalRechteck.rechts, 1100);
}

TEST_F(FensterOrtTest, MinimiertWirdNieMinimiertGespeichert)
{
    struct Fall
    {
        Qt::WindowStates zustand;
        std::uint32_t gespeichert;
    };
    // A minimized window that was maximized before keeps both state bits, and the second decides
    // what is saved.
    const Fall faelle[] = {{Qt::WindowMinimized, anzeige::normal},
                           {Qt::WindowMinimized | Qt::WindowMaximized, anzeige::maximiert}};
    for (const Fall& f : faelle) {
        QMainWindow fenster;
        fenster.setGeometry(200, 100, 900, 600);
        fenster.setWindowState(f.zustand);
        // The placement as read still says minimized; the change to normal or maximized comes only
        // with saving.
        EXPECT_EQ(platzierungVon(fenster).anzeigeBefehl, anzeige::minimiert);
        speichereFensterPlatzierung(fenster, registrierung);
        ASSERT_TRUE(gespeichert());
        EXPECT_EQ(gespeichert()->anzeigeBefehl, f.gespeichert);
    }
}

TEST_F(FensterOrtTest, UnbrauchbarerWertOeffnetAmStandardort)
{
    const QRect bildschirm = QGuiApplication::primaryScreen()->geometry();
    // Begins 100 pixels beyond the last column of the primary screen, so no part of it lies on
    // that screen.
    const FensterRechteck daneben{bildschirm.right() + 100, 0, bildschirm.right() + 1000, 600};
    FensterPlatzierung falscheLaenge = normal({200, 100, 1100, 700});
    falscheLaenge.laenge = 40;
    // One fault in each: a width of 399 - 200 = 199, just under the minimum of 200; a place beside
    // the screen; and a length field of 40 instead of 44.
    for (const FensterPlatzierung& p : {normal({200, 100, 399, 500}), normal(daneben), falscheLaenge}) {
        speichere(p);
        QMainWindow fenster;
        zeigeHauptfenster(fenster, registrierung);
        EXPECT_EQ(fenster.pos(), QPoint(10, 10));
    }
    // 43 bytes, and a file that is no JSON.
    const PlatzierungsBytes voll = kodierePlatzierung(normal({200, 100, 1100, 700}));
    ASSERT_TRUE(registrierung.schreibeBinaer(programmSchluessel, wertFensterposition,
                                             std::span(voll.data(), voll.size() - 1)));
    {
        QMainWindow fenster;
        zeigeHauptfenster(fenster, registrierung);
        EXPECT_EQ(fenster.pos(), QPoint(10, 10));
    }
    // Neither a file that is no JSON nor one nested 60,000 deep (its copy would exhaust the stack).
    const std::string tief = std::string(60000, '[') + std::string(60000, ']');
    for (const std::string& inhalt : {std::string("{kaputt"), R"({"x":)" + tief + "}"}) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the window reads it. Opening it also cuts off what the previous pass saved.
        std::ofstream(registrierung.datei()) << inhalt;
        QMainWindow fenster;
        zeigeHauptfenster(fenster, registrierung);
        EXPECT_EQ(fenster.pos(), QPoint(10, 10));
        // A damaged file must not block saving for good: the write replaces it, and the value can
        // be read again.
        speichereFensterPlatzierung(fenster, registrierung);
        EXPECT_TRUE(gespeichert());
    }
}

TEST_F(FensterOrtTest, RegistrierungsdateiBehaeltAndereWerte)
{
    const std::uint8_t eins[] = {1, 2, 0xAB};
    const std::uint8_t zwei[] = {0xFF};
    // The second write must keep what the first put under another key, so the file has to be read
    // and merged rather than written anew.
    ASSERT_TRUE(registrierung.schreibeBinaer("A", "x", eins));
    ASSERT_TRUE(registrierung.schreibeBinaer("B", "y", zwei));
    EXPECT_EQ(registrierung.leseBinaer("A", "x"), (std::vector<std::uint8_t>{1, 2, 0xAB}));
    EXPECT_EQ(registrierung.leseBinaer("B", "y"), (std::vector<std::uint8_t>{0xFF}));
    // Names belong to their key: "y" exists under B, but not under A.
    EXPECT_FALSE(registrierung.leseBinaer("A", "y"));
    // A value of another type, or with broken hex digits, reads as none.
    std::ofstream(registrierung.datei()) << R"({"A": {"x": {"typ": "REG_DWORD", "daten": 1},)"
                                         << R"( "y": {"typ": "REG_BINARY", "daten": "0g"}}})";
    EXPECT_FALSE(registrierung.leseBinaer("A", "x"));
    EXPECT_FALSE(registrierung.leseBinaer("A", "y"));
}

} // namespace
} // namespace kwx
