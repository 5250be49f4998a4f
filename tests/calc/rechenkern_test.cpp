/*
 * Runs the calculation core on small hand-built plans and compares its monthly series with figures
 * worked out by hand. Most tests take a model from grundModell, change a few fields, call berechne
 * and read series by key through reihe. Two grids matter: on the calendar grid index 0 is January
 * of the first plan year, on the start grid it is the start month. Other tests cover refused
 * plans, private needs, the transfer of loan months and the timing line. The last test switches
 * shared diagnostic state, so it resets the log before and after.
 */
#include "calc/rechenkern.h"

#include "calc/kontostand.h"
#include "core/diagnose.h"

#include "modell_bau.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace kwx {
namespace {

using test::einmal;
using test::grundModell;
using test::konstant;

TEST(Monatsfunktionen, AbsoluterMonatUndSchluessel)
{
    // An absolute month is year * 12 plus the zero-based month: 2024 * 12 + 11 = 24299. The key
    // turns that back into a one-based month and pads the year to four digits.
    EXPECT_EQ(absoluterMonat(Datum{2024, 12, 1}), 24299);
    EXPECT_EQ(monatsSchluessel(24299), "2024-12");
    EXPECT_EQ(monatsSchluessel(24288), "2024-01");
    EXPECT_EQ(monatsSchluessel(12 * 999 + 4), "0999-05");
    const Rechenkern kern(grundModell(2026, 7, 3));
    EXPECT_EQ(kern.basisMonat(), 2026 * 12);
    EXPECT_EQ(kern.startMonatsIndex(), 6);
    // Plan months count from January of the start year, not from the start month, so November 2025
    // is -2. The plan itself is the half-open range 6 to 36: months before July and the first
    // month after year three are both outside.
    EXPECT_EQ(kern.planMonatVonDatum(Datum{2025, 11, 1}), -2);
    EXPECT_FALSE(kern.liegtImPlan(5));
    EXPECT_TRUE(kern.liegtImPlan(6));
    EXPECT_FALSE(kern.liegtImPlan(36));
}

TEST(Ergebnis, FesteSchluesselInKatalogfolgeUndKategorienNachBetriebskosten)
{
    PlanModell m = grundModell();
    m.kosten =
        KostenKategorien({{"sonstigeKosten", {}}, {"raumkosten", {test::kosten("Miete", konstant(m, 100))}}});
    const Rechenergebnis e = Rechenkern(m).berechne();
    std::vector<std::string> erwartet(festeReihenSchluessel.begin(), festeReihenSchluessel.end());
    // Cost categories sit behind the first nine fixed keys and keep the order of the model, not an
    // alphabetical one. Adding a fixed series ahead of them changes this offset.
    erwartet.insert(erwartet.begin() + 9, {"sonstigeKosten", "raumkosten"});
    EXPECT_EQ(e.reihen.schluessel(), erwartet);
    for (const auto& [k, r] : e.reihen)
        EXPECT_EQ(r.size(), 36u) << k;
    EXPECT_EQ(e.details.schluessel(),
              std::vector<std::string>(detailGruppenSchluessel.begin(), detailGruppenSchluessel.end()));
    EXPECT_EQ(reihe(e, "raumkosten")[0], 100);
    EXPECT_EQ(reihe(e, "sonstigeKosten")[0], 0);

    const Rechenergebnis ohne = Rechenkern(grundModell()).berechne();
    EXPECT_EQ(ohne.reihen.size(), 62u);
    EXPECT_FALSE(ohne.reihen.enthaelt("raumkosten"));
    // A category that the plan does not have and a key that exists nowhere fail in the same way,
    // so a mistyped key cannot pass as a series of zeros.
    EXPECT_THROW(reihe(ohne, "raumkosten"), std::logic_error);
    EXPECT_THROW(reihe(ohne, "gibtsnicht"), std::logic_error);
}

TEST(Ergebnis, DezemberstartStartrasterUndVorStartLeer)
{
    PlanModell m = grundModell(2026, 12, 3);
    m.erloese = {test::zeile(m, "Umsatz", konstant(m, 100))};
    // The whole amount is collected in the month of the sale, so December closes with a bank
    // balance of 100. At 12 % a year, the following month earns 100 * 0.12 / 12 = 1.
    m.forderungsverteilung = {1.0};
    m.habenzins = 0.12;
    const Rechenergebnis e = Rechenkern(m).berechne();
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(reihe(e, "erloese")[i], 0);
        EXPECT_EQ(reihe(e, "banksaldo")[i], 0);
    }
    EXPECT_EQ(reihe(e, "erloese")[11], 100);
    // Credit interest of grid month 12 (opening balance 100, 1 % a month) is start-grid entry 1.
    EXPECT_DOUBLE_EQ(reihe(e, "einzHabenzinsen")[12], 1);
    EXPECT_DOUBLE_EQ(reihe(e, "habenzinsen")[1], 1);
    // Start-grid entry l stands for grid month 11 + l. With 36 grid months only entries 0 to 24
    // lie in the plan; the rest of the series keeps its full length and stays zero.
    for (int l = 25; l < 36; ++l)
        EXPECT_EQ(reihe(e, "habenzinsen")[l], 0) << l;
    // The three interest detail lines add up to `zinsen`.
    const auto& zinsen = *e.details.finde("zinsen");
    ASSERT_EQ(zinsen.size(), 3u);
    EXPECT_EQ(zinsen[2].name, "<habenzinsen>");
    for (int i = 0; i < 36; ++i)
        EXPECT_DOUBLE_EQ(zinsen[0].werte[i] + zinsen[1].werte[i] + zinsen[2].werte[i], reihe(e, "zinsen")[i]);
}

