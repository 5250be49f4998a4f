/*
 * Checks how yearly taxes are computed from profit and then spread over months, once as expense
 * and once as payments. The helpers supply a model with fixed rates and a yearly profit base, and
 * expected values follow from those rates. Assessments in the model are keyed by tax, year and
 * sometimes month, and the tests pin where each kind takes effect: yearly ones on the expense,
 * monthly ones on the payments. The final test repeats the main paths with a plan read from a data
 * file.
 */
#include "calc/steuern.h"

#include "core/plan_lesen.h"

#include <gtest/gtest.h>

#include <fstream>

#include <numeric>

namespace kwx {
namespace {

// Trade tax works out at 0.035 * 4.0 = 14 % of the profit above the allowance of 24500. Legal form
// and trade tax liability keep their defaults, so tests that depend on them set them explicitly.
PlanModell modell(Datum start = {2026, 1, 1}, int jahre = 3)
{
    PlanModell m;
    m.startDate = start;
    m.years = jahre;
    m.gewstMesszahl = 0.035;
    m.gewstHebesatz = 4.0;
    m.gewstFreibetrag = 24500;
    m.kstSatz = 0.15;
    m.soliSatz = 0.055;
    m.estSatz = 0.3;
    return m;
}

SteuerBasis basis(std::vector<double> ergebnis)
{
    // The length has to be taken before the vector is moved; read afterwards, it would no longer
    // be that of the profit series, and the two interest series would not match it.
    const std::size_t n = ergebnis.size();
    return SteuerBasis{std::move(ergebnis), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
}

// Sums the half-open range from von up to but not including bis, so 12 and 24 select the second
// year.
double summe(const std::vector<double>& w, int von, int bis)
{
    return std::accumulate(w.begin() + von, w.begin() + bis, 0.0);
}

TEST(Steuern, KoerperschaftsteuersatzMitAbsenkung)
{
    struct Fall
    {
        bool absenkung;
        int jahr;
        double satz;
        double erwartet;
    };
    // The rate falls by one percentage point a year from 2028 and stays five points lower from
    // 2032 on. A rate of 3 % would turn negative that way and is held at zero instead.
    const Fall faelle[] = {
        {true, 2026, 0.15, 0.15}, {true, 2027, 0.15, 0.15}, {true, 2028, 0.15, 0.14},
        {true, 2029, 0.15, 0.13}, {true, 2030, 0.15, 0.12}, {true, 2031, 0.15, 0.11},
        {true, 2032, 0.15, 0.10}, {true, 2040, 0.15, 0.10}, {false, 2032, 0.15, 0.15},
        {true, 2032, 0.03, 0.0},
    };
    for (const Fall& f : faelle)
        EXPECT_NEAR(kstSatzMitAbsenkung(f.absenkung, f.jahr, f.satz), f.erwartet, 1e-12) << f.jahr;

    PlanModell m = modell({2026, 1, 1}, 8);
    m.kstAbsenkung = true;
    // The second argument is a plan year index: with a 2026 start, 2 means 2028 and 7 means 2033.
    EXPECT_NEAR(kstSatzImJahr(m, 2), 0.14, 1e-12);
    EXPECT_NEAR(kstSatzImJahr(m, 7), 0.10, 1e-12);
}

TEST(Steuern, Jahressteuern)
{
    struct Fall
    {
        const char* name;
        bool kapitalgesellschaft;
        bool gewstPflicht;
        double ergebnis, sollzinsen, habenzinsen;
        Jahressteuern erwartet;
    };
    // Sole trader: (60000 - 24500) * 0.14 = 4970, and income tax is 30 % of the full 60000, with
    // trade tax not deducted. Corporation: no allowance, so 60000 * 0.14 = 8400, plus 15 % = 9000
    // and 5.5 % of that = 495. Bank interest changes the profit first: 10300 - 500 + 200 = 10000,
    // taxed at 30 %. A loss gives zero, not a negative tax.
    const Fall faelle[] = {
        {"Einzelunternehmen", false, true, 60000, 0, 0, {4970, 0, 0, 18000}},
        {"Kapitalgesellschaft ohne Freibetrag", true, true, 60000, 0, 0, {8400, 9000, 495, 0}},
        {"ohne Gewerbesteuerpflicht", false, false, 60000, 0, 0, {0, 0, 0, 18000}},
        {"Verlustjahr", true, true, -1000, 0, 0, {0, 0, 0, 0}},
        {"Gewinn unter dem Freibetrag", false, true, 20000, 0, 0, {0, 0, 0, 6000}},
        {"Bankzinsen gehen in den Gewinn ein", false, false, 10300, 500, 200, {0, 0, 0, 3000}},
    };
    for (const Fall& f : faelle) {
        PlanModell m = modell();
        m.kapitalgesellschaft = f.kapitalgesellschaft;
        m.gewstPflicht = f.gewstPflicht;
        const SteuerBasis b{{f.ergebnis, 0, 0}, {f.sollzinsen, 0, 0}, {f.habenzinsen, 0, 0}};
        const Jahressteuern t = jahressteuern(m, 0, b);
        EXPECT_NEAR(t.gewerbesteuer, f.erwartet.gewerbesteuer, 1e-9) << f.name;
        EXPECT_NEAR(t.koerperschaftsteuer, f.erwartet.koerperschaftsteuer, 1e-9) << f.name;
        EXPECT_NEAR(t.solidaritaetszuschlag, f.erwartet.solidaritaetszuschlag, 1e-9) << f.name;
        EXPECT_NEAR(t.einkommensteuer, f.erwartet.einkommensteuer, 1e-9) << f.name;
    }
}

TEST(Steuern, VerlustjahrLaesstFolgejahrUnberuehrtUndJahrAusserhalbIstNull)
{
    PlanModell m = modell();
    const SteuerBasis b = basis({-50000, 10000, 0});
    EXPECT_EQ(jahressteuern(m, 0, b).einkommensteuer, 0);
    // The loss of 50000 is not carried forward; the next year pays 30 % of its own 10000.
    EXPECT_DOUBLE_EQ(jahressteuern(m, 1, b).einkommensteuer, 3000);
    // The base holds a fourth year with a profit, so the zero comes from the plan's three years
    // and not from a lack of data.
    EXPECT_EQ(jahressteuern(m, 3, basis({1, 1, 1, 10000})).einkommensteuer, 0);
    EXPECT_EQ(jahressteuern(m, -1, b).einkommensteuer, 0);
}

TEST(Steuern, JahresbescheidErsetztBerechneteBetraege)
{
    PlanModell m = modell();
    m.kapitalgesellschaft = true;
    m.gewstPflicht = true;
    // The corporation tax figure includes the solidarity surcharge and is split by the surcharge
    // rate: 10550 / 1.055 = 10000, leaving 550. The trade tax figure is taken over as it stands.
    m.steuerbescheide = {{"kst:2027", 10550.0}, {"gewst:2027", 1234.0}, {"est:2027", 999.0}};
    const Jahressteuern berechnet{1, 2, 3, 4};
    const Jahressteuern t = mitSteuerbescheid(m, 1, berechnet);
    EXPECT_NEAR(t.koerperschaftsteuer, 10000, 1e-9);
    EXPECT_NEAR(t.solidaritaetszuschlag, 550, 1e-9);
    EXPECT_EQ(t.gewerbesteuer, 1234);
    EXPECT_EQ(t.einkommensteuer, 4); // no income tax key for a corporation

    // The keys name 2027, so year index 0 keeps its computed amounts.
    const Jahressteuern anderesJahr = mitSteuerbescheid(m, 0, berechnet);
    EXPECT_EQ(anderesJahr.koerperschaftsteuer, 2);
    // An assessment counts only if the tax applies to the business. Without trade tax liability
    // the computed 1 stays; as a non-corporation the income tax key takes effect and the
    // corporation tax key no longer does.
    m.gewstPflicht = false;
    EXPECT_EQ(mitSteuerbescheid(m, 1, berechnet).gewerbesteuer, 1);
    m.kapitalgesellschaft = false;
    EXPECT_EQ(mitSteuerbescheid(m, 1, berechnet).einkommensteuer, 999);
    EXPECT_EQ(mitSteuerbescheid(m, 1, berechnet).koerperschaftsteuer, 2);
}

// A yearly assessment replaces the expense of that year, while payments still follow the computed
// tax: 60000 * 0.15 = 9000 plus 495 surcharge. Four payment dates give 2373.75 each, the first of
// 2027 in March at index 14.
TEST(Steuern, BescheidWirktAufGuvNichtAufZahlungen)
{
    PlanModell m = modell();
    m.kapitalgesellschaft = true;
    m.kstMonate = {3, 6, 9, 12};
    m.steuerbescheide = {{"kst:2027", 10550.0}};
    const SteuerBasis b = basis({0, 60000, 0});
    const SteuerAufwand a = steuerAufwandReihen(m, b);
    EXPECT_NEAR(summe(a.koerperschaftsteuer, 12, 24), 10000, 1e-9);
    EXPECT_NEAR(summe(a.solidaritaetszuschlag, 12, 24), 550, 1e-9);
    EXPECT_NEAR(a.koerperschaftsteuer[12], 10000.0 / 12, 1e-9);
    const SteuerZahlungen z = steuerZahlungen(m, b);
    EXPECT_NEAR(summe(z.koerperschaftsteuer, 12, 24), 9000 + 495, 1e-9);
    EXPECT_NEAR(z.koerperschaftsteuer[14], (9000 + 495) / 4.0, 1e-9);
    EXPECT_TRUE(z.einkommensteuer == std::vector<double>(36, 0.0));
}

TEST(Steuern, GuvVerteiltAufMonateImPlan)
{
    PlanModell m = modell({2026, 10, 1}, 2);
    // The yearly tax is divided by the months of that year inside the plan. The second year is
    // complete: 12000 * 0.3 / 12 = 300, the same monthly amount as the short first year.
    const SteuerAufwand a = steuerAufwandReihen(m, basis({3000, 12000}));
    EXPECT_EQ(a.einkommensteuer[8], 0);
    EXPECT_DOUBLE_EQ(a.einkommensteuer[9], 300); // 900 over October to December
    EXPECT_DOUBLE_EQ(a.einkommensteuer[11], 300);
    EXPECT_DOUBLE_EQ(a.einkommensteuer[12], 300);
}

TEST(Steuern, ZahlungsmonateImErstenJahr)
{
    struct Fall
    {
        const char* name;
        Datum start;
        GeteilteListe<int> monate;
        std::vector<std::pair<int, double>> erwartetErstesJahr; // month index, share of the yearly amount
    };
    // Payment months are one-based, the expected indices zero-based. Dates before the start drop
    // out and the remaining ones share the full yearly amount. If none remain, nothing is paid in
    // that year. Months 0 and 13 are ignored and a repeated 6 counts once, which leaves two
    // halves.
    const Fall faelle[] = {
        {"Start November: alles im Dezember", {2026, 11, 1}, {3, 6, 9, 12}, {{11, 1.0}}},
        {"Start Dezember ohne Zahlungsmonat", {2026, 12, 1}, {3, 6, 9}, {}},
        {"ungueltige und doppelte Monate", {2026, 1, 1}, {0, 13, 6, 6, 12}, {{5, 0.5}, {11, 0.5}}},
    };
    for (const Fall& f : faelle) {
        PlanModell m = modell(f.start, 2);
        m.kapitalgesellschaft = true;
        m.kstMonate = f.monate;
        const std::vector<Jahressteuern> jahre{{0, 1000, 55, 0}, {0, 2000, 110, 0}};
        const auto w = steuerZahlungsReihe(
            m, "kst", true, m.kstMonate,
            [](const Jahressteuern& t) { return t.koerperschaftsteuer + t.solidaritaetszuschlag; }, jahre);
        ASSERT_EQ(w.size(), 24u);
        std::vector<double> soll(12, 0.0);
        for (const auto& [monat, anteil] : f.erwartetErstesJahr)
            soll[static_cast<std::size_t>(monat)] = 1055 * anteil;
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(w[i], soll[i], 1e-9) << f.name << ", Monat " << i;
        // The second year pays exactly its own 2000 + 110, even where the first year had no
        // payment date, so unpaid tax does not move over.
        EXPECT_NEAR(summe(w, 12, 24), 2110, 1e-9) << f.name;
    }
}

TEST(Steuern, VorauszahlungsUndNachzahlungsbescheide)
{
    PlanModell m = modell({2026, 3, 1}, 3);
    m.gewstPflicht = true;
    m.gewstMonate = {5, 8, 11};
    // Three parts with the suffix -nach mean a back payment for one year, due in a given month;
    // two parts with a month mean a prepayment. Entries with a malformed month, a missing part or
    // a month outside March 2026 to December 2028 are skipped. The wrong ones carry 50 each, so a
    // mistake would show in the total below.
    m.steuerbescheide = {
        {"gewst:2027-02", 700.0},          // prepayment in a month without a payment
        {"gewst:2027-05", 100.0},          // replaces the computed share
        {"est-nach:2026:2027-08", -300.0}, // refund
        {"est-nach:2026:2027-8", 50.0},    // not a month
        {"est-nach:2026:2026-01", 50.0},   // before the start month
        {"est-nach:2026:2029-01", 50.0},   // after the plan
        {"est-nach:2027-08", 50.0},        // two parts only
        {"gewst-nach:2026:2027-08", 40.0},
    };
    // February 2027 is month index 13. Months without an entry and other taxes return no value,
    // which differs from an assessed amount of zero.
    EXPECT_EQ(bescheidVorauszahlung(m, "gewst", 13), 700.0);
    EXPECT_FALSE(bescheidVorauszahlung(m, "gewst", 12));
    EXPECT_FALSE(bescheidVorauszahlung(m, "kst", 13));

    const SteuerZahlungen z = steuerZahlungen(m, basis({84500, 84500, 84500}));
    // 60,000 above the allowance times 0.14, in three shares.
    EXPECT_NEAR(z.gewerbesteuer[13], 700, 1e-9);
    // The assessed 100 replaces the share of 8400 / 3 = 2800 for May only. The other dates keep
    // their 2800 and do not make up the difference, and the back payment of 40 is added on top in
    // August.
    EXPECT_NEAR(z.gewerbesteuer[16], 100, 1e-9);
    EXPECT_NEAR(z.gewerbesteuer[19], 2800 + 40, 1e-9);
    EXPECT_NEAR(z.gewerbesteuer[22], 2800, 1e-9);
    // 25,350 income tax a year, quarterly; August 2027 carries the refund.
    EXPECT_NEAR(z.einkommensteuer[19], -300, 1e-9);
    EXPECT_NEAR(z.einkommensteuer[20], 25350 / 4.0, 1e-9);
    EXPECT_NEAR(summe(z.einkommensteuer, 0, 36), 25350 * 3 - 300,
                1e-6); // March start: all four dates of 2026 count

    // Not liable: assessed prepayments and back payments are ignored too.
    m.gewstPflicht = false;
    EXPECT_TRUE(steuerZahlungen(m, basis({84500, 84500, 84500})).gewerbesteuer ==
                std::vector<double>(36, 0.0));
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

TEST(Steuern, PlanDokument)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/calc/daten/steuern_plan.json");
    const PlanModell m = lesePlan(Json::parse(datei));
    // The profits are supplied here and not calculated from the plan; the file contributes the
    // rates, the legal form, the payment dates and the assessments.
    const SteuerBasis b = basis({60000, 60000, 60000});
    const SteuerAufwand a = steuerAufwandReihen(m, b);
    EXPECT_NEAR(summe(a.gewerbesteuer, 0, 12), 8400, 1e-9);
    // Here too the assessed amounts show up in the expense of 2027, since 60000 at 15 % would give
    // only 9000.
    EXPECT_NEAR(summe(a.koerperschaftsteuer, 12, 24), 10000, 1e-9);
    EXPECT_NEAR(summe(a.solidaritaetszuschlag, 12, 24), 550, 1e-9);
    EXPECT_TRUE(a.einkommensteuer == std::vector<double>(36, 0.0));
    const SteuerZahlungen z = steuerZahlungen(m, b);
    EXPECT_NEAR(z.gewerbesteuer[13], 700, 1e-9);
    // A quarter of the computed 8400 plus a back payment of 40 in August 2027.
    EXPECT_NEAR(z.gewerbesteuer[19], 2100 + 40, 1e-9);
}

} // namespace
} // namespace kwx
