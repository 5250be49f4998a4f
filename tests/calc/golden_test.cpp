// Three complete plans, checked against figures worked out by hand. Each plan's derivation is written
// beside its expectations; amounts per month unless a year is named. Grid month m: m = 0 is January
// of the first plan year.

#include "calc/kontostand.h"
#include "calc/rechenkern.h"
#include "core/plan_lesen.h"
#include "modell_bau.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kwx {
namespace {

Json leseDokument(const std::string& datei)
{
    std::ifstream ein(std::string(KWX_TEST_DATEN) + "/calc/daten/" + datei);
    std::stringstream text;
    text << ein.rdbuf();
    return Json::parse(text.str());
}

struct Monatswert
{
    const char* reihe;
    int monat;
    double wert;
};

struct Jahreswerte
{
    const char* reihe;
    double jahr[3];
};

void pruefeMonate(const Rechenergebnis& e, std::initializer_list<Monatswert> werte)
{
    for (const Monatswert& w : werte) {
        EXPECT_NEAR(reihe(e, w.reihe)[w.monat], w.wert, 1e-6) << w.reihe << "[" << w.monat << "]";
    }
}

void pruefeJahre(const Rechenergebnis& e, std::initializer_list<Jahreswerte> werte)
{
    for (const Jahreswerte& w : werte)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(summeImPlanjahr(e, w.reihe, k), w.jahr[k], 1e-6) << w.reihe << " Jahr " << k;
        }
}

// The identities between the liquidity series, in every month.
void pruefeIdentitaeten(const Rechenergebnis& e, int s)
{
    const Reihe& ein = reihe(e, "summeEinzahlungen");
    const Reihe& aus = reihe(e, "summeAuszahlungen");
    const Reihe& ueber = reihe(e, "ueberdeckung");
    const Reihe& kum = reihe(e, "ueberdeckungKum");
    const Reihe& saldo = reihe(e, "banksaldo");
    EXPECT_EQ(saldo[s], 0);
    double laufend = 0;
    for (std::size_t m = 0; m < ueber.size(); ++m) {
        EXPECT_NEAR(ein[m] - aus[m], ueber[m], 1e-6) << m;
        laufend += ueber[m];
        EXPECT_NEAR(kum[m], laufend, 1e-6) << m;
        if (static_cast<int>(m) >= s) {
            EXPECT_NEAR(saldo[m] + ueber[m], kum[m], 1e-6) << m;
            EXPECT_NEAR(kontostandMonatsende(e, static_cast<int>(m)), kum[m], 1e-6) << m;
        }
        if (m + 1 < ueber.size() && static_cast<int>(m) >= s) {
            EXPECT_NEAR(saldo[m + 1], kum[m], 1e-6) << m;
        }
    }
    const std::vector<DetailZeile>& zinsen = *e.details.finde("zinsen");
    for (std::size_t m = 0; m < ueber.size(); ++m) {
        EXPECT_NEAR(zinsen[0].werte[m] + zinsen[1].werte[m] + zinsen[2].werte[m], reihe(e, "zinsen")[m],
                    1e-9);
    }
}

