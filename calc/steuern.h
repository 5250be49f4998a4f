#pragma once

#include "core/plan_modell.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// Taxes of one plan year; all 0 for a year outside the plan.
struct Jahressteuern
{
    double gewerbesteuer = 0;
    double koerperschaftsteuer = 0;
    double solidaritaetszuschlag = 0;
    double einkommensteuer = 0;
};

// The yearly profit basis the taxes need, one entry per plan year (`years` entries each; a shorter
// list counts missing years as 0).
struct SteuerBasis
{
    std::vector<double> jahresergebnisVorBankzinsen;
    std::vector<double> jahresSollzinsen;
    std::vector<double> jahresHabenzinsen;
};

// Rate minus one point per calendar year after 2027 (at most five) when `absenkung`; never below 0.
double kstSatzMitAbsenkung(bool absenkung, int kalenderjahr, double satz);
// Corporation tax rate of plan year j (calendar year start year + j).
double kstSatzImJahr(const PlanModell& modell, int j);

// Computed taxes of plan year j from profit = result before bank interest - overdraft + credit interest.
Jahressteuern jahressteuern(const PlanModell& modell, int j, const SteuerBasis& basis);

// Replaces computed annual amounts by the assessed annual keys ("gewst:2027", "kst:2027" with
// surcharge included, "est:2027") of the plan year's calendar year.
Jahressteuern mitSteuerbescheid(const PlanModell& modell, int j, const Jahressteuern& berechnet);

// Assessed prepayment ("gewst:2027-02") of `art` for grid month m, or none.
std::optional<double> bescheidVorauszahlung(const PlanModell& modell, std::string_view art, int m);

// Monthly payment series (years * 12) of one tax kind: yearly amounts split over the payment months
// inside the plan, assessed prepayments replacing a month's value, back payments ("est-nach:Y:YYYY-MM")
// added. All 0 when not liable.
std::vector<double> steuerZahlungsReihe(const PlanModell& modell, std::string_view art, bool pflichtig,
                                        const GeteilteListe<int>& zahlungsMonate,
                                        const std::function<double(const Jahressteuern&)>& jahresbetrag,
                                        const std::vector<Jahressteuern>& jahre);

// Tax payment series of one pass of the interest iteration; kst includes the surcharge.
struct SteuerZahlungen
{
    std::vector<double> gewerbesteuer;
    std::vector<double> koerperschaftsteuer;
    std::vector<double> einkommensteuer;
};
// Payments from the computed (not assessed) annual taxes of every plan year.
SteuerZahlungen steuerZahlungen(const PlanModell& modell, const SteuerBasis& basis);

// What the payment series of one tax kind take from the plan besides the annual amounts: found once
// per calculation, so that a pass of the interest iteration only spreads the year's amounts.
struct SteuerZahlungsArt
{
    bool pflichtig = false;
    // By grid month (years * 12): the assessed prepayment, or none.
    std::vector<std::optional<double>> vorauszahlung;
    // By grid month: the number of the year's payment months when the month is one of them, else 0.
    std::vector<int> termineImJahr;
    // Back payments (grid month, amount) inside the plan, in the order of their keys.
    std::vector<std::pair<int, double>> nachzahlungen;
};
SteuerZahlungsArt steuerZahlungsArt(const PlanModell& modell, std::string_view art, bool pflichtig,
                                    const GeteilteListe<int>& zahlungsMonate);
struct SteuerZahlungsVorlage
{
    SteuerZahlungsArt gewerbesteuer, koerperschaftsteuer, einkommensteuer;
};
SteuerZahlungsVorlage steuerZahlungsVorlage(const PlanModell& modell);
// The same as steuerZahlungen, written into `ziel` (every series years * 12 long).
void steuerZahlungen(const PlanModell& modell, const SteuerZahlungsVorlage& vorlage, const SteuerBasis& basis,
                     SteuerZahlungen& ziel);

// P&L tax series (years * 12): the assessed-or-computed annual taxes of each plan year spread evenly
// over that year's months inside the plan (from the start month in the first year).
struct SteuerAufwand
{
    std::vector<double> gewerbesteuer;
    std::vector<double> koerperschaftsteuer;
    std::vector<double> solidaritaetszuschlag;
    std::vector<double> einkommensteuer;
};
SteuerAufwand steuerAufwandReihen(const PlanModell& modell, const SteuerBasis& basis);

} // namespace kwx
