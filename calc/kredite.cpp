/*
 * Turns the loans of a model into payouts, interest and repayments per absolute month. Each loan
 * is first reduced to payments per year, a rate and a payment count; tilgungsplan then runs the
 * schedule and books it. All loans add into the same three maps, so the balances computed from
 * them are totals over all loans. Figures for a single loan exist only in the optional list of
 * courses, which sammleKreditUebersicht collects in a run of its own.
 */
#include "calc/kredite.h"

#include "calc/rechenkern.h"

#include <algorithm>
#include <cmath>

namespace kwx {

namespace {

// Longer schedules are treated as never repaid.
constexpr int maxZahlungen = 1200;

// Yearly wins if both flags are set; with neither, payments are quarterly.
int zahlungenProJahrVon(bool jaehrlich, bool monatlich)
{
    return jaehrlich ? 1 : (monatlich ? 12 : 4);
}

// ceil(g * laufzeitMonate / 12) for laufzeitMonate >= 1, else 0; in 64 bits since the term is read
// from the document unchecked.
long long zahlungenInLaufzeit(int g, int laufzeitMonate)
{
    if (laufzeitMonate < 1) return 0;
    // Adding 11 rounds up: quarterly payments over 10 months give (40 + 11) / 12 = 4.
    return (static_cast<long long>(g) * laufzeitMonate + 11) / 12;
}

// A payment count computed in doubles: NaN, infinite or above the limit pass on as 0.
int anzahlWeitergeben(double n)
{
    // The range is checked before the cast, since converting a double that does not fit into int
    // is undefined. A count of 0 makes tilgungsplan charge interest only.
    if (!std::isfinite(n) || n <= 0 || n > maxZahlungen) return 0;
    return static_cast<int>(n);
}

// ceil(d / e) for e > 0 and any d.
long long aufgerundetGeteilt(long long d, long long e)
{
    // Integer division truncates toward zero, which already rounds a negative quotient up: -5 / 3
    // gives -1.
    return d > 0 ? (d + e - 1) / e : -((-d) / e);
}

// The rate is the amount split evenly over the payments, with interest on top. A term above the
// limit keeps its rate but gets count 0, so nothing is repaid.
void tilgungsdarlehen(KreditReihen& reihen, std::vector<DarlehensVerlauf>* sammler, int planEnde, int index,
                      const Tilgungsdarlehen& d)
{
    const int g = zahlungenProJahrVon(d.jaehrlich, d.monatlich);
    const long long n = zahlungenInLaufzeit(g, d.laufzeitMonate);
    const double rate = n >= 1 ? d.betrag / static_cast<double>(n) : 0.0;
    const int anzahl = n > maxZahlungen ? 0 : static_cast<int>(n);
    tilgungsplan(reihen, sammler, planEnde, "ratendarlehen", index, d.auszahlung, d.betrag, d.zins,
                 d.tilgungsbeginn, g, false, rate, anzahl);
}

// A given rate takes precedence over a term, and a term over the initial repayment percentage. The
// payment count is then solved from the rate.
void annuitaetenkredit(KreditReihen& reihen, std::vector<DarlehensVerlauf>* sammler, int planEnde, int index,
                       const Annuitaetenkredit& d)
{
    const int g = zahlungenProJahrVon(d.jaehrlich, d.monatlich);
    const double zins = std::max(0.0, d.zins);
    const double tilgungssatz = std::max(0.0, d.tilgungssatz);
    const double i = zins / g;
    // Interest of the first period. A rate not above it repays nothing, so the count stays 0.
    const double z = d.betrag * i;
    double r = 0;
    double n = 0;
    if (d.rate > 0 || d.laufzeitMonate > 0) {
        if (d.rate > 0) {
            r = d.rate;
        } else {
            const auto m = static_cast<double>(zahlungenInLaufzeit(g, d.laufzeitMonate));
            // The annuity formula would be 0 / 0 without interest, so the amount is split evenly
            // then. The term is positive in this branch, which makes m at least 1.
            r = i != 0 ? d.betrag * i / (1 - std::pow(1 + i, -m)) : d.betrag / m;
        }
        // For 12000 at 1 % per period and a rate of 1000, z is 120 and -log(0.88) / log(1.01) is
        // about 12.85, so 13 payments.
        if (r > z)
            // 1e-9 keeps a count that is whole up to rounding noise from gaining a payment.
            n = i != 0 ? std::ceil(-std::log(1 - z / r) / std::log(1 + i) - 1e-9) : std::ceil(d.betrag / r);
    } else {
        // 4 % interest plus 2 % repayment on 100000, paid quarterly, give 1500 per payment.
        r = (zins + tilgungssatz) * d.betrag / g;
        if (tilgungssatz != 0) {
            if (i != 0) {
                // The same count formula in another form: r - z is the first repayment. The test q
                // > 1 also fails for NaN, as with an amount of 0.
                const double q = r / (r - z);
                if (q > 1) n = std::ceil(std::log(q) / std::log(1 + i) - 1e-9);
            } else {
                n = std::ceil(d.betrag / r);
            }
        }
    }
    tilgungsplan(reihen, sammler, planEnde, "annuitaetendarlehen", index, d.auszahlung, d.betrag, d.zins,
                 d.beginn, g, true, r, anzahlWeitergeben(n));
}

} // namespace

int planEndeMonat(const PlanModell& modell)
{
    return (modell.startDate.jahr + modell.years) * 12;
}

void addiereImMonat(std::map<int, double>& karte, int monat, double betrag)
{
    if (!std::isfinite(betrag) || std::fabs(betrag) < 1e-10) return;
    karte[monat] += betrag;
}

void tilgungsplan(KreditReihen& reihen, std::vector<DarlehensVerlauf>* sammler, int planEnde,
                  const std::string& art, int index, const std::optional<Datum>& auszahlung, double betrag,
                  double zins, const std::optional<Datum>& tilgungsbeginn, int zahlungenProJahr,
                  bool annuitaet, double rate, int anzahl)
{
    // The negated comparison also rejects a NaN amount.
    if (!auszahlung || !(betrag > 0)) return;
    const int a = auszahlung->absoluterMonat();
    addiereImMonat(reihen.auszahlungen, a, betrag);

    // Months between two payments; the division must come out even, as it does for 1, 4 and 12.
    const int e = 12 / zahlungenProJahr;
    const double i = std::max(0.0, zins) / zahlungenProJahr;
    // Repayment starts one period after the payout at the earliest. Until a later agreed start,
    // only interest is booked.
    int f = a + e;
    if (tilgungsbeginn) f = std::max(f, tilgungsbeginn->absoluterMonat());
    // With a fixed count, the limit covers the payments, the wait before the first one and two
    // spare periods; the loop ends earlier once the balance is gone. For a = 100, e = 3, f = 108
    // and 4 payments it is 4 + 3 + 2 = 9, while the repayments fall in periods 3 to 6.
    const long long perioden =
        anzahl > 0 ? anzahl + aufgerundetGeteilt(f - a, e) + 2
                   : std::max(0LL, aufgerundetGeteilt(static_cast<long long>(planEnde) - a, e));

    DarlehensVerlauf verlauf;
    verlauf.art = art;
    verlauf.index = index;
    verlauf.zahlungenProJahr = zahlungenProJahr;
    verlauf.rate = rate;
    verlauf.zinsErstePeriode = betrag * i;
    double saldo = betrag;
    double restAmPlanende = betrag;
    int faellig = 0;
    for (long long j = 1; j <= perioden && saldo > 1e-6; ++j) {
        const int v = static_cast<int>(a + e * j);
        const double zinsen = saldo * i;
        addiereImMonat(reihen.zinsen, v, zinsen);
        double tilgung = 0;
        if (v >= f && faellig < anzahl) {
            // An annuity repays what the rate leaves after interest: 1000 - 120 = 880. The cap at
            // the balance shortens the last payment.
            tilgung = annuitaet ? std::max(0.0, rate - zinsen) : rate;
            tilgung = std::min(saldo, std::max(0.0, tilgung));
            ++faellig;
        }
        addiereImMonat(reihen.tilgungen, v, tilgung);
        if (v < planEnde || anzahl > 0) verlauf.zinsenGesamt += zinsen;
        if (tilgung > 0) {
            if (!verlauf.ersterTilgungsmonat) {
                verlauf.ersterTilgungsmonat = v;
                verlauf.ersteRateMitZinsen = tilgung + zinsen;
            }
            verlauf.letzterTilgungsmonat = v;
            ++verlauf.anzahlRaten;
        }
        saldo -= tilgung;
        // Payments from the plan end on no longer change the debt reported for it, although the
        // schedule runs on.
        if (v < planEnde) restAmPlanende = saldo;
    }
    verlauf.restschuldAmPlanende = std::max(0.0, restAmPlanende);
    verlauf.vollstaendigGetilgt = saldo <= 1e-6;
    if (sammler) sammler->push_back(std::move(verlauf));
}

// The index restarts at 0 for the second list, so a course is identified only by art and index
// together.
KreditReihen berechneKredite(const PlanModell& modell, std::vector<DarlehensVerlauf>* sammler)
{
    KreditReihen reihen;
    const int planEnde = planEndeMonat(modell);
    for (std::size_t k = 0; k < modell.ratendarlehen.size(); ++k)
        tilgungsdarlehen(reihen, sammler, planEnde, static_cast<int>(k), modell.ratendarlehen[k]);
    for (std::size_t k = 0; k < modell.annuitaetendarlehen.size(); ++k)
        annuitaetenkredit(reihen, sammler, planEnde, static_cast<int>(k), modell.annuitaetendarlehen[k]);
    return reihen;
}

// The maps are sorted by month, so each loop can stop at the first later entry. Flows before the
// start month are included.
double restsaldoImMonat(const KreditReihen& reihen, const PlanModell& modell, int p)
{
    const int bis = modell.startDate.absoluterMonat() + p;
    double saldo = 0;
    for (auto it = reihen.auszahlungen.begin(); it != reihen.auszahlungen.end() && it->first <= bis; ++it)
        saldo += it->second;
    for (auto it = reihen.tilgungen.begin(); it != reihen.tilgungen.end() && it->first <= bis; ++it)
        saldo -= it->second;
    return std::fabs(saldo) < 1e-6 ? 0.0 : saldo;
}

std::vector<double> restsaldenImMonat(const KreditReihen& reihen, const PlanModell& modell, int anzahl)
{
    std::vector<double> werte(static_cast<std::size_t>(std::max(0, anzahl)), 0.0);
    // The payouts' sum grows as restsaldoImMonat adds it; the repayments are subtracted from it one by
    // one in key order, so after a new payout they are subtracted from the new sum again.
    auto aus = reihen.auszahlungen.begin();
    double auszahlungen = 0;
    double saldo = 0;
    auto til = reihen.tilgungen.begin();
    for (int p = 0; p < anzahl; ++p) {
        const int bis = modell.startDate.absoluterMonat() + p;
        bool neu = false;
        for (; aus != reihen.auszahlungen.end() && aus->first <= bis; ++aus) {
            auszahlungen += aus->second;
            neu = true;
        }
        if (neu) {
            // Adding the new payout to the running balance instead would change the order of the
            // additions, and rounding could then differ from restsaldoImMonat.
            saldo = auszahlungen;
            til = reihen.tilgungen.begin();
        }
        for (; til != reihen.tilgungen.end() && til->first <= bis; ++til)
            saldo -= til->second;
        werte[static_cast<std::size_t>(p)] = std::fabs(saldo) < 1e-6 ? 0.0 : saldo;
    }
    return werte;
}

// The negated comparison in the check refuses NaN as well as figures at or above the limit.
std::vector<DarlehensVerlauf> sammleKreditUebersicht(const PlanModell& modell)
{
    std::vector<DarlehensVerlauf> liste;
    berechneKredite(modell, &liste);
    // The maps skip what is not finite, so the engine's result can pass its check while a course
    // holds such a figure (an interest rate of 1e308): refuse it as the engine refuses its own.
    for (const DarlehensVerlauf& v : liste)
        for (const double w :
             {v.rate, v.ersteRateMitZinsen, v.zinsenGesamt, v.restschuldAmPlanende, v.zinsErstePeriode})
            if (!(std::fabs(w) < endlichkeitsGrenze))
                throw RechenFehler("Ergebnis nicht endlich: " + v.art + "." + std::to_string(v.index));
    return liste;
}

std::vector<DarlehensVerlauf> kreditUebersicht(const Plan& plan)
{
    return sammleKreditUebersicht(plan.modell());
}

} // namespace kwx
