/*
 * Checks the routines that post plan lines into the monthly arrays of an Arbeitsstand: revenue,
 * costs, goods and services, staff and investments. Each test first completes a PlanModell, builds
 * a Rechenkern from it and an Arbeitsstand on that, then posts and reads the arrays. The thread
 * through all of them is timing: income or expense belongs to the month it arises in, while cash
 * moves by the payment term or distribution, and what falls after the last month, index 35, is
 * dropped.
 */
#include "calc/buchung.h"

#include "modell_bau.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::einmal;
using test::grundModell;
using test::konstant;

struct Fall
{
    const char* name;
    bool ist;
    // When true, ziel applies and the plan's distribution is ignored, even for a term of 0; when
    // false, ziel has no effect.
    bool hatZiel;
    int ziel;
    std::vector<double> verteilung;
    int monat;                     // revenue month j
    // Net amounts; the VAT received is checked as 19 % of each.
    std::vector<double> eingang;   // expected receipts from month j on
    std::vector<double> ustSchuld; // expected VAT owed from month j on
};

TEST(Erloesbuchung, ZahlungszielVerteilungUndUstTermin)
{
    // With a term of 2, the 1000 of month 4 arrive in month 6. The 190 VAT are owed in month 4
    // under "Soll" and in month 6 under "Ist". With a distribution, "Ist" splits the debt like the
    // receipts: 500, 300 and 200 give 95, 57 and 38. The cases for month 35 list one value, since
    // no later month exists.
    const Fall faelle[] = {
        {"eigenes Ziel 2, Soll", false, true, 2, {}, 4, {0, 0, 1000}, {190, 0, 0}},
        {"eigenes Ziel 2, Ist", true, true, 2, {}, 4, {0, 0, 1000}, {0, 0, 190}},
        {"Ziel 0 geschrieben: alles sofort", false, true, 0, {0.5, 0.5}, 4, {1000, 0, 0}, {190, 0, 0}},
        {"ohne Ziel: Verteilung", false, false, 0, {0.5, 0.3, 0.2}, 4, {500, 300, 200}, {190, 0, 0}},
        {"Verteilung unter Ist", true, false, 0, {0.5, 0.3, 0.2}, 4, {500, 300, 200}, {95, 57, 38}},
        {"Verteilung unter 1 senkt die Schuld", false, false, 0, {0.5}, 4, {500, 0, 0}, {95, 0, 0}},
        {"leere Verteilung: nichts eingenommen", false, false, 0, {}, 4, {0, 0, 0}, {0, 0, 0}},
        {"letzter Monat, Ziel 1, Soll", false, true, 1, {}, 35, {0}, {190}},
        {"letzter Monat, Ziel 1, Ist", true, true, 1, {}, 35, {0}, {0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        PlanModell m = grundModell();
        m.ustPflicht = true;
        m.istVersteuerung = f.ist;
        m.forderungsverteilung = f.verteilung;
        ErloesPosition p = test::zeile(m, "Umsatz", einmal(m, f.monat, 1000), 0.19);
        p.hatZahlungsziel = f.hatZiel;
        p.zahlungsziel = f.ziel;
        const Rechenkern kern(m);
        Arbeitsstand st(kern);
        std::vector<DetailZeile> details;
        bucheErloesPositionen(st, {p}, st.erloese, details);
        EXPECT_DOUBLE_EQ(st.erloese[f.monat], 1000);
        // The length of eingang sets how many months are checked, so f.monat + k must stay below
        // 36 and ustSchuld needs at least as many entries.
        for (std::size_t k = 0; k < f.eingang.size(); ++k) {
            EXPECT_NEAR(st.einzForderungen[f.monat + k], f.eingang[k], 1e-9) << k;
            EXPECT_NEAR(st.einzUst[f.monat + k], 0.19 * f.eingang[k], 1e-9) << k;
            EXPECT_NEAR(st.ustSchuld[f.monat + k], f.ustSchuld[k], 1e-9) << k;
        }
        ASSERT_EQ(details.size(), 1u);
        EXPECT_EQ(details[0].name, "Umsatz");
        EXPECT_DOUBLE_EQ(details[0].werte[f.monat], 1000);
    }
}

// Lines with their own term and lines on the plan's distribution, one after the other in one list:
// each line receives by its own pattern, whatever the line before it used.
TEST(Erloesbuchung, EigeneZieleUndVerteilungImWechsel)
{
    PlanModell m = grundModell();
    m.ustPflicht = true;
    m.forderungsverteilung = {0.5, 0.0, 0.5};
    const auto mitZiel = [&](const char* name, int monat, double betrag, int ziel) {
        ErloesPosition p = test::zeile(m, name, einmal(m, monat, betrag), 0.19);
        p.hatZahlungsziel = true;
        p.zahlungsziel = ziel;
        return p;
    };
    // A moves from month 4 to 6, B splits into 50 in months 10 and 12 with nothing in 11, C
    // arrives at once in 20, D keeps only its first half in 34, and E would arrive in month 38 and
    // so never does.
    const GeteilteListe<ErloesPosition> zeilen = {
        mitZiel("A", 4, 1000, 2), test::zeile(m, "B", einmal(m, 10, 100), 0.19), mitZiel("C", 20, 10, 0),
        test::zeile(m, "D", einmal(m, 34, 100), 0.19), mitZiel("E", 35, 1, 3)};
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    std::vector<DetailZeile> details;
    bucheErloesPositionen(st, zeilen, st.erloese, details);
    std::vector<double> eingang(36, 0.0);
    eingang[6] = 1000;
    eingang[10] = 50;
    eingang[12] = 50;
    eingang[20] = 10;
    eingang[34] = 50; // the other half would come after the plan
    for (std::size_t i = 0; i < eingang.size(); ++i)
        EXPECT_NEAR(st.einzForderungen[i], eingang[i], 1e-9) << i;
    // Accrual VAT is owed in the revenue month, also for shares received after the plan end.
    EXPECT_NEAR(st.ustSchuld[34], 19, 1e-9);
    // Line E: its VAT is owed although its money comes after the plan.
    EXPECT_NEAR(st.ustSchuld[35], 0.19, 1e-9);
    EXPECT_NEAR(st.ustSchuld[10], 19, 1e-9);
    ASSERT_EQ(details.size(), 5u);
    EXPECT_EQ(details[3].name, "D");
    EXPECT_DOUBLE_EQ(details[3].werte[34], 100);
}

TEST(Erloesbuchung, OhneUstPflichtKeineUstUndVorStartNichts)
{
    // Months count from January even when the start is later, so the April start is index 3.
    // ustPflicht stays as grundModell sets it, and the line's rate of 0.19 must then have no
    // effect.
    PlanModell m = grundModell(2026, 4);
    m.forderungsverteilung = {1.0};
    const ErloesPosition p = test::zeile(m, "Umsatz", konstant(m, 100), 0.19);
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    std::vector<DetailZeile> details;
    bucheErloesPositionen(st, {p}, st.erloese, details);
    EXPECT_EQ(st.erloese[2], 0); // before the April start
    // The detail line is cut off before the start just like the total.
    EXPECT_EQ(details[0].werte[2], 0);
    EXPECT_EQ(st.erloese[3], 100);
    EXPECT_EQ(st.einzForderungen[3], 100);
    EXPECT_EQ(st.einzUst[3], 0);
    EXPECT_EQ(st.ustSchuld[3], 0);
}

TEST(Kostenbuchung, BruttoOhneUstPflichtNettoMitVorsteuerSonst)
{
    for (const bool ust : {false, true}) {
        SCOPED_TRACE(ust);
        PlanModell m = grundModell();
        m.ustPflicht = ust;
        m.kosten = KostenKategorien({{"raumkosten", {test::kosten("Miete", einmal(m, 5, 100), 0.19, 1)}}});
        const Rechenkern kern(m);
        Arbeitsstand st(kern);
        bucheKostenKategorie(st, "raumkosten", m.kosten[0].second);
        // Without VAT liability the tax is a cost, so 119 is both expense and payment; with it,
        // the expense is 100 and the 19 become input tax.
        const double aufwand = ust ? 100 : 119;
        ASSERT_EQ(st.kategorien.size(), 1u);
        EXPECT_NEAR(st.kategorien[0].second[5], aufwand, 1e-9);
        EXPECT_NEAR(st.betrieblicheKosten[5], aufwand, 1e-9);
        EXPECT_NEAR(st.ausBetrieblich[6], aufwand, 1e-9);
        // Input tax is posted with the payment in month 6, while the claim to it below arises with
        // the cost in month 5.
        EXPECT_NEAR(st.vorsteuer[6], ust ? 19 : 0, 1e-9);
        EXPECT_NEAR(st.vorsteuerAnspruch[5], ust ? 19 : 0, 1e-9);
        ASSERT_EQ(st.detailKosten.size(), 1u);
        EXPECT_EQ(st.detailKosten[0].bereich, "raumkosten");
    }
}

TEST(Kostenbuchung, ZahlungenNachPlanendeEntfallen)
{
    PlanModell m = grundModell();
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    Monatswerte zahlungen(36, 0.0);
    // The return value holds the expense by month of origin, and the payments are written into the
    // last argument three months later.
    const Monatswerte x = zahlungenMitZiel(st, Monatswerte(36, 10.0), 0.0, 3, zahlungen);
    EXPECT_EQ(x[35], 10);
    EXPECT_EQ(zahlungen[35], 10); // from month 32
    double summe = 0;
    for (double z : zahlungen)
        summe += z;
    // Months 0 to 32 are paid within the plan, 33 times 10.
    EXPECT_EQ(summe, 330); // months 33..35 would be paid after the plan
    EXPECT_EQ(zahlungen[2], 0);
}

TEST(Wareneinsatz, ProvisionMitKurzerSatzlisteUndEigenerUstUndZiel)
{
    PlanModell m = grundModell();
    m.ustPflicht = true;
    ErloesPosition e = test::zeile(m, "Umsatz", konstant(m, 1000), 0.19);
    // Only three rates are given; from month 3 on there is no commission, and the last rate is not
    // carried forward.
    e.provision = std::vector<double>{0.1, 0.1, 0.05};
    ErloesPosition ohne = test::zeile(m, "Miete", konstant(m, 500));
    // A rate this high would add 250 a month if it were counted, so a mistake could not go
    // unnoticed.
    ohne.provision = std::vector<double>(36, 0.5);
    m.erloese = {e};
    m.sonstigeErtraege = {ohne}; // other income carries no commission
    m.provision.ustSatz = 0.19;
    m.provision.zahlungsziel = 1;
    ErloesPosition ware = test::zeile(m, "Bohnen", konstant(m, 200), 0.07);
    ware.zahlungsziel = 2;
    ware.gruppe = "Lebensmittel";
    m.wareneinkauf = {ware};
    m.fremdleistungen = {test::zeile(m, "Grafik", einmal(m, 0, 300), 0.19)};
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    std::vector<DetailZeile> details;
    // Only this call passes provisionsBasis, which keeps other income out of the commission.
    // Revenue is posted before bucheWareneinsatz, which needs that base.
    bucheErloesPositionen(st, m.erloese, st.erloese, details, &st.provisionsBasis);
    bucheErloesPositionen(st, m.sonstigeErtraege, st.sonstErtraege, details);
    bucheWareneinsatz(st);
    EXPECT_NEAR(st.provision[0], 100, 1e-9);
    EXPECT_NEAR(st.provision[2], 50, 1e-9);
    EXPECT_EQ(st.provision[3], 0);
    EXPECT_NEAR(st.ausFremdleistungen[0], 300, 1e-9); // services without term
    EXPECT_NEAR(st.ausFremdleistungen[1], 100, 1e-9); // commission of month 0 a month later
    // Just the commission's VAT, 0.19 times 100: the service had its input tax in month 0, and the
    // goods are not paid before month 2.
    EXPECT_NEAR(st.vorsteuer[1], 19, 1e-9);
    EXPECT_NEAR(st.wareneinkauf[0], 200, 1e-9);
    EXPECT_EQ(st.ausWareneinkauf[1], 0);
    EXPECT_NEAR(st.ausWareneinkauf[2], 200, 1e-9);
    // Commission and services share the payment array but can still be told apart here.
    EXPECT_NEAR(st.fremdleistungenOhneProvision[0], 300, 1e-9);
    // The details come in the order goods, services, commission, the last under a name in angle
    // brackets instead of a line's own.
    ASSERT_EQ(st.detailWareneinsatz.size(), 3u);
    EXPECT_EQ(st.detailWareneinsatz[0].bereich, "wareneinkauf");
    EXPECT_EQ(st.detailWareneinsatz[0].gruppe, "Lebensmittel");
    EXPECT_EQ(st.detailWareneinsatz[1].bereich, "fremdleistungen");
    EXPECT_EQ(st.detailWareneinsatz[2].name, "<provision>");
    EXPECT_EQ(st.detailWareneinsatz[2].bereich, "fremdleistungen");
}

// Two people at 1000 plus 20 % social cost make 2400 a month. The March start is index 2, so index
// 1 stays empty, and wages are paid in the month they arise.
TEST(Personal, KostenAbStartmonatOhneUstUndZiel)
{
    PlanModell m = grundModell(2026, 3);
    PersonalPosition p;
    p.name = "Aushilfe";
    p.sozialSatz = 0.2;
    p.anzahl = konstant(m, 2);
    p.gehalt = konstant(m, 1000);
    m.personal = {p};
    const Rechenkern kern(m);
    Arbeitsstand st(kern);
    buchePersonal(st);
    EXPECT_EQ(st.personalkosten[1], 0);
    EXPECT_NEAR(st.personalkosten[2], 2400, 1e-9);
    EXPECT_EQ(st.ausPersonal, st.personalkosten);
    ASSERT_EQ(st.detailPersonal.size(), 1u);
    EXPECT_NEAR(st.detailPersonal[0].werte[35], 2400, 1e-9);
}

TEST(Investition, KaufUndZahlung)
{
    struct IFall
    {
        const char* name;
        bool ust;
        std::optional<Datum> datum;
        double netto;
        int monat;      // expected purchase month, -1 for none
        // Net with VAT liability and gross without it, because the tax cannot then be reclaimed.
        double zahlung; // expected ausInvest in the payment month (month + 2)
    };
    // The plan starts in March 2026, so a purchase in January 2026 lies before it although its
    // index 0 exists. January 2029 would be index 36, one past the end.
    const IFall faelle[] = {
        {"mit USt", true, Datum{2026, 5, 1}, 1000, 4, 1000},
        {"ohne USt brutto", false, Datum{2026, 5, 1}, 1000, 4, 1190},
        {"vor dem Start", true, Datum{2026, 1, 1}, 1000, -1, 0},
        {"ohne Datum", true, std::nullopt, 1000, -1, 0},
        {"Preis 0", true, Datum{2026, 5, 1}, 0, -1, 0},
        {"nach dem Plan", true, Datum{2029, 1, 1}, 1000, -1, 0},
    };
    for (const IFall& f : faelle) {
        SCOPED_TRACE(f.name);
        PlanModell m = grundModell(2026, 3);
        m.ustPflicht = f.ust;
        Investition inv;
        inv.datum = f.datum;
        inv.nettopreis = f.netto;
        inv.ustSatz = 0.19;
        inv.zahlungsziel = 2;
        const Rechenkern kern(m);
        Arbeitsstand st(kern);
        bucheInvestition(st, inv);
        // The sum over all months shows that a rejected purchase left nothing anywhere, not just
        // nothing in one expected month.
        double summe = 0;
        for (double v : st.investitionen)
            summe += v;
        // Stops here because -1 is no index for the checks below.
        if (f.monat < 0) {
            EXPECT_EQ(summe, 0);
            continue;
        }
        // The purchase value stays net in both VAT cases; only the payment differs.
        EXPECT_EQ(st.investitionen[f.monat], 1000);
        EXPECT_NEAR(st.investUst[f.monat], 190, 1e-9); // also without VAT liability
        EXPECT_NEAR(st.ausInvest[f.monat + 2], f.zahlung, 1e-9);
        EXPECT_NEAR(st.vorsteuer[f.monat + 2], f.ust ? 190 : 0, 1e-9);
        EXPECT_NEAR(st.vorsteuerAnspruch[f.monat], f.ust ? 190 : 0, 1e-9);
    }
}

} // namespace
} // namespace kwx
