/*
 * Checks three steps of the cash calculation on a shared working state: booking private needs and
 * grants, iterating interest and taxes, and closing the totals. Each test builds a model, a
 * Rechenkern from it and an Arbeitsstand from that, fills in the series its step reads, and calls
 * that one step. Series are indexed from January of the start year, so a plan starting in April
 * uses index 3 first. The interest step calls back for taxes on each pass, because taxes depend on
 * interest and interest on the balance after taxes.
 */
#include "calc/liquiditaet.h"

#include "modell_bau.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kwx {
namespace {

using test::zahlung;

PrivatPosition privatKosten(double monatlich)
{
    PrivatPosition p;
    p.name = "Lebenshaltung";
    p.monatlich = monatlich;
    return p;
}

// One row per combination of legal form, private needs taken over, surplus paid in and grant
// amount. The order of the expected fields matters, as the rows are filled by position.
struct PrivatFall
{
    const char* name;
    bool kapital;
    bool uebernehmen;
    bool einlage;
    double zuschuss;
    // expected in the grant month (month 2)
    double entnahmen, zuschussPrivat, einzZuschuss, gzEinlage, lqZuschussPrivat, lqGz, lqFoerder, sonstige;
};

TEST(PrivatUndZuschuss, BedarfZuschussUndEntnahmen)
{
    // Private needs are 1500 and other withdrawals 200. A grant of 1000 covers part of the needs
    // and leaves 500 to withdraw; one of 2000 leaves a surplus of 500, which is paid in or stays
    // private. Any grant switches off the 200, so 1500 + 200 = 1700 is withdrawn just in the row
    // without one. If needs are not taken over, the grant is a receipt of the business.
    const PrivatFall faelle[] = {
        {"Bedarf 1500, Zuschuss 1000", false, true, false, 1000, 500, 1000, 0, 0, 0, 1000, 0, 0},
        {"Zuschuss 2000 als Einlage", false, true, true, 2000, 0, 2000, 0, 500, 0, 2000, 0, 0},
        {"Zuschuss 2000 privat", false, true, false, 2000, 0, 2000, 0, 0, 500, 2000, 0, 0},
        {"nicht uebernommen", false, false, false, 1000, 0, 0, 1000, 0, 0, 1000, 0, 0},
        {"nicht uebernommen, kein Zuschuss", false, false, false, 0, 200, 0, 0, 0, 0, 0, 0, 200},
        {"uebernommen, kein Zuschuss", false, true, false, 0, 1700, 0, 0, 0, 0, 0, 0, 200},
        {"Kapitalgesellschaft", true, true, false, 1000, 0, 0, 1000, 0, 0, 0, 1000, 0},
    };
    for (const PrivatFall& f : faelle) {
        SCOPED_TRACE(f.name);
        PlanModell m = test::grundModell(2026, 1, 3);
        m.kapitalgesellschaft = f.kapital;
        m.privatUebernehmen = f.uebernehmen;
        m.gzUeberschussEinlage = f.einlage;
        m.sonstigeEntnahmen = 200;
        m.privatPositionen = {privatKosten(1500)};
        // Without an amount the grant list stays empty, because an entry by itself may stop the
        // other withdrawals.
        if (f.zuschuss != 0) m.gruenderzuschuss = {zahlung(2026, 3, f.zuschuss)};
        const Rechenkern kern(m);
        Arbeitsstand st(kern);
        buchePrivatUndFoerderung(st);
        EXPECT_DOUBLE_EQ(st.privatentnahmen[2], f.entnahmen);
        EXPECT_DOUBLE_EQ(st.zuschussPrivat[2], f.zuschussPrivat);
        EXPECT_DOUBLE_EQ(st.einzZuschuss[2], f.einzZuschuss);
        EXPECT_DOUBLE_EQ(st.gzEinlage[2], f.gzEinlage);
        EXPECT_DOUBLE_EQ(st.lqZuschussPrivat[2], f.lqZuschussPrivat);
        EXPECT_DOUBLE_EQ(st.lqGruendungszuschuss[2], f.lqGz);
        EXPECT_DOUBLE_EQ(st.lqFoerdermittel[2], f.lqFoerder);
        EXPECT_DOUBLE_EQ(st.lqSonstigePrivat[2], f.sonstige);
        EXPECT_DOUBLE_EQ(st.lqPrivatBedarf[2], f.uebernehmen && !f.kapital ? 1500 : 0);
        // Corporation: the grant is funding of the business, shown as its own detail line.
        EXPECT_EQ(st.detailFoerdermittel.size(), f.kapital ? 1u : 0u);
    }
}

// The January grant lies before the April start and is booked nowhere, yet its presence still
// stops the other withdrawals of 300 in every month. The funding payment in 2030 lies past the
// three years and is left out.
TEST(PrivatUndZuschuss, ZuschussAusserhalbDesPlansStopptSonstigeEntnahmen)
{
    PlanModell m = test::grundModell(2026, 4, 3);
    m.sonstigeEntnahmen = 300;
    m.gruenderzuschuss = {zahlung(2026, 1, 800)}; // before the April start
    m.eigenmittel = {zahlung(2026, 2, 5000), zahlung(2026, 4, 1000)};
    Foerderung f;
    f.name = "Meistergruendung";
    f.zahlungen = {zahlung(2026, 6, 5000), zahlung(2030, 1, 1)};
    m.foerdermittel = {f};
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    buchePrivatUndFoerderung(st);
    for (int i = 0; i < st.M; ++i) {
        EXPECT_EQ(st.lqSonstigePrivat[i], 0) << i;
        EXPECT_EQ(st.gruendungszuschussReihe[i], 0) << i;
    }
    EXPECT_EQ(st.einzEigenmittel[1], 0); // dated before the start: ignored
    EXPECT_EQ(st.einzEigenmittel[3], 1000);
    EXPECT_EQ(st.einzZuschuss[5], 5000);
    ASSERT_EQ(st.detailFoerdermittel.size(), 1u);
    EXPECT_EQ(st.detailFoerdermittel[0].name, "Meistergruendung");
    EXPECT_EQ(st.detailFoerdermittel[0].werte[5], 5000);
}

// A state with fixed receipts and payments before interest; taxes from the callback.
struct ZinsFall
{
    PlanModell modell;
    Rechenkern kern;
    Arbeitsstand st;
    explicit ZinsFall(PlanModell m) : modell(m), kern(m), st(kern) {}
};

TEST(Zinsschleife, OhneZinssaetzeZweiDurchlaeufe)
{
    // Negative rates act like 0. Two passes are the minimum, since the second has to confirm that
    // the yearly sums no longer change.
    for (const auto& [soll, haben] : {std::pair{0.0, 0.0}, std::pair{-0.05, -0.01}}) {
        PlanModell m = test::grundModell(2026, 1, 3);
        m.sollzins = soll;
        m.habenzins = haben;
        ZinsFall z(m);
        z.st.einzahlungenVorZinsen[0] = 1000;
        z.st.auszahlungenVorSteuern[3] = 5000;
        int aufrufe = 0;
        EXPECT_EQ(iteriereZinsenUndSteuern(z.st, [&](Arbeitsstand&) { ++aufrufe; }), 2);
        EXPECT_EQ(aufrufe, 2);
        for (int i = 0; i < z.st.M; ++i) {
            EXPECT_EQ(z.st.sollzinsenMonat[i], 0);
            EXPECT_EQ(z.st.habenzinsenMonat[i], 0);
        }
        // banksaldo is the opening balance: the 5000 paid in month 3 first show in month 4, as
        // 1000 - 5000.
        EXPECT_EQ(z.st.banksaldo[4], -4000);
    }
}

// Interest is charged on the opening balance, so the March payment costs nothing until April.
// April then takes 1 % of 10000 = 100, and May 1 % of 10100 = 101.
TEST(Zinsschleife, ZinsenAufAnfangssaldoUndLetzterDurchlaufNachVorschrift)
{
    PlanModell m = test::grundModell(2026, 3, 3);
    m.sollzins = 0.12; // 1 % a month
    m.habenzins = 0.06;
    ZinsFall z(m);
    z.st.auszahlungenVorSteuern[2] = 10000; // -10,000 from the end of March
    z.st.einzahlungenVorZinsen[14] = 30000;
    // Tax payments that depend on the yearly overdraft interest: 10 % of the first year's sum in
    // December. Records which sums each pass saw.
    std::vector<double> gesehen;
    const int durchlaeufe = iteriereZinsenUndSteuern(z.st, [&](Arbeitsstand& a) {
        gesehen.push_back(a.jahresSollzinsen[0]);
        // Each pass works on the same state, so the callback must replace the last pass's taxes;
        // adding to them would pile the payments up.
        std::fill(a.ausEst.begin(), a.ausEst.end(), 0.0);
        a.ausEst[11] = 0.1 * a.jahresSollzinsen[0];
    });
    // The tax booked in December moves balances from January on, so second-year interest changes
    // once more after the first-year sum has settled, which takes at least a third pass.
    ASSERT_GE(durchlaeufe, 3);
    ASSERT_LE(durchlaeufe, 31);
    EXPECT_EQ(static_cast<int>(gesehen.size()), durchlaeufe);
    EXPECT_EQ(z.st.banksaldo[2], 0); // start month opens at 0
    EXPECT_EQ(z.st.sollzinsenMonat[1], 0);
    EXPECT_EQ(z.st.sollzinsenMonat[2], 0);
    EXPECT_DOUBLE_EQ(z.st.sollzinsenMonat[3], 100); // 1 % of -10,000 opening April
    EXPECT_NEAR(z.st.sollzinsenMonat[4], 101, 1e-9);
    // The last pass's tax payment was computed from the sums of the pass before, which differ from
    // the final sums by less than 1e-6.
    EXPECT_NEAR(z.st.ausEst[11], 0.1 * gesehen.back(), 1e-12);
    EXPECT_NEAR(gesehen.back(), z.st.jahresSollzinsen[0], 1e-6);
    // The final stored sums are those of the month values.
    double summe = 0;
    for (int i = 0; i < 12; ++i)
        summe += z.st.sollzinsenMonat[i];
    EXPECT_DOUBLE_EQ(z.st.jahresSollzinsen[0], summe);
    // Credit interest once the balance is positive.
    EXPECT_GT(z.st.habenzinsenMonat[16], 0);
    EXPECT_EQ(z.st.sollzinsenMonat[16], 0);
}

// Each pass adds 1000 of tax, which shifts later interest by about 8.33 a month, far above the
// 1e-6 limit. The cap has to end the loop, with a result and no exception.
TEST(Zinsschleife, HoechstensEinunddreissigDurchlaeufe)
{
    PlanModell m = test::grundModell(2026, 1, 3);
    m.sollzins = 0.1;
    ZinsFall z(m);
    z.st.auszahlungenVorSteuern[0] = 1000;
    // A tax step that never settles (each pass pays more).
    double mehr = 0;
    EXPECT_EQ(iteriereZinsenUndSteuern(z.st, [&](Arbeitsstand& a) { a.ausEst[5] = (mehr += 1000); }), 31);
}

TEST(Liquiditaet, IdentitaetenUndPrivaterZuschuss)
{
    PlanModell m = test::grundModell(2026, 1, 3);
    ZinsFall z(m);
    Arbeitsstand& st = z.st;
    st.einzahlungenVorZinsen[0] = 2000;
    st.auszahlungenVorSteuern[1] = 500;
    st.zuschussPrivat[1] = 1000;
    st.gzEinlage[1] = 300;
    st.habenzinsenMonat[2] = 5;
    st.sollzinsenMonat[3] = 7;
    st.darlehenszinsenKasse[3] = 11;
    // Opening balances are given by hand to fit the flows: 2000, then 2000 - 500, then 1500 + 5.
    // Assigning the list cuts the series to four values, so it is widened again to the 36 plan
    // months.
    st.banksaldo = {0, 2000, 1500, 1505};
    st.banksaldo.resize(36, 0.0);
    schliesseLiquiditaet(st);
    EXPECT_EQ(st.ueberdeckung[1], -500);
    // The privately used part of the grant, 1000 - 300 = 700, is added to both receipts and
    // payments. Payments become 500 + 700 = 1200 and the surplus stays at -500.
    EXPECT_EQ(st.summeEinzahlungen[1], 700);
    EXPECT_EQ(st.summeAuszahlungen[1], 1200);
    // Only the overdraft interest of 7 lowers the surplus in this step: 1505 - 7 = 1498. The loan
    // interest of 11 appears in the interest line alone, as 7 + 11 = 18.
    EXPECT_EQ(st.ueberdeckungKum[3], 1498);
    EXPECT_EQ(st.einzHabenzinsen[2], 5);
    EXPECT_EQ(st.ausZinsen[3], 18);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(st.summeEinzahlungen[i] - st.summeAuszahlungen[i], st.ueberdeckung[i]);
        EXPECT_DOUBLE_EQ(st.banksaldo[i] + st.ueberdeckung[i], st.ueberdeckungKum[i]);
    }
}

} // namespace
} // namespace kwx
