/*
 * Checks loan schedules from payout to last repayment, both as cash flows and as a summary per
 * loan. berechneKredite turns the loans of a model into maps of payouts, interest and repayments
 * keyed by absolute month, and fills a list of courses if given one; sammleKreditUebersicht
 * returns that list alone. The outstanding balance is then derived from the payout and repayment
 * maps. Most tests build a model with the helpers below, and two at the end read a stored plan.
 */
#include "calc/kredite.h"

#include "calc/rechenkern.h"
#include "core/plan_lesen.h"
#include "core/runden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace kwx {
namespace {

// Absolute month number, year * 12 plus the month counted from 0, so January 2026 is 24312 and
// adding 12 gives January 2027. The map keys and the months in a course use this scale.
constexpr int jan2026 = 2026 * 12;

PlanModell modell(int jahre = 3)
{
    PlanModell m;
    m.startDate = Datum{2026, 1, 1};
    m.years = jahre;
    return m;
}

// Neither jaehrlich nor monatlich is set, so the loan pays quarterly unless a test changes it. A
// term of 0 means no repayment.
Tilgungsdarlehen ratenkredit(double betrag, double zins, int laufzeit)
{
    Tilgungsdarlehen d;
    d.auszahlung = Datum{2026, 1, 1};
    d.betrag = betrag;
    d.zins = zins;
    d.laufzeitMonate = laufzeit;
    return d;
}

// Sets no instalment, term or repayment rate; a test has to give one of them, or the loan stays
// free of repayment.
Annuitaetenkredit annuitaet(double betrag, double zins)
{
    Annuitaetenkredit d;
    d.auszahlung = Datum{2026, 1, 1};
    d.betrag = betrag;
    d.zins = zins;
    d.monatlich = true;
    return d;
}

// A missing month reads as 0, so this cannot tell an absent entry from a zero one. Tests that need
// the difference check the size of the map.
double wert(const std::map<int, double>& karte, int monat)
{
    auto it = karte.find(monat);
    return it == karte.end() ? 0.0 : it->second;
}

// Quarterly interest is 1.5 % of what is still owed: 12000 gives 180, then 9000 gives 135, 6000
// gives 90 and 3000 gives 45, together 450. The first payment falls one interval after the payout,
// so the fourth lands in January 2027.
TEST(Kredite, RatendarlehenQuartalsweiseZahltZinsenAufDenRestsaldo)
{
    PlanModell m = modell();
    m.ratendarlehen = {ratenkredit(12000, 0.06, 12)};
    std::vector<DarlehensVerlauf> verlauf;
    const KreditReihen r = berechneKredite(m, &verlauf);

    EXPECT_EQ(r.auszahlungen, (std::map<int, double>{{jan2026, 12000}}));
    const double zinsen[] = {180, 135, 90, 45};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(wert(r.zinsen, jan2026 + 3 * (k + 1)), zinsen[k]);
        EXPECT_DOUBLE_EQ(wert(r.tilgungen, jan2026 + 3 * (k + 1)), 3000);
    }
    EXPECT_EQ(r.zinsen.size(), 4u);
    EXPECT_EQ(r.tilgungen.size(), 4u);

    ASSERT_EQ(verlauf.size(), 1u);
    const DarlehensVerlauf& v = verlauf[0];
    EXPECT_EQ(v.art, "ratendarlehen");
    EXPECT_EQ(v.zahlungenProJahr, 4);
    EXPECT_DOUBLE_EQ(v.rate, 3000);
    // The constant repayment of 3000 plus the first interest of 180.
    EXPECT_DOUBLE_EQ(v.ersteRateMitZinsen, 3180);
    EXPECT_EQ(v.ersterTilgungsmonat, jan2026 + 3);
    EXPECT_EQ(v.letzterTilgungsmonat, jan2026 + 12);
    EXPECT_EQ(v.anzahlRaten, 4);
    EXPECT_DOUBLE_EQ(v.zinsenGesamt, 450);
    EXPECT_DOUBLE_EQ(v.restschuldAmPlanende, 0);
    EXPECT_TRUE(v.vollstaendigGetilgt);
    EXPECT_DOUBLE_EQ(v.zinsErstePeriode, 180);
}

