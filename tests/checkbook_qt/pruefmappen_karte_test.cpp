// The export page's check card and its save action.

#include "checkbook/pruefmappe_speichern.h"
#include "checkbook/qt/pruefmappen_karte.h"
#include "tests/checkbook/pruef_plaene.h"
#include "tests/speicher_aufzeichnung.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kwx::pruef {
namespace {

// The suggested file name joins the plan's name, its id and a fixed ending. The recorder takes the
// place of the save dialog; a request and its bytes share an index.
TEST(PruefmappeSpeichern, BietetDieMappeZumSpeichernAn)
{
    const PlanPtr plan = test::planAus(test::ladePlanDokument("assets/musterdaten.json"), "Altplan");
    test::SpeicherAufzeichnung a;
    speicherePruefmappe(a.umgebung(), *plan);
    ASSERT_EQ(a.anfragen.size(), 1u);
    EXPECT_EQ(a.anfragen[0].dateiName, "Café Lindenblüte - Altplan - Pruefmappe.xlsx");
    EXPECT_EQ(a.anfragen[0].titel, "Prüfmappe speichern");
    EXPECT_EQ(a.bytes[0].substr(0, 2), "PK");
    EXPECT_EQ(a.meldungen, std::vector<std::string>{"Prüfmappe gespeichert."});
}

// A build that fails must leave no save request behind, and the error must reach the user as a
// message instead of leaving speicherePruefmappe as an exception.
TEST(PruefmappeSpeichern, FehlerBeimBauenEndetMitMeldung)
{
    Json d = test::ladePlanDokument("assets/musterdaten.json");
    d["years"] = 99; // the engine refuses the period
    test::SpeicherAufzeichnung a;
    speicherePruefmappe(a.umgebung(), *test::planAus(d));
    EXPECT_TRUE(a.anfragen.empty());
    EXPECT_EQ(a.meldungen, std::vector<std::string>{"Die Prüfmappe konnte nicht erstellt werden."});
}

// Finds the card's parts by object name, so renaming one breaks the test even when its text stays.
// Widgets need an existing QApplication.
TEST(PruefmappenKarte, DeutscheTexteUndKnopf)
{
    QWidget fenster;
    Kontext k;
    k.fenster = &fenster;
    QWidget* karte =
        pruefmappenKarte(k, test::planAus(test::ladePlanDokument("assets/musterdaten.json")), &fenster);
    auto* knopf = karte->findChild<QPushButton*>(QStringLiteral("pruefmappe_export"));
    // Asserted, since the next lines dereference the pointer.
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text(), QStringLiteral("Prüfmappe (Excel)"));
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_EQ(karte->findChild<QLabel*>(QStringLiteral("pruefmappe_titel"))->text(),
              QStringLiteral("Prüfung"));
    EXPECT_TRUE(karte->findChild<QLabel*>(QStringLiteral("pruefmappe_hinweis"))
                    ->text()
                    .startsWith(QStringLiteral("Rechnet den Plan mit sichtbaren Excel-Formeln nach")));
    // Runs only when KWX_BILDER names a folder. The card is never shown, so it gets a size first;
    // grab then renders it off screen.
    if (const char* ziel = std::getenv("KWX_BILDER")) {
        karte->resize(520, karte->sizeHint().height());
        karte->grab().save(QString::fromUtf8(ziel) + QStringLiteral("/pruefmappen_karte.png"));
    }
}

} // namespace
} // namespace kwx::pruef
