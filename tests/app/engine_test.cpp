// The real application behind the engine interface, driven by the host's window as on Windows.
#include "app/engine_schnittstelle.h"
#include "core/einstellungen.h"
#include "host/engine_ansicht.h"
#include "host/fenster_platzierung.h"
#include "host/linux/app_fenster.h"
#include "host/linux/datei_registrierung.h"
#include "host/registrierung.h"
#include "shell/anwendung.h"
#include "shell/start/zustimmung.h"
#include "tests/core/test_ordner.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The application-data folder of an engine run lies in a temporary folder; the names of the
// application the engine sets are put back afterwards.
class EngineTest : public ::testing::Test
{
  protected:
    test::TestOrdner heim;
    QByteArray frueher = qgetenv("XDG_DATA_HOME");
    QString organisation = QCoreApplication::organizationName();
    QString name = QCoreApplication::applicationName();

    void SetUp() override { qputenv("XDG_DATA_HOME", QByteArray::fromStdString(utf8AusPfad(heim.pfad()))); }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", frueher);
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(name);
    }
    std::filesystem::path datenOrdner() const { return heim.pfad() / "Orvanta" / "KWX Zentavo"; }
    static EngineProjekt projekt() { return linuxEngineProjekt(pfadAusUtf8(KWX_BUILD), {"a", "b c"}); }
    static void raeume()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(EngineTest, HostFensterZeigtSichErstNachDemErstenBildUndSpeichertBeimSchliessen)
{
    DateiAblage ablage(datenOrdner());
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungen, "2026-11"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    // The engine writes the settings through a storage of its own: read them afresh, as it would.
    const auto laeuft = [this] {
        DateiAblage frisch(datenOrdner());
        return leseEinstellung(frisch, einstellung::diagnoseLaeuft).has_value();
    };
    {
        LinuxAppFenster fenster(*kwxEngineSchnittstelle(), projekt());
        ASSERT_TRUE(fenster.erzeuge());
        EXPECT_FALSE(fenster.isVisible());
        // The view is the program's main window with its root.
        auto* ansicht = dynamic_cast<QMainWindow*>(fenster.centralWidget());
        ASSERT_NE(ansicht, nullptr);
        EXPECT_NE(dynamic_cast<Anwendung*>(ansicht->centralWidget()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.isVisible(); }, 5000));
        // The view filled the client area before the window showed.
        EXPECT_EQ(fenster.centralWidget()->size(), fenster.size());
        EXPECT_EQ(fenster.pos(), QPoint(10, 10));
        EXPECT_EQ(fenster.windowTitle(), "KWX Zentavo");
        // Runs in the check mode with the plans loaded, in the data folder the engine named.
        ASSERT_TRUE(QTest::qWaitFor(laeuft, 5000));

        fenster.setGeometry(150, 60, 900, 600);
        fenster.close();
        EXPECT_EQ(fenster.ansichtsSteuerung(), nullptr);
        EXPECT_EQ(fenster.centralWidget(), nullptr);
        raeume();
    }
    // The engine shut down as the window closed: the check mode's state mark is gone.
    EXPECT_FALSE(laeuft());
    const auto bytes = DateiRegistrierung(datenOrdner()).leseBinaer(programmSchluessel, wertFensterposition);
    ASSERT_TRUE(bytes);
    const std::optional<FensterPlatzierung> p = dekodierePlatzierung(*bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->normalRechteck.links, 150);
    EXPECT_EQ(p->normalRechteck.unten, 660);
}

// Declining the terms ends the program: the host's window closes, as its message loop is not Qt's.
TEST_F(EngineTest, BeendenSchliesstDasHostFenster)
{
    LinuxAppFenster fenster(*kwxEngineSchnittstelle(), projekt());
    ASSERT_TRUE(fenster.erzeuge());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.isVisible(); }, 5000));
    EXPECT_TRUE(beendenFunktion()());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fenster.isVisible(); }, 5000));
    EXPECT_EQ(fenster.ansichtsSteuerung(), nullptr);
    // Without the engine the shell's own end applies again.
    auto* const* ende = beendenFunktion().target<bool (*)()>();
    ASSERT_NE(ende, nullptr);
    EXPECT_EQ(*ende, &beendeApp);
    raeume();
}

TEST_F(EngineTest, NachrichtenSchriftenUndPlugins)
{
    const KwxEngineSchnittstelle& s = *kwxEngineSchnittstelle();
    EngineAnsicht ansicht(s);
    ASSERT_TRUE(ansicht.erzeuge(projekt(), 640, 480));
    KwxEngine* engine = s.engineVon(ansicht.steuerung());
    EXPECT_EQ(static_cast<QWidget*>(ansicht.fenster())->size(), QSize(640, 480));

    // Qt answers its own windows' messages; the host's stay the host's.
    KwxLResult ergebnis = 0;
    EXPECT_FALSE(ansicht.verarbeite(nullptr, 0x8007, 0, 0, ergebnis));

    // A font change reloads the font database and keeps the program's own fonts.
    QSignalSpy neuGeladen(qApp, &QGuiApplication::fontDatabaseChanged);
    EXPECT_FALSE(ansicht.verarbeite(nullptr, kwxNachrichtSchriftenGeaendert, 0, 0, ergebnis));
    EXPECT_EQ(neuGeladen.count(), 2);
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));

    EXPECT_NE(s.pluginRegistrar(engine, kwxDruckPlugin), nullptr);
    EXPECT_NE(s.pluginRegistrar(engine, kwxUrlPlugin), nullptr);
    EXPECT_EQ(s.pluginRegistrar(engine, "Unbekannt"), nullptr);

    // The first frame is reported once, after the view is laid out, never inside the request.
    int bilder = 0;
    ansicht.zeigeNachDemNaechstenBild([](void* zaehler) { ++*static_cast<int*>(zaehler); }, &bilder);
    EXPECT_EQ(bilder, 0);
    raeume();
    EXPECT_EQ(bilder, 1);
    s.erzwingeNeuzeichnen(ansicht.steuerung());
    raeume();
    EXPECT_EQ(bilder, 1);

    ansicht.loese();
    EXPECT_EQ(ansicht.steuerung(), nullptr);
    EXPECT_EQ(s.erzeugeEngine(nullptr), nullptr);
}

} // namespace
} // namespace kwx