// With no term the debt stays at 12000 and each quarter costs 180. Payments at months 3, 6, ... 36
// after the payout make 12 entries, but month 36 is already outside the plan, so the total is 11 *
// 180 = 1980.
TEST(Kredite, OhneLaufzeitNurZinsenBisPlanende)
{
    PlanModell m = modell(3);
    m.ratendarlehen = {ratenkredit(12000, 0.06, 0)};
    std::vector<DarlehensVerlauf> verlauf;
    const KreditReihen r = berechneKredite(m, &verlauf);

    EXPECT_TRUE(r.tilgungen.empty());
    // Quarters up to and including January after the plan end; that last one is not in the total.
    EXPECT_EQ(r.zinsen.size(), 12u);
    EXPECT_DOUBLE_EQ(wert(r.zinsen, planEndeMonat(m)), 180);
    ASSERT_EQ(verlauf.size(), 1u);
    EXPECT_DOUBLE_EQ(verlauf[0].zinsenGesamt, 11 * 180);
    EXPECT_FALSE(verlauf[0].letzterTilgungsmonat);
    EXPECT_FALSE(verlauf[0].ersterTilgungsmonat);
    EXPECT_FALSE(verlauf[0].vollstaendigGetilgt);
    EXPECT_DOUBLE_EQ(verlauf[0].restschuldAmPlanende, 12000);
    // There is no first instalment, so this is 0 and does not show the interest of 180.
    EXPECT_DOUBLE_EQ(verlauf[0].ersteRateMitZinsen, 0);
}

TEST(Kredite, ZahlungsrhythmusUndGrenzeDerZahlungen)
{
    struct Fall
    {
        const char* name;
        bool jaehrlich;
        bool monatlich;
        int laufzeit;
        int zahlungenProJahr;
        int anzahlRaten;
    };
    // The yearly flag wins over the monthly one, and neither means quarterly. The number of
    // payments is rounded up: 13 months / 3 gives 4.33, hence 5. At 1201 monthly payments the
    // limit is passed and no instalment is scheduled.
    const Fall faelle[] = {
        {"jaehrlich gewinnt", true, true, 36, 1, 3},
        {"monatlich", false, true, 12, 12, 12},
        {"quartalsweise rundet auf", false, false, 13, 4, 5},
        {"mehr als 1200 Zahlungen: tilgungsfrei", false, true, 1201, 12, 0},
    };
    for (const Fall& f : faelle) {
        PlanModell m = modell(3);
        Tilgungsdarlehen d = ratenkredit(12000, 0.06, f.laufzeit);
        d.jaehrlich = f.jaehrlich;
        d.monatlich = f.monatlich;
        m.ratendarlehen = {d};
        const auto verlauf = sammleKreditUebersicht(m);
        ASSERT_EQ(verlauf.size(), 1u) << f.name;
        EXPECT_EQ(verlauf[0].zahlungenProJahr, f.zahlungenProJahr) << f.name;
        EXPECT_EQ(verlauf[0].anzahlRaten, f.anzahlRaten) << f.name;
    }
    PlanModell m = modell(3);
    Tilgungsdarlehen d = ratenkredit(12000, 0.06, 1201);
    d.monatlich = true;
    m.ratendarlehen = {d};
    // Even where the limit stops the repayments, the course still reports the computed instalment
    // of about 9.99.
    EXPECT_DOUBLE_EQ(sammleKreditUebersicht(m)[0].rate, 12000.0 / 1201);
}

// At 0.5 % a month, 100000 / ((1 - 1.005^-120) / 0.005) gives 1110.21. The first instalment splits
// into 500 interest and 610.21 repayment.
TEST(Kredite, AnnuitaetMitLaufzeit)
{
    PlanModell m = modell(10);
    Annuitaetenkredit d = annuitaet(100000, 0.06);
    d.laufzeitMonate = 120;
    m.annuitaetendarlehen = {d};
    std::vector<DarlehensVerlauf> verlauf;
    const KreditReihen r = berechneKredite(m, &verlauf);
    ASSERT_EQ(verlauf.size(), 1u);
    EXPECT_EQ(rundeKaufmaennisch(verlauf[0].rate), 1110.21);
    EXPECT_EQ(verlauf[0].anzahlRaten, 120);
    EXPECT_TRUE(verlauf[0].vollstaendigGetilgt);
    EXPECT_EQ(verlauf[0].letzterTilgungsmonat, jan2026 + 120);
    EXPECT_NEAR(wert(r.zinsen, jan2026 + 1) + wert(r.tilgungen, jan2026 + 1), verlauf[0].rate, 1e-9);
}