// Sole proprietor, VAT monthly (accrual), staff, one machine, income and trade tax. Start April 2026
// (s = 3), 3 years.
//   Revenue 10 x 1,000 = 10,000 + 19 % VAT 1,900, received half in the month, half a month later.
//   Wood 2,000 + 380 VAT, paid one month later; rent 1,000 + 190 VAT; insurance 100 without VAT;
//   journeyman 2,000 x 1.2 = 2,400; saw 12,000 + 2,280 VAT in April, paid at once, depreciated over
//   60 months: 200 a month; own funds 20,000 in April. No interest: the balance never falls below 0.
//   VAT April: owed 1,900 - claim (380 + 190 + 2,280) = -950, refunded in May. From May on each
//   month's 1,900 - 570 = 1,330 is paid the following month; March of year 3 is never settled.
//   Year 1 (9 months): 90,000 - 18,000 - 9,000 - 900 - 21,600 - 1,800 = 38,700; years 2 and 3:
//   120,000 - 24,000 - 12,000 - 1,200 - 28,800 - 2,400 = 51,600.
//   Trade tax: (38,700 - 24,500) x 0.035 x 4 = 1,988, paid in May, August, November (662.67 each,
//   February lies before the start); later (51,600 - 24,500) x 0.14 = 3,794, 948.50 a quarter.
//   Income tax 30 %: 11,610, paid in June, September, December (3,870 each); later 15,480.
//   Surplus: April 25,950 - 17,970 = 7,980; May 11,900 + 950 - 6,070 - 662.67 = 6,117.33; a plain
//   month 11,900 - 6,070 - 1,330 = 4,500, less that month's tax payment. Year 1: 32,662; years 2, 3:
//   54,000 - 3,794 - 15,480 = 34,726 each.
TEST(GoldenPlan, EinzelunternehmenMitUstUndPersonal)
{
    const Json dokument = leseDokument("golden_einzelunternehmen.json");
    const PlanModell modell = lesePlan(dokument);
    const Rechenergebnis e = Rechenkern(modell).berechne();
    pruefeIdentitaeten(e, 3);
    pruefeMonate(e, {
                        {"erloese", 2, 0},
                        {"banksaldo", 2, 0},
                        {"erloese", 3, 10000},
                        {"einzForderungen", 3, 5000},
                        {"einzUst", 3, 950},
                        {"einzEigenmittel", 3, 20000},
                        {"ausInvest", 3, 12000},
                        {"investUst", 3, 2280},
                        {"vorsteuer", 3, 2470},
                        {"abschreibungen", 3, 200},
                        {"ausWareneinkauf", 3, 0},
                        {"ausPersonal", 3, 2400},
                        {"ueberdeckung", 3, 7980},
                        {"gewerbesteuer", 3, 1988.0 / 9},
                        {"einkommensteuer", 3, 1290},
                        {"einzUstErstattung", 4, 950},
                        {"ustZahllast", 4, 0},
                        {"ausWareneinkauf", 4, 2000},
                        {"vorsteuer", 4, 570},
                        {"ausGewst", 4, 1988.0 / 3},
                        {"ueberdeckung", 4, 6117.0 + 1.0 / 3},
                        {"ustZahllast", 5, 1330},
                        {"ausEst", 5, 3870},
                        {"ueberdeckungKum", 11, 32662},
                        {"ausGewst", 13, 948.5},
                        {"ustZahllast", 35, 1330},
                        {"einzForderungen", 35, 10000},
                        {"ueberdeckungKum", 35, 102114},
                    });
    pruefeJahre(e, {
                       {"erloese", {90000, 120000, 120000}},
                       {"einzForderungen", {85000, 120000, 120000}},
                       {"einzUst", {16150, 22800, 22800}},
                       {"summeWareneinsatz", {18000, 24000, 24000}},
                       {"raumkosten", {9000, 12000, 12000}},
                       {"versicherungen", {900, 1200, 1200}},
                       {"betrieblicheKosten", {9900, 13200, 13200}},
                       {"personalkosten", {21600, 28800, 28800}},
                       {"abschreibungen", {1800, 2400, 2400}},
                       {"zinsen", {0, 0, 0}},
                       {"gewinnVorSteuern", {38700, 51600, 51600}},
                       {"gewerbesteuer", {1988, 3794, 3794}},
                       {"einkommensteuer", {11610, 15480, 15480}},
                       {"gewinnNachSteuern", {36712, 47806, 47806}},
                       {"ausGewst", {1988, 3794, 3794}},
                       {"ausEst", {11610, 15480, 15480}},
                       {"vorsteuer", {7030, 6840, 6840}},
                       {"ustZahllast", {9310, 15960, 15960}},
                       {"einzUstErstattung", {950, 0, 0}},
                       {"ueberdeckung", {32662, 34726, 34726}},
                   });
    // Lowest balance is the first month; the reserve of 5,000 is always kept.
    const auto [monat, saldo] = tiefsterKontostand(e, 3);
    EXPECT_EQ(monat, 3);
    EXPECT_NEAR(saldo, 7980, 1e-6);
    EXPECT_EQ(zusaetzlicherFinanzierungsbedarf(dokument.value("liquiditaetsreserve", 0.0), saldo), 0);
}

