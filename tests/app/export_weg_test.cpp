#include "app_test_hilfen.h"

#include "shell/hilfe/dokument_ansicht.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/start_seite.h"

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QToolButton>

namespace kwx {
namespace {

using ExportWegTest = test::AppTest;

template <class T> T* sichtbar(QWidget* wurzel, const QString& schluessel)
{
    for (T* w : wurzel->findChildren<T*>(schluessel))
        if (w->isVisible()) return w;
    return nullptr;
}

// From the sample plan's overview to a saved PDF in three clicks: the export page, "PDF erstellen",
// saving in the preview.
TEST_F(ExportWegTest, VomUeberblickZumGespeichertenPdfInDreiKlicks)
{
    bedingungenAkzeptiert() = true;
    starte();
    PlanAnsicht* ansicht = oeffneMusterplan();
    ASSERT_NE(ansicht, nullptr);
    ASSERT_EQ(ansicht->aktuelleSeite(), PlanSeite::ueberblick);

    // The side navigation in a wide window, the bottom bar in a narrow one.
    QWidget* zumExport = sichtbar<QWidget>(ansicht, QStringLiteral("nav_export"));
    if (!zumExport) zumExport = sichtbar<QWidget>(ansicht, QStringLiteral("ziel_export"));
    ASSERT_NE(zumExport, nullptr);
    QTest::mouseClick(zumExport, Qt::LeftButton); // 1
    raeume();
    ASSERT_EQ(ansicht->aktuelleSeite(), PlanSeite::export_);
    auto* erstellen = sichtbar<QPushButton>(ansicht, QStringLiteral("pdf_erstellen"));
    ASSERT_NE(erstellen, nullptr);
    erstellen->click(); // 2
    raeume();
    auto* vorschau = dynamic_cast<DokumentAnsicht*>(wurzel().obersteSeite());
    ASSERT_NE(vorschau, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vorschau->zustand() != DokumentAnsicht::Zustand::laedt; }, 60000));
    ASSERT_EQ(vorschau->zustand(), DokumentAnsicht::Zustand::fertig);

    // The platform's save dialog, answered with a path in the test folder.
    const QString ziel = QString::fromStdString(utf8AusPfad(daten.pfad())) + QStringLiteral("/bericht.pdf");
    std::string vorgeschlagen;
    TeilenUmgebung umgebung;
    umgebung.speicherDialog = [&](const SpeicherDialogAnfrage& a) {
        vorgeschlagen = a.dateiName;
        QFile f(ziel);
        if (!f.open(QIODevice::WriteOnly)) return SpeicherDialogErgebnis::fehlgeschlagen;
        f.write(a.bytes->data(), static_cast<qint64>(a.bytes->size()));
        return SpeicherDialogErgebnis::gespeichert;
    };
    vorschau->setzeTeilenUmgebung(umgebung);
    auto* speichern = sichtbar<QToolButton>(vorschau, QStringLiteral("doku_speichern"));
    ASSERT_NE(speichern, nullptr);
    speichern->click(); // 3
    // The program runs in English here (the system's language).
    EXPECT_EQ(vorgeschlagen, "Financial_plan_Caf_Lindenblüte_Sample.pdf");
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorschau->bytes());
    EXPECT_TRUE(vorschau->bytes().startsWith("%PDF"));
}

} // namespace
} // namespace kwx