// The instalment is a twelfth of interest rate plus repayment rate: 100000 * (0.05 + 0.02) / 12 =
// 583.33. The first month repays just 166.67, and the share grows as interest falls, so the loan
// takes 302 payments.
TEST(Kredite, AnnuitaetAusTilgungssatz)
{
    PlanModell m = modell(3);
    Annuitaetenkredit d = annuitaet(100000, 0.05);
    d.tilgungssatz = 0.02;
    m.annuitaetendarlehen = {d};
    std::vector<DarlehensVerlauf> verlauf;
    const KreditReihen r = berechneKredite(m, &verlauf);
    ASSERT_EQ(verlauf.size(), 1u);
    const DarlehensVerlauf& v = verlauf[0];
    EXPECT_EQ(rundeKaufmaennisch(v.rate), 583.33);
    EXPECT_EQ(v.anzahlRaten, 302);
    ASSERT_TRUE(v.letzterTilgungsmonat);
    // The last repayment is what remains of the debt, not a full instalment; otherwise the loan
    // would be overpaid.
    EXPECT_EQ(rundeKaufmaennisch(wert(r.tilgungen, *v.letzterTilgungsmonat)), 168.17);
    EXPECT_TRUE(v.vollstaendigGetilgt);
    // The schedule runs past the plan end, so the interest total covers the whole term.
    double summe = 0;
    for (const auto& [monat, zinsen] : r.zinsen)
        summe += zinsen;
    EXPECT_NEAR(v.zinsenGesamt, summe, 1e-6);
}

// Covers the choice of instalment: a given rate comes first, before the term and the repayment
// rate. If none of them leads to a repayment, the loan runs on interest alone.
TEST(Kredite, AnnuitaetSonderfaelle)
{
    {
        // The usual annuity formula would divide by zero at a rate of 0, so the amount is spread
        // evenly over the term, and zero interest makes no map entries.
        SCOPED_TRACE("Zins 0, 24 Monate: gleiche Tilgungen");
        PlanModell m = modell(3);
        Annuitaetenkredit d = annuitaet(10000, 0);
        d.laufzeitMonate = 24;
        m.annuitaetendarlehen = {d};
        const KreditReihen r = berechneKredite(m);
        EXPECT_TRUE(r.zinsen.empty());
        ASSERT_EQ(r.tilgungen.size(), 24u);
        for (const auto& [monat, tilgung] : r.tilgungen)
            EXPECT_NEAR(tilgung, 10000.0 / 24, 1e-9);
    }
    {
        // Monthly interest is 100000 * 0.06 / 12 = 500, more than the instalment of 400. The debt
        // does not grow: no repayment is booked, interest runs for 36 months, and the course still
        // reports the entered 400.
        SCOPED_TRACE("Rate deckt die Zinsen nicht");
        PlanModell m = modell(3);
        Annuitaetenkredit d = annuitaet(100000, 0.06);
        d.rate = 400;
        m.annuitaetendarlehen = {d};
        std::vector<DarlehensVerlauf> verlauf;
        const KreditReihen r = berechneKredite(m, &verlauf);
        EXPECT_TRUE(r.tilgungen.empty());
        EXPECT_EQ(r.zinsen.size(), 36u);
        ASSERT_EQ(verlauf.size(), 1u);
        EXPECT_DOUBLE_EQ(verlauf[0].rate, 400);
        EXPECT_DOUBLE_EQ(verlauf[0].zinsErstePeriode, 500);
        EXPECT_FALSE(verlauf[0].vollstaendigGetilgt);
    }
    {
        // 12000 / 1000 gives 12 payments; the term would have given 120.
        SCOPED_TRACE("Rate gewinnt ueber Laufzeit und Tilgungssatz");
        PlanModell m = modell(3);
        Annuitaetenkredit d = annuitaet(12000, 0);
        d.rate = 1000;
        d.laufzeitMonate = 120;
        d.tilgungssatz = 0.5;
        m.annuitaetendarlehen = {d};
        EXPECT_EQ(sammleKreditUebersicht(m)[0].anzahlRaten, 12);
    }
    {
        SCOPED_TRACE("Tilgungssatz 0 ohne Rate und Laufzeit: tilgungsfrei");
        PlanModell m = modell(3);
        m.annuitaetendarlehen = {annuitaet(12000, 0.06)};
        EXPECT_TRUE(berechneKredite(m).tilgungen.empty());
    }
}

// A negative rate must not produce interest income. Both loans share one map, so month 12 holds
// the last quarterly 3000 and the last monthly 1000 as one sum.
TEST(Kredite, NegativerZinsZaehltAlsNull)
{
    PlanModell m = modell(3);
    m.ratendarlehen = {ratenkredit(12000, -0.05, 12)};
    Annuitaetenkredit d = annuitaet(12000, -0.05);
    d.laufzeitMonate = 12;
    m.annuitaetendarlehen = {d};
    const KreditReihen r = berechneKredite(m);
    EXPECT_TRUE(r.zinsen.empty());
    EXPECT_DOUBLE_EQ(wert(r.tilgungen, jan2026 + 12), 3000 + 1000);
}

