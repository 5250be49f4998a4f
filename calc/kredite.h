#pragma once

#include "calc/plan_ergebnis.h"
#include "core/datum.h"
#include "core/plan_modell.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kwx {

// Loan flows of all loans, keyed by absolute month (year * 12 + month - 1). Missing months are 0;
// entries may lie before the start month and after the plan end.
struct KreditReihen
{
    std::map<int, double> auszahlungen;
    std::map<int, double> zinsen;
    std::map<int, double> tilgungen;
};

// Schedule summary of one loan, as the financing page shows it.
struct DarlehensVerlauf
{
    std::string art;                         // "ratendarlehen" or "annuitaetendarlehen"
    int index = 0;                           // position in its list in the document
    int zahlungenProJahr = 4;                // 1, 4 or 12
    double rate = 0;                         // repayment per payment (instalment) or rate (annuity)
    double ersteRateMitZinsen = 0;           // repayment + interest of the first repayment month
    std::optional<int> ersterTilgungsmonat;  // absolute month
    std::optional<int> letzterTilgungsmonat; // absolute month; none when never repaid
    int anzahlRaten = 0;                     // months with a repayment > 0
    double zinsenGesamt = 0;                 // whole term with a fixed count, else up to the plan end
    double restschuldAmPlanende = 0;
    bool vollstaendigGetilgt = false; // final balance <= 1e-6
    double zinsErstePeriode = 0;      // amount * interest rate per period
};

// Absolute month of January after the last plan year.
int planEndeMonat(const PlanModell& modell);

// Runs all loans (instalment loans first, then annuity loans, each in list order) into new maps.
// With `sammler`, appends one DarlehensVerlauf per loan that has a schedule.
KreditReihen berechneKredite(const PlanModell& modell, std::vector<DarlehensVerlauf>* sammler = nullptr);

// Runs one loan's schedule into `reihen`; books nothing without payout date or for betrag <= 0.
// `anzahl` 0 means interest-only up to the plan end.
void tilgungsplan(KreditReihen& reihen, std::vector<DarlehensVerlauf>* sammler, int planEnde,
                  const std::string& art, int index, const std::optional<Datum>& auszahlung, double betrag,
                  double zins, const std::optional<Datum>& tilgungsbeginn, int zahlungenProJahr,
                  bool annuitaet, double rate, int anzahl);

// Adds `betrag` at `monat` when it is finite and |betrag| >= 1e-10; otherwise does nothing.
void addiereImMonat(std::map<int, double>& karte, int monat, double betrag);

// Remaining loan debt after absolute month start month + p (p = 0 is the plan's start month):
// payouts minus repayments up to and including it; |result| < 1e-6 gives 0.
double restsaldoImMonat(const KreditReihen& reihen, const PlanModell& modell, int p);
// restsaldoImMonat for p = 0 .. anzahl - 1 in one run over the maps, with the same sums.
std::vector<double> restsaldenImMonat(const KreditReihen& reihen, const PlanModell& modell, int anzahl);

// The DarlehensVerlauf list of a model (the maps are dropped). Throws RechenFehler when a figure
// of a course is not finite.
std::vector<DarlehensVerlauf> sammleKreditUebersicht(const PlanModell& modell);

// The DarlehensVerlauf list of a plan, on its model (with the scenario overlay of a variant).
std::vector<DarlehensVerlauf> kreditUebersicht(const Plan& plan);

} // namespace kwx