// Corporation, VAT quarterly, an instalment loan, a server, trade and corporation tax, an assessed
// corporation tax for 2027. Start January 2026 (s = 0), 3 years.
//   Licences 20 x 1,000 = 20,000 + 3,800 VAT with a term of one month (received from February; the
//   last December's revenue falls after the plan). Office 3,000 + 570 VAT. Server 24,000 + 4,560
//   VAT in January, 500 depreciation a month over 48 months. Own funds 25,000 in January, funding
//   6,000 in March.
//   Loan 36,000 at 6 %, monthly, 36 months: 1,000 repaid each month from February; interest 0.5 % of
//   the balance before the payment: 180, 175, ... Year sums 1,705 (11 payments), 1,170, 450.
//   Profit: 240,000 - 36,000 - 6,000 - loan interest: 196,295 / 196,830 / 197,550.
//   Trade tax 14 % without allowance: 27,481.30 / 27,556.20 / 27,657; corporation tax 15 %:
//   29,444.25 / 29,524.50 / 29,632.50 with 5.5 % surcharge 1,619.43375 / 1,623.8475 / 1,629.7875.
//   The P&L of 2027 shows the assessment 10,550: 10,000 corporation tax, 550 surcharge; payments
//   still follow the computed amounts (a quarter each in March, June, September, December).
//   VAT Q1: 3 x 3,800 - 3 x 570 - 4,560 = 5,130 paid in April; then 9,690 a quarter; the last
//   quarter of 2028 is not settled.
//   Surplus year 1: receipts 36,000 + 25,000 + 6,000 + 11 x 23,800 = 328,800; payments 12 x 3,570 +
//   28,560 + 1,705 + 11,000 + 24,510 + 27,481.30 + 31,063.68375 = 167,159.98375 -> 161,640.01625.
//   Year 2: 285,600 - (42,840 + 1,170 + 12,000 + 38,760 + 27,556.20 + 31,148.3475) = 132,125.4525.
//   Year 3: 285,600 - (42,840 + 450 + 12,000 + 38,760 + 27,657 + 31,262.2875) = 132,630.7125.
TEST(GoldenPlan, KapitalgesellschaftMitKreditUndGewerbesteuer)
{
    const PlanModell modell = lesePlan(leseDokument("golden_kapitalgesellschaft.json"));
    const Rechenergebnis e = Rechenkern(modell).berechne();
    pruefeIdentitaeten(e, 0);
    pruefeMonate(e, {
                        {"einzKredit", 0, 36000},
                        {"kreditAuszahlung", 0, 36000},
                        {"ausInvest", 0, 24000},
                        {"vorsteuer", 0, 5130},
                        {"einzEigenmittel", 0, 25000},
                        {"abschreibungen", 0, 500},
                        {"zinsen", 0, 0},
                        {"ueberdeckung", 0, 28870},
                        {"zinsen", 1, 180},
                        {"ausZinsen", 1, 180},
                        {"kreditZinsen", 1, 180},
                        {"ausTilgung", 1, 1000},
                        {"ausGewst", 1, 6870.325},
                        {"einzForderungen", 1, 20000},
                        {"einzUst", 1, 3800},
                        {"ueberdeckung", 1, 12179.675},
                        {"einzZuschuss", 2, 6000},
                        {"lqFoerdermittel", 2, 6000},
                        {"ausKst", 2, 7765.9209375},
                        {"zinsen", 2, 175},
                        {"ustZahllast", 3, 5130},
                        {"ustZahllast", 6, 9690},
                        {"ustZahllast", 12, 9690},
                        {"koerperschaftsteuer", 12, 10000.0 / 12},
                        {"solidaritaetszuschlag", 12, 550.0 / 12},
                        {"kreditRestsaldo", 0, 36000},
                        {"kreditRestsaldo", 11, 25000},
                        {"kreditRestsaldo", 35, 1000},
                        {"ueberdeckungKum", 35, 161640.01625 + 132125.4525 + 132630.7125},
                    });
    pruefeJahre(e, {
                       {"erloese", {240000, 240000, 240000}},
                       {"einzForderungen", {220000, 240000, 240000}},
                       {"abschreibungen", {6000, 6000, 6000}},
                       {"zinsen", {1705, 1170, 450}},
                       {"ausZinsen", {1705, 1170, 450}},
                       {"ausTilgung", {11000, 12000, 12000}},
                       {"gewinnVorSteuern", {196295, 196830, 197550}},
                       {"gewerbesteuer", {27481.3, 27556.2, 27657}},
                       {"koerperschaftsteuer", {29444.25, 10000, 29632.5}},
                       {"solidaritaetszuschlag", {1619.43375, 550, 1629.7875}},
                       {"einkommensteuer", {0, 0, 0}},
                       {"gewinnNachSteuern", {137750.01625, 158723.8, 138630.7125}},
                       {"ausGewst", {27481.3, 27556.2, 27657}},
                       {"ausKst", {31063.68375, 31148.3475, 31262.2875}},
                       {"ausEst", {0, 0, 0}},
                       {"ustZahllast", {24510, 38760, 38760}},
                       {"privatentnahmen", {0, 0, 0}},
                       {"ueberdeckung", {161640.01625, 132125.4525, 132630.7125}},
                   });
    const std::vector<DetailZeile>& foerder = *e.details.finde("lqFoerdermittel");
    ASSERT_EQ(foerder.size(), 1u);
    EXPECT_EQ(foerder[0].name, "Innovationsgutschein");
    EXPECT_EQ(tiefsterKontostand(e, 0).first, 0);
}