// With a January start the offset between the two grids is zero, so the interest series must match
// entry by entry.
TEST(Ergebnis, JanuarstartStartrasterGleichRaster)
{
    PlanModell m = grundModell(2026, 1, 3);
    m.erloese = {test::zeile(m, "Umsatz", konstant(m, 100))};
    m.forderungsverteilung = {1.0};
    m.habenzins = 0.03;
    const Rechenergebnis e = Rechenkern(m).berechne();
    EXPECT_EQ(reihe(e, "habenzinsen"), reihe(e, "einzHabenzinsen"));
    // Two series of zeros would agree too: the balance earns interest.
    EXPECT_GT(summeImPlanjahr(e, "habenzinsen", 0), 0);
}

// Separates profit and loss, which covers the whole first calendar year, from cash, which begins
// with the start month. The asset costs 12000 over one year, so 1000 a month; the loan costs 12000
// * 0.12 / 12 = 120 a month. March therefore shows a loss of 1120 although no cash moves before
// July.
TEST(Ergebnis, AbschreibungUndDarlehenszinsenVorDemStartmonat)
{
    PlanModell m = grundModell(2026, 7, 3);
    Investition inv;
    inv.name = "Maschine";
    inv.datum = Datum{2026, 3, 1};
    inv.nettopreis = 12000;
    inv.afaJahre = 1;
    m.investitionen = {inv};
    Tilgungsdarlehen kredit;
    kredit.auszahlung = Datum{2026, 1, 1};
    kredit.betrag = 12000;
    kredit.zins = 0.12;
    kredit.monatlich = true; // interest-only: no term
    m.ratendarlehen = {kredit};
    const Rechenergebnis e = Rechenkern(m).berechne();
    // Depreciation from March, before the July start; the purchase itself lies outside the plan.
    EXPECT_DOUBLE_EQ(reihe(e, "abschreibungen")[2], 1000);
    EXPECT_DOUBLE_EQ(reihe(e, "gewinnVorSteuern")[2], -1000 - 120);
    EXPECT_EQ(reihe(e, "investitionen")[2], 0);
    EXPECT_EQ(reihe(e, "ausInvest")[2], 0);
    // Loan interest of February to June is P&L interest only; the payout lies before the start.
    EXPECT_DOUBLE_EQ(reihe(e, "zinsen")[1], 120);
    EXPECT_EQ(reihe(e, "ausZinsen")[1], 0);
    EXPECT_EQ(reihe(e, "einzKredit")[0], 0);
    EXPECT_DOUBLE_EQ(reihe(e, "ausZinsen")[6], 120);
    EXPECT_DOUBLE_EQ(reihe(e, "kreditZinsen")[0], 120); // start grid: July
    // Nothing is repaid on this loan, so the balance at the start month is still the full payout
    // made in January.
    EXPECT_DOUBLE_EQ(reihe(e, "kreditRestsaldo")[0], 12000);
    const std::vector<DetailZeile>& afa = *e.details.finde("abschreibungen");
    ASSERT_EQ(afa.size(), 1u);
    EXPECT_EQ(afa[0].name, "Maschine");
}

