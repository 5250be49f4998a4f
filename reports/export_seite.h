#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "reports/bericht.h"
#include "shell/seiten_zustand.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace kwx {

class SeitenInhalt;

// The report switches of the export page; never stored, every new page starts with these.
struct ExportSeiteZustand
{
    bool deckblatt = true;
    bool grafiken = true;
    bool guv = true;
    bool liquiditaet = true;
    bool darlehen = true;
    bool kennzahlen = true;
    bool szenarien = false;
    bool eingabenImDetail = false;
    bool monate = false;
    bool kapitalbedarf = true;
    bool persoenlicheKosten = false;
    bool tragfaehigkeit = false;
    bool erlaeuterungen = true;
    bool deckblattKompakt = true;
};

// Whether "PDF erstellen" is enabled: any section switch on (also of hidden or disabled rows), else
// the explanations switch with an explanation text present.
bool istBerichtAbschnittGewaehlt(const ExportSeiteZustand& zustand, const Plan& plan);
// The full report of the switches; viability and personal costs only where the plan has them.
BerichtOptionen berichtOptionenAusAuswahl(const ExportSeiteZustand& zustand, const Plan& plan);
// The compact report for the expert body of the start-up grant: three years.
BerichtOptionen optionenFachkundigeStelle(bool deckblattKompakt, bool erlaeuterungen);
// Whether any month of the plan pays out a loan.
bool hatDarlehen(const Plan& plan);

// Writes the cents switch into the plan: on removes `excelOhneCent`, off sets it to true.
void schalteBetraegeMitCent(const Kontext& kontext, const Plan& plan, bool mitCent);

// The workbook cards below the PDF block. Their subsystems sit above this folder; the composition
// root registers each. Until then the card says "Noch nicht verfügbar".
enum class ExportKarte { excel, ausfuellhilfe, pruefmappe };
using ExportKartenBauer = std::function<QWidget*(const Kontext& kontext, const PlanPtr& plan)>;
void setzeExportKarte(ExportKarte karte, ExportKartenBauer bauer);
QWidget* baueExportKarte(ExportKarte karte, const Kontext& kontext, const PlanPtr& plan);

// The heading row of the page and of its cards: dark blue semi-bold text and a help button with the
// same title. The note: grey 12 px text.
QWidget* exportUeberschrift(const Kontext& kontext, const std::string& text,
                            const std::string& hilfeSchluessel);
QLabel* exportHinweis(const std::string& text);

// The page `export`: the PDF report with its switches and the workbook cards (the check card only
// in check mode). Works on the plan it is given (the what-if variant while one is active).
class ExportSeite : public QWidget
{
  public:
    ExportSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
    ExportSeiteZustand& zustand() { return zustand_->teil<ExportSeiteZustand>(); }

    void pdfErstellenAktion();
    void fachkundigeStelleAktion();

  private:
    void baueExportSeite();

    Kontext kontext_;
    PlanPtr plan_;
    SeitenZustandPtr zustand_;
    SeitenInhalt* inhalt_ = nullptr;
};

} // namespace kwx