TEST(Kredite, TilgungsbeginnVerschiebtAufDasZahlungsraster)
{
    struct Fall
    {
        Datum beginn;
        int ersterMonat;
    };
    // Payments stay on the months 3, 6, 9, ... after the payout. May is month 4 and moves up to
    // month 6; October is month 9 and fits exactly. The number of instalments does not shrink.
    const Fall faelle[] = {
        {{2026, 2, 1}, jan2026 + 3}, // before payout + one interval: no effect
        {{2026, 5, 1}, jan2026 + 6}, // between two grid months: the next one
        {{2026, 10, 1}, jan2026 + 9},
    };
    for (const Fall& f : faelle) {
        PlanModell m = modell(3);
        Tilgungsdarlehen d = ratenkredit(12000, 0.06, 12);
        d.tilgungsbeginn = f.beginn;
        m.ratendarlehen = {d};
        const auto v = sammleKreditUebersicht(m);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].ersterTilgungsmonat, f.ersterMonat) << f.beginn.alsText();
        EXPECT_EQ(v[0].anzahlRaten, 4) << f.beginn.alsText();
        // Interest is charged in the grace time as well.
        EXPECT_NEAR(v[0].zinsenGesamt, 180 * ((f.ersterMonat - jan2026) / 3 - 1) + 450, 1e-9);
    }
}

// A loan without a payout date or with an amount of 0 gets no course, yet the index keeps pointing
// at the position in the list of its own kind. So the third instalment loan reports 2, and the
// annuity loan starts again at 0. Payouts in the same month add up: 6000 + 5000 = 11000.
TEST(Kredite, OhneAuszahlungKeinPlanAberIndexBleibt)
{
    PlanModell m = modell(3);
    Tilgungsdarlehen ohneDatum = ratenkredit(12000, 0.06, 12);
    ohneDatum.auszahlung.reset();
    m.ratendarlehen = {ohneDatum, ratenkredit(0, 0.06, 12), ratenkredit(6000, 0.06, 12)};
    m.annuitaetendarlehen = {annuitaet(5000, 0.05)};
    std::vector<DarlehensVerlauf> verlauf;
    const KreditReihen r = berechneKredite(m, &verlauf);
    ASSERT_EQ(verlauf.size(), 2u);
    EXPECT_EQ(verlauf[0].art, "ratendarlehen");
    EXPECT_EQ(verlauf[0].index, 2);
    EXPECT_EQ(verlauf[1].art, "annuitaetendarlehen");
    EXPECT_EQ(verlauf[1].index, 0);
    EXPECT_EQ(r.auszahlungen, (std::map<int, double>{{jan2026, 11000}}));
}

// The month argument counts from the start month of the plan, not from January: 0 is March here,
// so the April payout is month 1. A balance includes the bookings of its own month, as July
// already shows 12000 - 3000 = 9000.
TEST(Kredite, RestsaldoImMonat)
{
    PlanModell m = modell(3);
    m.startDate = Datum{2026, 3, 1};
    Tilgungsdarlehen d = ratenkredit(12000, 0.06, 12);
    d.auszahlung = Datum{2026, 4, 1};
    m.ratendarlehen = {d};
    const KreditReihen r = berechneKredite(m);
    EXPECT_EQ(restsaldoImMonat(r, m, 0), 0);     // March, before the payout
    EXPECT_EQ(restsaldoImMonat(r, m, 1), 12000); // April
    EXPECT_EQ(restsaldoImMonat(r, m, 4), 9000);  // July, after the first repayment
    EXPECT_EQ(restsaldoImMonat(r, m, 13), 0);    // April 2027, repaid

    // A leftover of 0.0000004 from rounding must count as repaid, so the result is exactly 0.
    KreditReihen rest;
    rest.auszahlungen = {{jan2026, 1.0000004}};
    rest.tilgungen = {{jan2026, 1.0}};
    EXPECT_EQ(restsaldoImMonat(rest, modell(), 0), 0);
}

