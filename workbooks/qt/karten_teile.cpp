/*
 * Supplies the heading row and note for workbook cards, and the save path that builds a workbook
 * completely before offering it, so a failed build never reaches the save step.
 */
#include "workbooks/qt/karten_teile.h"

#include "core/diagnose.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QHBoxLayout>
#include <QLabel>

#include <exception>

namespace kwx {

QWidget* kartenUeberschrift(const Kontext& kontext, const std::string& titel, const char* hilfeSchluessel)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the title all spare width, which keeps the help button at the row's end.
    reihe->addWidget(themaLabel(titel, 16, QFont::DemiBold, farbe::dunkelblau), 1);
    reihe->addWidget(new HilfeKnopf(kontext, titel, {hilfeSchluessel}));
    return zeile;
}

QLabel* kartenNotiz(const std::string& text)
{
    QLabel* label = themaLabel(text, 12, QFont::Normal, farbe::grau);
    label->setWordWrap(true);
    return label;
}

void bieteExcelDatei(const TeilenUmgebung& umgebung, const std::string& bytes, const std::string& dateiName)
{
    teileOderSpeichere(umgebung, bytes, dateiName, uebersetze("Excel-Datei gespeichert."),
                       uebersetze("Excel-Datei speichern"));
}

void speichereExcelDatei(const TeilenUmgebung& umgebung, const std::function<std::string()>& baue,
                         const std::string& dateiName, const char* protokollText)
{
    std::string bytes;
    try {
        // Only the build is guarded: an exception thrown while offering the file goes on to the
        // caller, as does one not derived from std::exception.
        bytes = baue();
    } catch (const std::exception& e) {
        protokolliere(protokollText, e.what());
        // The message callback may be unset; the failure is then only logged.
        if (umgebung.zeigeMeldung)
            umgebung.zeigeMeldung(uebersetze("Die Excel-Datei konnte nicht erstellt werden."));
        return;
    }
    bieteExcelDatei(umgebung, bytes, dateiName);
}

} // namespace kwx
