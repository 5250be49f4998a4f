// Starts the real program under a virtual X server with a temporary home folder.
#include "core/einstellungen.h"
#include "core/plan_vorlage.h"
#include "tests/core/test_ordner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Programm, ZeigtSeinFensterUndEndetSauberWennEsSichSchliesst)
{
    const QString programm = QStringLiteral(KWX_BUILD "/kwx_zentavo");
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run fehlt";
    if (!QFile::exists(programm)) GTEST_SKIP() << "kwx_zentavo nicht gebaut";

    test::TestOrdner heim;
    DateiAblage ablage(heim.pfad() / ".local" / "share" / "Orvanta" / "KWX Zentavo");
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::bedingungen, "2026-11"));
    ASSERT_TRUE(setzeEinstellung(ablage, einstellung::pruefmodus, "1"));
    ASSERT_TRUE(ablage.speicherePlanDatei("p1", ladeAssetJson("assets/musterdaten.json")));

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("HOME"), QString::fromStdString(utf8AusPfad(heim.pfad())));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "QT_QPA_PLATFORM"})
        umgebung.remove(QString::fromLatin1(name));
    umgebung.insert(QStringLiteral("KWX_NACH_ERSTEM_BILD_SCHLIESSEN"), QStringLiteral("1"));
    // libxkbcommon's keymap reading trips strict string checks inside the X11 platform plugin.
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:abort_on_error=1"));
    umgebung.insert(QStringLiteral("LSAN_OPTIONS"),
                    QStringLiteral("suppressions=" KWX_QUELLEN "/tests/lsan.supp:print_suppressions=0"));
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    prozess.start(xvfb, {QStringLiteral("-a"), programm});
    ASSERT_TRUE(prozess.waitForFinished(60000)) << "das Programm endet nicht";
    const QString fehler = QString::fromUtf8(prozess.readAllStandardError());
    EXPECT_EQ(prozess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(prozess.exitCode(), 0) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("KWX Zentavo: erstes Bild nach "))) << fehler.toStdString();

    // The run logged its plan load, and its normal end left no state mark behind.
    const std::string log = leseEinstellung(ablage, einstellung::diagnoseLog).value_or("");
    EXPECT_NE(log.find("ms · 1 Pläne, "), std::string::npos) << log;
    EXPECT_FALSE(leseEinstellung(ablage, einstellung::diagnoseLaeuft).has_value());
}

} // namespace
} // namespace kwx
