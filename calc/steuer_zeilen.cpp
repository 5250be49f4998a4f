/*
 * Builds two table blocks from a finished calculation: tax expense set against tax payments, and
 * the course of the loans. For each block a test over the whole plan decides first whether it
 * appears at all; after that, werteJeZeitraum fills each row with one value per requested period.
 * The overloads taking a Plan fetch its model and result and pass them on, and the builders wrap
 * those overloads into functions that need nothing but the column list. No state is kept here
 * between calls.
 */
#include "calc/steuer_zeilen.h"

#include "core/uebersetzung.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace kwx {

namespace {

// Half a cent: a plan total smaller than this would show as 0.00, so it does not justify a block.
constexpr double toleranz = 0.005;

// Four expense series face three payment series because ausKst already holds the surcharge
// together with the corporation tax.
const std::initializer_list<std::string_view> aufwandSchluessel = {
    reihen::gewerbesteuer, reihen::koerperschaftsteuer, reihen::solidaritaetszuschlag,
    reihen::einkommensteuer};
const std::initializer_list<std::string_view> zahlungsSchluessel = {reihen::ausGewst, reihen::ausKst,
                                                                    reihen::ausEst};

// Sum of the series the result holds over plan months von .. bis - 1; absent keys count as 0.
double steuersumme(const Rechenergebnis& ergebnis, std::initializer_list<std::string_view> schluessel,
                   int von, int bis)
{
    double summe = 0.0;
    for (std::string_view s : schluessel)
        if (const Reihe* r = ergebnis.reihen.finde(s)) summe += summeImZeitraum(*r, Zeitraum{{}, von, bis});
    return summe;
}

TabellenZeile zeile(std::string bezeichnung, std::vector<double> werte, ZeilenArt art)
{
    return TabellenZeile{std::move(bezeichnung), std::move(werte), art, {}};
}

// Whether a start-grid series holds a value other than 0 in one of the plan's months.
bool hatWertImPlan(const Reihe& startRaster, int planMonateAbStart)
{
    // A negative month count is raised to 0 before the cast, which would otherwise turn it into a
    // huge length. Taking the smaller of both lengths keeps the search inside a short series and
    // ignores values behind the plan's end.
    const auto n = std::min(startRaster.size(), static_cast<std::size_t>(std::max(0, planMonateAbStart)));
    return std::any_of(startRaster.begin(), startRaster.begin() + static_cast<std::ptrdiff_t>(n),
                       [](double w) { return w != 0.0; });
}

} // namespace

// Expense and payments fall in different months, so the last row carries the gap forward. With an
// expense of 1200 a year and payments of 900 in the first year and 1500 in the second, the yearly
// columns show a balance of 300 and then 0.
std::vector<TabellenZeile> steuerAbstimmungsZeilen(const PlanModell& modell, const Rechenergebnis& ergebnis,
                                                   const std::vector<Zeitraum>& zeitraeume)
{
    const int monate = std::max(0, modell.years) * 12;
    // The test covers all plan months and not the requested periods, so the block does not come
    // and go with the choice of columns. Either total reaching the tolerance is enough to show it.
    if (std::fabs(steuersumme(ergebnis, aufwandSchluessel, 0, monate)) < toleranz &&
        std::fabs(steuersumme(ergebnis, zahlungsSchluessel, 0, monate)) < toleranz)
        return {};

    std::vector<TabellenZeile> zeilen;
    zeilen.push_back(zeile(uebersetze("Steueraufwand"),
                           werteJeZeitraum(zeitraeume,
                                           [&](const Zeitraum& z) {
                                               return steuersumme(ergebnis, aufwandSchluessel, z.vonMonat,
                                                                  z.bisMonat);
                                           }),
                           ZeilenArt::normal));
    zeilen.push_back(zeile(uebersetze("Steuerzahlungen"),
                           werteJeZeitraum(zeitraeume,
                                           [&](const Zeitraum& z) {
                                               return steuersumme(ergebnis, zahlungsSchluessel, z.vonMonat,
                                                                  z.bisMonat);
                                           }),
                           ZeilenArt::normal));
    // Always from the first plan month, whatever columns are shown: positive is owed, negative a credit.
    zeilen.push_back(
        zeile(uebersetze("Offener Saldo kumuliert"),
              werteJeZeitraum(zeitraeume,
                              [&](const Zeitraum& z) {
                                  // The period's own start is left out on purpose: both sums begin
                                  // at month 0, so a column for months 12 to 23 still includes
                                  // what stayed open from the year before.
                                  return steuersumme(ergebnis, aufwandSchluessel, 0, z.bisMonat) -
                                         steuersumme(ergebnis, zahlungsSchluessel, 0, z.bisMonat);
                              }),
              ZeilenArt::ergebnis));
    return zeilen;
}

