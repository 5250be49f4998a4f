/*
 * Checks the Excel export card in two halves: the export action, run against a recording
 * environment, and the widgets of the card. The recorder keeps save requests, bytes and messages,
 * so a test can tell a saved file from a reported failure. The card is built but its button isn't
 * pressed.
 */
#include "workbooks/qt/excel_karte.h"

#include "../speicher_aufzeichnung.h"
#include "../workbooks/export_plaene.h"
#include "../workbooks/paket_lesen.h"
#include "workbooks/excel_export.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace kwx {
namespace {

TEST(ExcelKarte, SpeichertDieMappeUnterIhremNamen)
{
    const auto plan = test::planAus(test::musterDokument());
    test::SpeicherAufzeichnung a;
    speichereExcelExport(a.umgebung(), *plan);
    ASSERT_EQ(a.anfragen.size(), 1u);
    EXPECT_EQ(a.anfragen[0].dateiName, excelDateiName(*plan));
    EXPECT_EQ(a.anfragen[0].titel, "Excel-Datei speichern");
    EXPECT_EQ(a.meldungen, std::vector<std::string>{"Excel-Datei gespeichert."});
    // The saved bytes are unpacked again, so this checks the finished package and not an
    // intermediate text.
    const auto teile = test::lesePaket(a.bytes[0]);
    const auto uebersicht = test::paketTeil(teile, "xl/worksheets/sheet1.xml");
    // The overview carries the shell's tax disclaimer.
    EXPECT_NE(uebersicht.find("Hinweis zu steuerlichen Angaben: KWX Zentavo bietet keine Steuer"),
              std::string::npos);
}

TEST(ExcelKarte, FehlerBeimErstellenWirdGemeldetStattGespeichert)
{
    Json kaputt = test::musterDokument();
    // Without its year count the plan can't be exported. The error must end in a message, and no
    // save dialog may open for a file that doesn't exist.
    kaputt.erase("years");
    test::SpeicherAufzeichnung a;
    speichereExcelExport(a.umgebung(), *test::planAus(kaputt));
    EXPECT_TRUE(a.anfragen.empty());
    EXPECT_EQ(a.meldungen, std::vector<std::string>{"Die Excel-Datei konnte nicht erstellt werden."});
}

TEST(ExcelKarte, KarteMitKnopfUndNotiz)
{
    // An empty context is enough because nothing here triggers the export.
    std::unique_ptr<QWidget> karte(baueExcelKarte(Kontext{}, test::planAus(test::musterDokument())));
    auto* knopf = karte->findChild<QPushButton*>(QStringLiteral("excel_export"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_EQ(knopf->text().toStdString(), "Excel-Datei erstellen");
    EXPECT_FALSE(knopf->icon().isNull());
    std::vector<std::string> texte;
    // The labels are searched by text, so their order and nesting in the card may change freely.
    for (auto* l : karte->findChildren<QLabel*>())
        texte.push_back(l->text().toStdString());
    EXPECT_NE(std::find(texte.begin(), texte.end(), "Excel"), texte.end());
    EXPECT_NE(
        std::find(texte.begin(), texte.end(),
                  "GuV und Liquiditätsplan je Jahr und je Monat, Darlehen, Steuern und Kennzahlen als Zahlen "
                  "zum Weiterrechnen (.xlsx)."),
        texte.end());
}

} // namespace
} // namespace kwx
