#pragma once

#include "calc/plan_ergebnis.h"
#include "calc/rechenergebnis.h"
#include "core/json.h"
#include "core/plan_modell.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwx {

// Uses and sources of funds over the start-up phase (start month .. anlaufphaseEnde).
struct Kapitalbedarf
{
    int anlaufphaseEnde = 0;
    double investitionen = 0;
    double gruendungskostenUndSonstiges = 0;
    double anlaufverluste = 0; // minus the lowest cumulative operating cash flow, at least 0
    double liquiditaetsReserve = 0;
    double eigenmittel = 0;
    double darlehen = 0;
    double zuschuesse = 0;
    double sonstigeEinzahlungen = 0;
    double zusaetzlicherBedarf = 0;
};

// One row of the capital-need table: translated label, amount, sum row.
struct KapitalbedarfsZeile
{
    std::string bezeichnung;
    double betrag = 0;
    bool summe = false;
};

struct Tragfaehigkeit
{
    std::vector<double> ueberschussJeMonat; // years * 12, 0 before the start month
    std::optional<int> gedecktAb;           // first month from which the surplus stays >= -0.005
};

struct ZuschussGegenrechnung
{
    double zuschussGesamt = 0;
    std::pair<int, double> tiefsterStandMit;
    std::pair<int, double> tiefsterStandOhne;
    double liquiditaetsReserve = 0;
    bool privatbedarfZuerst = false;
};

// False for a corporation, else whether the founder's private need is taken over.
bool beziehtPrivatesEin(const PlanModell& modell);

Kapitalbedarf kapitalbedarf(const PlanModell& modell, const Rechenergebnis& ergebnis,
                            double liquiditaetsReserve);
// Financing minus need; >= 0 is a surplus.
double deckungsSaldo(const Kapitalbedarf& bedarf);
// The eleven table rows, labels translated.
std::vector<KapitalbedarfsZeile> kapitalbedarfsZeilen(const PlanModell& modell, const Kapitalbedarf& bedarf);

Tragfaehigkeit tragfaehigkeit(const PlanModell& modell, const Rechenergebnis& ergebnis);

// Sum of the amounts of all start-up grant payments; none when below 0.5 in absolute value, which
// leaves nothing to counter-check.
std::optional<double> zuschussFuerGegenrechnung(const PlanModell& modell);
// A copy of the document without start-up grant payments and without the private `sonstigeEntnahmen`.
Json dokumentOhneGruendungszuschuss(const Json& dokument);

// The same on a plan object, through its model and result.
bool beziehtPrivatesEin(const Plan& plan);
Kapitalbedarf kapitalbedarf(const Plan& plan);
std::vector<KapitalbedarfsZeile> kapitalbedarfsZeilen(const Plan& plan, const Kapitalbedarf& bedarf);
Tragfaehigkeit tragfaehigkeit(const Plan& plan);

// The plan against a copy calculated without the start-up grant; none for a grant total below 0.5.
// The copy is a plan object of its own outside the store, so the stored plan stays unchanged.
std::optional<ZuschussGegenrechnung> gruendungszuschussGegenrechnung(const Plan& plan);

} // namespace kwx