// Each block starts from a fresh model and breaks one thing, so a refusal can be traced to that
// single change.
TEST(Ergebnis, UnberechenbarerPlanWirdAbgelehnt)
{
    PlanModell m = grundModell();
    ErloesPosition kurz = test::zeile(m, "Umsatz", std::vector<double>(35, 1.0));
    m.erloese = {kurz};
    EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler);

    m = grundModell();
    m.kosten = KostenKategorien({{"raumkosten", {test::kosten("Miete", std::vector<double>{100})}}});
    EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler);

    m = grundModell();
    PersonalPosition p;
    // Only the headcount is filled in; the salary series keeps its default and does not cover the
    // plan's months.
    p.anzahl = konstant(m, 1);
    m.personal = {p};
    EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler);

    m = grundModell();
    // The category key equals that of a fixed result series, and two series under one key could
    // not be told apart.
    m.kosten = KostenKategorien({{"zinsen", {}}});
    EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler);

    m = grundModell();
    m.years = 0;
    EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler);

    // Amounts near the limit of double: the sums overflow to infinity and NaN, so the plan counts as one
    // that cannot be calculated instead of showing figures. One such month alone is refused as well,
    // since every sum over a period must stay finite.
    for (const double betrag : {1e308, 1e301}) {
        // At 1e308 a month, adding two months already exceeds the largest double, about 1.8e308.
        // At 1e301 the plain total of 36 months is 3.6e302, which a double can still hold, so this
        // case pins a refusal that sets in before that total overflows. The 1e12 plan further down
        // shows that large but plausible amounts pass.
        m = grundModell();
        m.erloese = {test::zeile(m, "Umsatz", konstant(m, betrag), 0.19)};
        EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler) << betrag;
    }
    for (const double betrag :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        m = grundModell();
        // One bad month among valid ones is enough, because NaN and infinity carry over into every
        // sum they enter.
        m.erloese = {test::zeile(m, "Umsatz", einmal(m, 5, betrag))};
        EXPECT_THROW(Rechenkern(m).berechne(), RechenFehler) << betrag;
    }
    m = grundModell();
    m.erloese = {test::zeile(m, "Umsatz", konstant(m, 1e12))};
    EXPECT_NO_THROW(Rechenkern(m).berechne());

    // A short commission list is fine: missing months carry no commission.
    m = grundModell();
    ErloesPosition e = test::zeile(m, "Umsatz", konstant(m, 100));
    // Month 0 carries 10 % of 100 = 10. Unlike prices or salaries, the missing entries count as
    // zero and raise no error.
    e.provision = std::vector<double>{0.1};
    m.erloese = {e};
    const Rechenergebnis r = Rechenkern(m).berechne();
    EXPECT_DOUBLE_EQ(reihe(r, "provision")[0], 10);
    EXPECT_EQ(reihe(r, "provision")[1], 0);
}

// Shortens one monthly series per case and expects the message to name the list, the zero-based
// position and the field. The comparison covers the full text, so changing the wording of the
// message means changing this test.
TEST(Ergebnis, KurzeMonatsreiheNenntIhrenOrt)
{
    const PlanModell basis = grundModell();
    const Reihe kurz = std::vector<double>(35, 1.0);
    PersonalPosition stelle;
    // The headcount has full length, which leaves the salary as the one series that can be
    // reported.
    stelle.anzahl = konstant(basis, 1);
    stelle.gehalt = kurz;
    struct Fall
    {
        const char* ort;
        std::function<void(PlanModell&)> beschaedige;
    };
    const Fall faelle[] = {
        {"erloese[1].preis",
         [&](PlanModell& m) {
             m.erloese = {test::zeile(m, "A", konstant(m, 1)), test::zeile(m, "B", kurz)};
         }},
        {"sonstigeErtraege[0].menge",
         [&](PlanModell& m) {
             ErloesPosition p = test::zeile(m, "A", konstant(m, 1));
             p.menge = kurz;
             m.sonstigeErtraege = {p};
         }},
        {"kosten.raumkosten[0].betrag",
         [&](PlanModell& m) {
             m.kosten = KostenKategorien({{"raumkosten", {test::kosten("Miete", kurz)}}});
         }},
        {"personal[0].gehalt", [&](PlanModell& m) { m.personal = {stelle}; }},
    };
    for (const Fall& f : faelle) {
        // Every case works on its own copy, so damage from one case cannot hide the location
        // expected in the next.
        PlanModell m = basis;
        f.beschaedige(m);
        try {
            Rechenkern(m).berechne();
            // Reached only if berechne returns normally. Without this line a plan that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << f.ort;
        } catch (const RechenFehler& fehler) {
            EXPECT_EQ(std::string(fehler.what()),
                      std::string("Monatsreihe zu kurz: ") + f.ort + " (35 statt 36 Werte)");
        }
    }
}

