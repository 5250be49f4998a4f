// Starts the real program under a virtual X server with a temporary home folder.
#include "core/einstellungen.h"
#include "core/plan_vorlage.h"
#include "host/fenster_platzierung.h"
#include "host/linux/datei_registrierung.h"
#include "host/registrierung.h"
#include "tests/core/test_ordner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// One run of the program under xvfb-run with the home folder `heim`; it closes itself after its first
// frame. Returns false when it could not be started; `fehler` receives its standard error.
struct ProgrammLauf
{
    bool gestartet = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString fehler;
};

ProgrammLauf starteProgramm(const std::filesystem::path& heim)
{
    ProgrammLauf lauf;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("HOME"), QString::fromStdString(utf8AusPfad(heim)));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "QT_QPA_PLATFORM"})
        umgebung.remove(QString::fromLatin1(name));
    umgebung.insert(QStringLiteral("KWX_NACH_ERSTEM_BILD_SCHLIESSEN"), QStringLiteral("1"));
    // libxkbcommon's keymap reading trips strict string checks inside the X11 platform plugin.
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:abort_on_error=1"));
    umgebung.insert(QStringLiteral("LSAN_OPTIONS"),
                    QStringLiteral("suppressions=" KWX_QUELLEN "/tests/lsan.supp:print_suppressions=0"));
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    prozess.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
                  {QStringLiteral("-a"), QStringLiteral(KWX_BUILD "/kwx_zentavo")});
    lauf.gestartet = prozess.waitForFinished(60000);
    lauf.status = prozess.exitStatus();
    lauf.exitCode = prozess.exitCode();
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

bool kannStarten()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
           QFile::exists(QStringLiteral(KWX_BUILD "/kwx_zentavo"));
}

std::filesystem::path datenOrdner(const test::TestOrdner& heim)
{
    return heim.pfad() / ".local" / "share" / "Orvanta" / "KWX Zentavo";
}

TEST(Programm, ZeigtSeinFensterUndEndetSauberWennEsSichSchliesst)
{
    if (!kannStarten()) GTEST_SKIP() << "xvfb-run oder kwx_zentavo fehlt";

    test::TestOrdner heim;
    DateiAblage ablage(datenOrdner(heim));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungen, "2026-11"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    ASSERT_TRUE(ablage.speicherePlanDatei("p1", ladeAssetJson("assets/musterdaten.json")));

    const ProgrammLauf lauf = starteProgramm(heim.pfad());
    ASSERT_TRUE(lauf.gestartet) << "das Programm endet nicht";
    EXPECT_EQ(lauf.status, QProcess::NormalExit);
    EXPECT_EQ(lauf.exitCode, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("KWX Zentavo: erstes Bild nach ")))
        << lauf.fehler.toStdString();

    // The run logged its plan load, and its normal end left no state mark behind (read afresh: a
    // storage keeps the settings it read).
    DateiAblage nachher(datenOrdner(heim));
    const std::string log = leseEinstellung(nachher, einstellung::diagnoseLog).value_or("");
    EXPECT_NE(log.find("ms · 1 Pläne, "), std::string::npos) << log;
    EXPECT_FALSE(leseEinstellung(nachher, einstellung::diagnoseLaeuft).has_value());
}

TEST(Programm, OeffnetNachDemNeustartAmGespeichertenOrt)
{
    if (!kannStarten()) GTEST_SKIP() << "xvfb-run oder kwx_zentavo fehlt";

    test::TestOrdner heim;
    DateiAblage ablage(datenOrdner(heim));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungen, "2026-11"));
    DateiRegistrierung registrierung(datenOrdner(heim));
    const auto gespeichert = [&]() -> std::optional<FensterPlatzierung> {
        const auto bytes = registrierung.leseBinaer(programmSchluessel, wertFensterposition);
        return bytes ? dekodierePlatzierung(*bytes) : std::nullopt;
    };

    // The first start opens at (10, 10) with 1280 x 720 and stores that when it closes.
    ProgrammLauf lauf = starteProgramm(heim.pfad());
    ASSERT_TRUE(lauf.gestartet);
    ASSERT_EQ(lauf.exitCode, 0) << lauf.fehler.toStdString();
    std::optional<FensterPlatzierung> p = gespeichert();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->anzeigeBefehl, anzeige::normal);
    EXPECT_EQ(p->normalRechteck.links, 10);
    EXPECT_EQ(p->normalRechteck.oben, 10);
    EXPECT_EQ(p->normalRechteck.rechts - p->normalRechteck.links, 1280);
    EXPECT_EQ(p->normalRechteck.unten - p->normalRechteck.oben, 720);

    // Moved and resized before it closed: the next start opens there and keeps it.
    p->normalRechteck = {140, 90, 1040, 690};
    ASSERT_TRUE(
        registrierung.schreibeBinaer(programmSchluessel, wertFensterposition, kodierePlatzierung(*p)));
    lauf = starteProgramm(heim.pfad());
    ASSERT_TRUE(lauf.gestartet);
    ASSERT_EQ(lauf.exitCode, 0) << lauf.fehler.toStdString();
    p = gespeichert();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->anzeigeBefehl, anzeige::normal);
    EXPECT_EQ(p->normalRechteck.links, 140);
    EXPECT_EQ(p->normalRechteck.oben, 90);
    EXPECT_EQ(p->normalRechteck.rechts, 1040);
    EXPECT_EQ(p->normalRechteck.unten, 690);
}

} // namespace
} // namespace kwx