// Small founder without VAT liability, start-up grant, private costs taken over, overdraft.
// Start July 2026 (s = 6), 3 years, no income or trade tax.
//   Revenue 500 (no VAT charged), received at once; phone 50 + 19 % = 59.50 booked gross.
//   Private need: 1,000 rent + 500 insurance - 250 child benefit = 1,250; year 2: rent x 1.02 ->
//   1,020 + 250 = 1,270; year 3: 1,040.40 + 250 = 1,290.40.
//   Grant 1,500 July to December: it covers the need, the surplus 250 goes into the business
//   (gzUeberschussEinlage); other withdrawals of 100 never happen because a grant is planned.
//   Surplus: July 500 + 2,000 + 250 - 59.50 = 2,690.50; August to December 690.50 -> 6,143 at the end
//   of 2026. 2027: 500 - 59.50 - 1,270 = -829.50 a month: 336.50 at the end of July, -493 at the end
//   of August. Overdraft interest 1 % a month on the opening balance from September: 4.93,
//   13.2743, 21.702043, 30.21406343 (sum 70.12040643); end of 2027 -3,881.12040643. 2028: b' =
//   1.01 b + 500 - 59.50 - 1,290.40 each month: interest 38.8112040643 in January ...
//   141.60695970136027 in December (sum 1,072.2825234073935), end -15,152.202929837387.
//   Start-grid overdraft interest, July to June: 0; 70.12040643 + January to June 2028 =
//   438.0851179131779; July to December 2028 = 704.3178119242157.
TEST(GoldenPlan, GruenderMitZuschussUndPrivatkosten)
{
    const Json dokument = leseDokument("golden_gruender.json");
    const PlanModell modell = lesePlan(dokument);
    const Rechenergebnis e = Rechenkern(modell).berechne();
    pruefeIdentitaeten(e, 6);
    pruefeMonate(e, {
                        {"erloese", 5, 0},
                        {"privatBedarf", 5, 0},
                        {"ueberdeckung", 6, 2690.5},
                        {"einzUst", 6, 0},
                        {"betrieblicheKosten", 6, 59.5},
                        {"kommunikation", 6, 59.5},
                        {"ausBetrieblich", 6, 59.5},
                        {"gzEinlage", 6, 250},
                        {"zuschussPrivat", 6, 1500},
                        {"lqGruendungszuschuss", 6, 1500},
                        {"lqZuschussPrivat", 6, 0},
                        {"einzZuschuss", 6, 0},
                        {"privatentnahmen", 6, 0},
                        {"lqSonstigePrivat", 6, 0},
                        {"lqPrivatBedarf", 6, 1250},
                        {"summeEinzahlungen", 6, 4000},
                        {"summeAuszahlungen", 6, 1309.5},
                        {"ueberdeckungKum", 11, 6143},
                        {"privatentnahmen", 12, 1270},
                        {"lqPrivatBedarf", 24, 1290.4},
                        {"banksaldo", 19, 336.5},
                        {"sollzinsen", 13, 0},
                        {"ueberdeckungKum", 19, -493},
                        {"banksaldo", 20, -493},
                        {"zinsen", 20, 4.93},
                        {"ausZinsen", 20, 4.93},
                        {"sollzinsen", 14, 4.93}, // start grid: l = 20 - 6
                        {"gewinnVorSteuern", 20, 440.5 - 4.93},
                        {"ueberdeckungKum", 23, -3881.12040643},
                        {"zinsen", 35, 141.60695970136027},
                        {"ueberdeckungKum", 35, -15152.202929837387},
                    });
    pruefeJahre(e, {
                       {"erloese", {3000, 6000, 6000}},
                       {"betrieblicheKosten", {357, 714, 714}},
                       {"privatBedarf", {7500, 15240, 15484.8}},
                       {"privatentnahmen", {0, 15240, 15484.8}},
                       {"zuschussPrivat", {9000, 0, 0}},
                       {"gzEinlage", {1500, 0, 0}},
                       {"lqGruendungszuschuss", {9000, 0, 0}},
                       {"lqSonstigePrivat", {0, 0, 0}},
                       {"zinsen", {0, 70.12040643, 1072.2825234073935}},
                       {"gewinnVorSteuern", {2643, 5286 - 70.12040643, 5286 - 1072.2825234073935}},
                       {"einkommensteuer", {0, 0, 0}},
                       {"summeEinzahlungen", {14000, 6000, 6000}},
                       {"summeAuszahlungen", {7857, 6000 + 10024.12040643, 6000 + 11271.082523407387}},
                       {"ueberdeckung", {6143, -10024.12040643, -11271.082523407387}},
                       // Start grid: spans of twelve months from July.
                       {"sollzinsen", {0, 438.0851179131779, 704.3178119242157}},
                   });
    const auto [monat, saldo] = tiefsterKontostand(e, 6);
    EXPECT_EQ(monat, 35);
    EXPECT_NEAR(saldo, -15152.202929837387, 1e-6);
    EXPECT_NEAR(zusaetzlicherFinanzierungsbedarf(dokument.value("liquiditaetsreserve", 0.0), saldo),
                16152.202929837387, 1e-6);
}

} // namespace
} // namespace kwx