// Inflation steps up in January, not twelve months after the start: with a July start, index 11
// still holds 1000 and index 12 has the new amount. A start year of 0 means from the second plan
// year on, giving 1000 * 1.02 = 1020 and then 1040.4. With 2028 the first rise falls in the third
// year.
TEST(Privatbedarf, InflationAbJahrUndOhneInflation)
{
    struct Fall
    {
        const char* name;
        int inflationAbJahr;
        bool ohneInflation;
        double jahr2, jahr3;
    };
    const Fall faelle[] = {
        {"ab Jahr 2", 0, false, 1020, 1040.4},
        {"ab Y + 2", 2028, false, 1000, 1020},
        {"ohne Inflation", 0, true, 1000, 1000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        PlanModell m = grundModell(2026, 7, 3);
        m.inflationAbJahr = f.inflationAbJahr;
        PrivatPosition p;
        p.monatlich = 1000;
        p.inflation = 0.02;
        p.ohneInflation = f.ohneInflation;
        PrivatPosition einnahme;
        // An income of zero must leave the need unchanged, which shows that both kinds are added
        // up in one series.
        einnahme.monatlich = 0;
        einnahme.art = PrivatArt::einnahme;
        m.privatPositionen = {p, einnahme};
        const std::vector<double> r = Rechenkern(m).privatBedarfJeMonat();
        EXPECT_EQ(r[5], 0);
        EXPECT_EQ(r[6], 1000);
        EXPECT_EQ(r[11], 1000);
        EXPECT_NEAR(r[12], f.jahr2, 1e-9);
        EXPECT_NEAR(r[35], f.jahr3, 1e-9);
    }
    PlanModell m = grundModell(2026, 1, 3);
    PrivatPosition kindergeld;
    kindergeld.monatlich = 250;
    kindergeld.art = PrivatArt::einnahme;
    m.privatPositionen = {kindergeld};
    EXPECT_EQ(Rechenkern(m).privatBedarfJeMonat()[0], -250); // income exceeds the costs
}

TEST(Kreditmonate, UebertragungNachRasterUndPlan)
{
    const Rechenkern kern(grundModell(2026, 4, 3));
    const int b = kern.basisMonat();
    // Keys are absolute months. The first and last entries lie one month before and one month
    // after the 36-month grid and must be skipped, since they have no slot in the vectors.
    const std::map<int, double> karte{{b - 1, 1}, {b + 1, 2}, {b + 3, 4}, {b + 35, 8}, {b + 36, 16}};
    std::vector<double> guv(36, 0.0), kasse(36, 0.0);
    kern.uebertrageKreditMonate(karte, guv, false);
    // The flag limits the transfer to months from the start month on. February therefore reaches
    // guv but not kasse, while April, the start month at index 3, reaches both: 4 + 4 = 8.
    kern.uebertrageKreditMonate(karte, kasse, true);
    EXPECT_EQ(guv[1], 2);
    EXPECT_EQ(kasse[1], 0);
    EXPECT_EQ(guv[3] + kasse[3], 8);
    EXPECT_EQ(kasse[35], 8);
}

TEST(Zeitmessung, ZeileAbHundertMillisekunden)
{
    // The limit is inclusive: 99 ms yields an empty line and 100 ms the first visible one.
    EXPECT_EQ(zeitmessungsZeile(99), "");
    EXPECT_EQ(zeitmessungsZeile(100), "Rechenkern 100 ms");
    int detailAufrufe = 0;
    const Rechenergebnis e = mitZeitmessung([] { return Rechenkern(grundModell()).berechne(); },
                                            [&] {
                                                ++detailAufrufe;
                                                return std::string();
                                            });
    EXPECT_EQ(e.reihen.size(), 62u);
    EXPECT_EQ(detailAufrufe, 0); // a fast run builds no detail text
}

TEST(Zeitmessung, LangsamerLaufImPruefmodusWirdProtokolliert)
{
    // Log and check mode are shared by the whole process, so the test begins from an empty log to
    // make the line count below meaningful.
    setzeDiagnoseZurueck();
    setzePruefmodusAn(true);
    const auto langsam = [] {
        // Sleeping 105 ms guarantees that the limit of 100 ms is passed. The real duration varies,
        // so the assertions below match only the leading digit 1 and the text after the number.
        std::this_thread::sleep_for(std::chrono::milliseconds(105));
        return Rechenkern(grundModell()).berechne();
    };
    const Rechenergebnis e = mitZeitmessung(langsam, [] { return std::string("3 Jahre, 2 KB Plandaten"); });
    EXPECT_EQ(e.reihen.size(), 62u);
    ASSERT_EQ(diagnoseZeilen().size(), 1u);
    const std::string& zeile = diagnoseZeilen().back();
    EXPECT_NE(zeile.find("  Rechenkern 1"), std::string::npos) << zeile;
    EXPECT_NE(zeile.find(" ms \u00b7 3 Jahre, 2 KB Plandaten"), std::string::npos) << zeile;

    setzePruefmodusAn(false);
    // Equally slow, but with check mode off: the count stays at one, so slowness alone does not
    // write to the log.
    mitZeitmessung(langsam, [] { return std::string("x"); });
    EXPECT_EQ(diagnoseZeilen().size(), 1u);
    setzeDiagnoseZurueck();
}

} // namespace
} // namespace kwx