// Two kinds of series are read. Those in the test and the balance begin at the start month, while
// the payout, interest and repayment rows are summed over the period's grid months, which count
// from January of the first plan year. Mixing the two would shift values by s months.
std::vector<TabellenZeile> darlehensZeilen(const PlanModell& modell, const Rechenergebnis& ergebnis,
                                           const std::vector<Zeitraum>& zeitraeume)
{
    const int s = modell.startDate.monat - 1;
    // Length of the plan on the start grid: three years starting in April give 36 - 3 = 33 months.
    const int monateAbStart = std::max(0, modell.years) * 12 - s;
    // Any loan series counts, not only payouts: a loan paid out before the plan still has interest,
    // repayments and a balance inside it. Exact test, no tolerance.
    const Reihe& restsaldo = reihe(ergebnis, reihen::kreditRestsaldo);
    const bool hatDarlehen = hatWertImPlan(reihe(ergebnis, reihen::kreditAuszahlung), monateAbStart) ||
                             hatWertImPlan(reihe(ergebnis, reihen::kreditZinsen), monateAbStart) ||
                             hatWertImPlan(reihe(ergebnis, reihen::kreditTilgung), monateAbStart) ||
                             hatWertImPlan(restsaldo, monateAbStart);
    if (!hatDarlehen) return {};

    const Reihe& auszahlung = reihe(ergebnis, reihen::einzKredit);
    const Reihe& zinsen = reihe(ergebnis, reihen::ausZinsen);
    const Reihe& tilgung = reihe(ergebnis, reihen::ausTilgung);
    std::vector<TabellenZeile> zeilen;
    zeilen.push_back(
        zeile(uebersetze("Auszahlung von Darlehen"),
              werteJeZeitraum(zeitraeume, [&](const Zeitraum& z) { return summeImZeitraum(auszahlung, z); }),
              ZeilenArt::normal));
    zeilen.push_back(
        zeile(uebersetze("Zinsen"),
              werteJeZeitraum(zeitraeume, [&](const Zeitraum& z) { return summeImZeitraum(zinsen, z); }),
              ZeilenArt::normal));
    zeilen.push_back(
        zeile(uebersetze("Tilgung"),
              werteJeZeitraum(zeitraeume, [&](const Zeitraum& z) { return summeImZeitraum(tilgung, z); }),
              ZeilenArt::normal));
    // Debt service is summed again from the same two series and periods as the rows above, so it
    // agrees with them before rounding.
    zeilen.push_back(zeile(uebersetze("Kapitaldienst (Zinsen und Tilgung)"),
                           werteJeZeitraum(zeitraeume,
                                           [&](const Zeitraum& z) {
                                               return summeImZeitraum(zinsen, z) +
                                                      summeImZeitraum(tilgung, z);
                                           }),
                           ZeilenArt::summe));
    // The balance series counts from the start month: the period's last month m sits at m - s.
    zeilen.push_back(zeile(uebersetze("Restschuld am Ende"),
                           werteJeZeitraum(zeitraeume,
                                           [&](const Zeitraum& z) {
                                               // For a start in April s is 3, so a period with
                                               // bisMonat 12 reads index 8, the December balance. A
                                               // period that ends before the start month gives a
                                               // negative index and shows 0; the check has to come
                                               // before the cast, which would wrap around.
                                               const int i = z.bisMonat - 1 - s;
                                               return i < 0 ? 0.0 : restsaldo.at(static_cast<std::size_t>(i));
                                           }),
                           ZeilenArt::ergebnis));
    return zeilen;
}

std::vector<TabellenZeile> steuerAbstimmungsZeilen(const Plan& plan, const std::vector<Zeitraum>& zeitraeume)
{
    return steuerAbstimmungsZeilen(plan.modell(), plan.ergebnis(), zeitraeume);
}

std::vector<TabellenZeile> darlehensZeilen(const Plan& plan, const std::vector<Zeitraum>& zeitraeume)
{
    return darlehensZeilen(plan.modell(), plan.ergebnis(), zeitraeume);
}

// The plan pointer is moved into the lambda, so the caller need not hold the plan any longer. Rows
// are worked out at each call, not when the builder is made, and one builder can serve several
// column lists.
ZeilenBauer steuerAbstimmungsBauer(PlanPtr plan)
{
    return [plan = std::move(plan)](const std::vector<Zeitraum>& z) {
        return steuerAbstimmungsZeilen(*plan, z);
    };
}

ZeilenBauer darlehensBauer(PlanPtr plan)
{
    return [plan = std::move(plan)](const std::vector<Zeitraum>& z) { return darlehensZeilen(*plan, z); };
}

} // namespace kwx