// The one-run series must give bit for bit the month-by-month sums, also when a second payout comes
// after repayments have begun and amounts have cents.
TEST(Kredite, RestsaldenGleichRestsaldoImMonat)
{
    PlanModell m = modell(3);
    m.startDate = Datum{2026, 3, 1};
    // Seven and eleven months are not multiples of a quarter, so the uneven amounts are split into
    // 3 and 4 parts. The first loan repays in July, before the September payout, which mixes both
    // kinds of booking. Floating-point sums depend on their order, so the comparison is exact and
    // has no tolerance.
    Tilgungsdarlehen a = ratenkredit(12345.67, 0.06, 7);
    a.auszahlung = Datum{2026, 4, 1};
    Tilgungsdarlehen b = ratenkredit(9876.54, 0.04, 11);
    b.auszahlung = Datum{2026, 9, 1};
    m.ratendarlehen = {a, b};
    const KreditReihen r = berechneKredite(m);
    const std::vector<double> reihe = restsaldenImMonat(r, m, 36);
    ASSERT_EQ(reihe.size(), 36u);
    for (int p = 0; p < 36; ++p)
        EXPECT_EQ(reihe[static_cast<std::size_t>(p)], restsaldoImMonat(r, m, p)) << "Monat " << p;
}

// Tiny and non-finite amounts leave no entry at all, not even a zero one. The size is judged
// without its sign: -1e-10 is kept while 1e-11 is dropped. Later amounts for the same month are
// added to the first.
TEST(Kredite, AddiereImMonatUebergehtWinzigesUndUngueltiges)
{
    std::map<int, double> karte;
    addiereImMonat(karte, 1, 1e-11);
    addiereImMonat(karte, 2, std::nan(""));
    addiereImMonat(karte, 3, INFINITY);
    EXPECT_TRUE(karte.empty());
    addiereImMonat(karte, 4, -1e-10);
    addiereImMonat(karte, 4, 2.0);
    EXPECT_EQ(karte, (std::map<int, double>{{4, 2.0 - 1e-10}}));
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

TEST(Kredite, PlanDokument)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/kredite_plan.json");
    const PlanModell m = lesePlan(Json::parse(datei));
    const auto verlauf = sammleKreditUebersicht(m);
    ASSERT_EQ(verlauf.size(), 2u);
    EXPECT_EQ(verlauf[0].art, "ratendarlehen");
    EXPECT_DOUBLE_EQ(verlauf[0].ersteRateMitZinsen, 3180);
    EXPECT_EQ(verlauf[1].art, "annuitaetendarlehen");
    // The index is the position in the document's annuity list, though this course is the only
    // annuity in the result.
    EXPECT_EQ(verlauf[1].index, 1);
    EXPECT_EQ(verlauf[1].anzahlRaten, 302);
    // Repaid long after the plan end: debt remains at the end, the schedule still ends at 0.
    EXPECT_GT(verlauf[1].restschuldAmPlanende, 90000);
    EXPECT_TRUE(verlauf[1].vollstaendigGetilgt);
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

// Goes in through the plan document instead of a model, and the first repayment falls in January
// 2026.
TEST(Kredite, UebersichtEinesPlans)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/darlehen_vor_plan.json");
    const Plan plan("p1", std::make_shared<Json>(Json::parse(datei)));
    const auto verlauf = kreditUebersicht(plan);
    ASSERT_EQ(verlauf.size(), 1u);
    EXPECT_EQ(verlauf[0].ersterTilgungsmonat, 2026 * 12);
    EXPECT_NEAR(verlauf[0].restschuldAmPlanende, 4000, 1e-9);
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

// The maps drop what is not finite, so only the course itself can tell such a loan.
TEST(Kredite, UebersichtLehntNichtEndlicheZahlenAb)
{
    struct Fall
    {
        const char* name;
        std::function<void(PlanModell&)> setze;
    };
    // 10000 * 1e308 overflows to infinity. The last case is different: 1e305 is finite, and so is
    // a quarter's interest on it of 1.25e303, yet the overview has to reject it too.
    const Fall faelle[] = {
        {"Ratendarlehen mit Zins 1e308",
         [](PlanModell& m) { m.ratendarlehen = {ratenkredit(10000, 1e308, 24)}; }},
        {"Annuität mit Zins 1e308", [](PlanModell& m) { m.annuitaetendarlehen = {annuitaet(10000, 1e308)}; }},
        {"Betrag 1e305", [](PlanModell& m) { m.ratendarlehen = {ratenkredit(1e305, 0.05, 0)}; }},
    };
    for (const Fall& f : faelle) {
        PlanModell m = modell();
        f.setze(m);
        EXPECT_THROW(sammleKreditUebersicht(m), RechenFehler) << f.name;
    }
    // An ordinary loan must still pass, or a check that always throws would satisfy the cases
    // above.
    PlanModell m = modell();
    m.ratendarlehen = {ratenkredit(10000, 0.05, 24)};
    EXPECT_EQ(sammleKreditUebersicht(m).size(), 1u);
}

} // namespace
} // namespace kwx
