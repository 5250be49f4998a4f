#pragma once

#include "calc/kredite.h"
#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/flaeche.h"

#include <optional>
#include <string>

class QDialog;
class QWidget;

// The loans of the financing page: instalment loans (`ratendarlehen`) and annuity loans
// (`annuitaetendarlehen`) in the fixed slots of their lists, the loan sheet and its live course.
namespace kwx {

// "2 Jahre und 6 Monate", "5 Monate", "1 Jahr", "3 Jahre" (translated).
std::string laufzeitText(int monate);

// The summary line of a loan row: "Keine Tilgung vorgesehen", or the rate with its rhythm and the
// month of the last rate.
std::string darlehensKurzinfo(const DarlehensVerlauf& verlauf);

// The rate basis of an annuity loan, in the order of the sheet's drop-down.
enum class RatenVorgabe { tilgung, rate, laufzeit };

// What the loan sheet keeps while it is open.
struct DarlehenBlattWerte
{
    std::string art;
    int platz = 0;
    bool warBelegt = false;
    int auszahlung = 0;      // month index from January of the first plan year
    int tilgungsbeginn = 0;  // `beginn` of an annuity loan
    int monateJeZahlung = 1; // 1, 3 or 12
    RatenVorgabe vorgabe = RatenVorgabe::tilgung;
    std::string betrag, zins, laufzeit, tilgungssatz, rate;
};

// The sheet's start values of a slot. The rhythm of a loan that has an amount or a payout date is
// the one the calculation uses (a missing `monatlich` is quarterly); an empty slot without it starts
// monthly.
DarlehenBlattWerte darlehenStartWerte(const Plan& plan, const std::string& art, int platz);

// The sheet's values as the stored loan object, keys in the written order.
Json sammleDarlehenWerte(const Plan& plan, const DarlehenBlattWerte& werte);

// The entry a removed loan leaves in its slot.
Json leererDarlehensPlatz(const std::string& art);

// Puts the result into the slot (the removal marker empties it); the list keeps its length.
void wendeDarlehenAn(Json& dokument, const std::string& art, int platz, const Json& ergebnis);

// The course of the loan as it would be with `objekt` in its slot: a copy of the document, read
// into a new model, through the loan calculation. None when it has no course or anything fails.
std::optional<DarlehensVerlauf> berechneDarlehensVerlauf(const Plan& plan, const std::string& art, int platz,
                                                         const Json& objekt);

// The card "Darlehen im Überblick" of one course (key "darlehen_info").
class DarlehensUeberblick : public Flaeche
{
  public:
    DarlehensUeberblick(const Kontext& kontext, const DarlehensVerlauf& verlauf, int auszahlungsMonat,
                        bool istAnnuitaet, QWidget* eltern = nullptr);
};

// The section of one kind with its rows in slot order and the add tile.
QWidget* darlehenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                           const std::string& art, const std::string& titel);

// Opens the loan sheet of a slot; writes when applied while `seite` exists.
QDialog* bearbeiteDarlehen(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                           const std::string& art, int platz);

} // namespace kwx
