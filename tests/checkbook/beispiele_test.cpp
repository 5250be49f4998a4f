// Worked examples of the sheets, read from workbooks of small hand-made plans after LibreOffice has
// recalculated them; each workbook must also agree with the engine.

#include "calc/rechenkern.h"
#include "calc/steuern.h"
#include "checkbook/pruefmappe.h"
#include "pruef_plaene.h"

#include <gtest/gtest.h>

namespace kwx::pruef {
namespace {

PlanModell grund(int jahr, int monat, int jahre)
{
    PlanModell m;
    m.name = "Beispiel";
    m.startDate = Datum{jahr, monat, 1};
    m.years = jahre;
    m.ustPflicht = true;
    m.soliSatz = 0.055;
    // The engine receives nothing from an empty distribution, the workbook reads it as the share 1.
    m.forderungsverteilung = {1.0};
    return m;
}

std::vector<double> reihe(const PlanModell& m, double wert)
{
    return std::vector<double>(m.years * 12u, wert);
}

ErloesPosition linie(const PlanModell& m, const std::string& name, std::vector<double> preis, double ust,
                     std::vector<double> menge = {})
{
    ErloesPosition p;
    p.name = name;
    p.ustSatz = ust;
    p.preis = std::move(preis);
    p.menge = menge.empty() ? reihe(m, 1) : std::move(menge);
    return p;
}

std::vector<double> einmal(const PlanModell& m, int monat, double wert)
{
    std::vector<double> r = reihe(m, 0);
    r.at(static_cast<std::size_t>(monat)) = wert;
    return r;
}

struct Mappe
{
    PruefmappenBau bau;
    test::Neuberechnung r;
    // The recalculated value of a row of a sheet in month k.
    double wert(const std::string& blatt, int zeile, int k) const
    {
        return r.zahl(blatt, monatsSpalte(k) + std::to_string(zeile)).value_or(-99999);
    }
};

// Builds and recalculates the workbook of `m`; the engine's result of the same model must agree.
std::unique_ptr<Mappe> rechne(const PlanModell& m, const Rechenergebnis& e)
{
    auto mappe = std::make_unique<Mappe>(Mappe{PruefmappenBau(m, e), {}});
    baueBlaetter(mappe->bau, "");
    mappe->r = test::neuberechne(
        schreibePruefmappenPaket(mappe->bau.blaetter, mappe->bau.definierteNamen, "Prüfmappe", "€"));
    EXPECT_TRUE(mappe->r.fehler.empty()) << mappe->r.fehler;
    EXPECT_EQ(mappe->r.text("Abgleich", "C4"), "alles OK") << test::abweichungen(mappe->r, m.years * 12);
    return mappe;
}

TEST(Beispiele, AprilWarenPersonalAfaDarlehen)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    PlanModell m = grund(2026, 4, 3);
    ErloesPosition ware = linie(m, "Ware", reihe(m, 5), 0.19, reihe(m, 10));
    ware.zahlungsziel = 1;
    m.wareneinkauf = std::vector<ErloesPosition>{ware};
    PersonalPosition p;
    p.name = "Koch";
    p.sozialSatz = 0.2;
    p.gehalt = reihe(m, 3000);
    p.anzahl = reihe(m, 2);
    m.personal = std::vector<PersonalPosition>{p};
    Investition gwg;
    gwg.name = "GWG";
    gwg.datum = Datum{2026, 5, 1};
    gwg.nettopreis = 800;
    gwg.afaJahre = 3;
    gwg.gwg = true;
    Investition knapp = gwg;
    knapp.name = "Knapp";
    knapp.nettopreis = 800.01;
    m.investitionen = std::vector<Investition>{gwg, knapp};
    Tilgungsdarlehen monatlich;
    monatlich.auszahlung = Datum{2026, 6, 1};
    monatlich.betrag = 12000;
    monatlich.zins = 0.06;
    monatlich.monatlich = true;
    monatlich.laufzeitMonate = 12;
    Tilgungsdarlehen quartal = monatlich;
    quartal.monatlich = false;
    m.ratendarlehen = std::vector<Tilgungsdarlehen>{monatlich, quartal};
    const Rechenergebnis e = Rechenkern(m).berechne();
    const auto mappe = rechne(m, e);
    const auto& r = mappe->r;

    // Achse: inactive January to March, active from April.
    for (const char* z : {"D4", "E4", "F4"})
        EXPECT_EQ(r.zahl("Achse", z), 0.0) << z;
    EXPECT_EQ(r.zahl("Achse", "G4"), 1.0);
    EXPECT_EQ(r.text("Achse", "D3"), "2026-01");

    // Wareneinsatz rows 6.. : M, P, G, Z, A, B.
    EXPECT_EQ(mappe->wert("Wareneinsatz", 8, 2), 0.0);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 8, 3), 50, 1e-9);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 9, 3), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 9, 4), 50, 1e-9);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 10, 3), 9.5, 1e-9);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 11, 3), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("Wareneinsatz", 11, 4), 9.5, 1e-9);

    // Personal row 7: (3000 + 3000 × 0.2) × 2.
    EXPECT_EQ(mappe->wert("Personal", 7, 2), 0.0);
    EXPECT_NEAR(mappe->wert("Personal", 7, 3), 7200, 1e-9);

    // AfA: the first block's depreciation row is 16, the second block's 32.
    EXPECT_NEAR(mappe->wert("AfA", 16, 4), 800, 1e-9);
    EXPECT_NEAR(mappe->wert("AfA", 16, 5), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("AfA", 32, 4), 800.01 / 36, 1e-9);
    EXPECT_NEAR(mappe->wert("AfA", 32, 5), 800.01 / 36, 1e-9);

    // Darlehen: payment dates of the monthly loan 6, 7, 8 ..., of the quarterly one 8, 11, 14 ...
    const int termin1 = 17, termin2 = termin1 + 20;
    for (int k = 4; k <= 15; ++k) {
        EXPECT_EQ(mappe->wert("Darlehen", termin1, k), k >= 6 ? 1.0 : 0.0) << k;
        EXPECT_EQ(mappe->wert("Darlehen", termin2, k), (k == 8 || k == 11 || k == 14) ? 1.0 : 0.0) << k;
    }
}

TEST(Beispiele, JuliGewerbesteuerTermineBescheidUndZuschuss)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    PlanModell m = grund(2026, 7, 2);
    m.ustPflicht = false;
    m.gewstPflicht = true;
    m.gewstMesszahl = 0.035;
    m.gewstHebesatz = 4;
    m.gewstFreibetrag = 24500;
    m.gewstMonate = {2, 5, 8, 11};
    m.erloese = std::vector<ErloesPosition>{linie(m, "Auftrag", einmal(m, 6, 50000), 0)};
    m.privatUebernehmen = true;
    PrivatPosition bedarf;
    bedarf.name = "Leben";
    bedarf.monatlich = 1200;
    m.privatPositionen = std::vector<PrivatPosition>{bedarf};
    m.inflationAbJahr = 2030;
    m.gruenderzuschuss = std::vector<Zahlung>{{Datum{2026, 8, 1}, 1000}};
    m.steuerbescheide =
        std::vector<std::pair<std::string, double>>{{"gewst:2027-03", 500}, {"gewst:2027-05", 0}};
    const Rechenergebnis e = Rechenkern(m).berechne();
    const auto mappe = rechne(m, e);
    const PruefmappenBau& bau = mappe->bau;

    // Trade tax of the first year: (50,000 − 24,500) × 0.035 × 4.
    EXPECT_NEAR(mappe->r.zahl("Jahreswerte", "D" + std::to_string(bau.jahreswertZeilen.at("GW"))).value_or(0),
                3570, 1e-9);
    // First year: only August and November pay, each half; March 2027 pays its assessment, May 2027 the
    // assessed 0, August and November 2027 a quarter of the second year's tax (0 here).
    const int zahlung = bau.steuerZeilen.at("aG");
    for (int k = 0; k < 24; ++k) {
        const double erwartet = k == 7 || k == 10 ? 1785 : k == 14 ? 500 : 0;
        EXPECT_NEAR(mappe->wert("Steuern", zahlung, k), erwartet, 1e-9) << k;
    }
    // Grant 1,000 against a need of 1,200 in August: 200 withdrawn, the grant private, no surplus.
    const auto& p = bau.privatZeilen;
    EXPECT_NEAR(mappe->wert("Privat", p.at("Privatentnahme für den Bedarf (nach Gründungszuschuss)"), 7), 200,
                1e-9);
    EXPECT_NEAR(mappe->wert("Privat", p.at("Gründungszuschuss privat"), 7), 1000, 1e-9);
    EXPECT_NEAR(mappe->wert("Privat", p.at("Überschuss des Gründungszuschusses über den Bedarf"), 7), 0,
                1e-9);
    EXPECT_NEAR(mappe->wert("Privat", p.at("Privatentnahme für den Bedarf (nach Gründungszuschuss)"), 8),
                1200, 1e-9);
    // The month's surplus is the change of the balance.
    for (int k = 0; k < 24; ++k)
        EXPECT_NEAR(mappe->wert("Liquidität", 41, k),
                    mappe->wert("Liquidität", 37, k) - mappe->wert("Liquidität", 34, k), 1e-6)
            << k;
}

TEST(Beispiele, KapitalgesellschaftQuartalUndKstAbsenkung)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    PlanModell m = grund(2026, 1, 8);
    m.kapitalgesellschaft = true;
    m.kstSatz = 0.15;
    m.kstAbsenkung = true;
    m.gewstPflicht = true;
    m.gewstMesszahl = 0.035;
    m.gewstHebesatz = 4;
    m.gewstFreibetrag = 24500;
    m.ustQuartal = true;
    m.kstMonate = {3, 6, 9, 12};
    m.gewstMonate = {2, 5, 8, 11};
    std::vector<double> preis = reihe(m, 0);
    preis[0] = 1000;
    preis[1] = 2000;
    std::vector<double> dezember = reihe(m, 0);
    for (int j = 0; j < 8; ++j)
        dezember[static_cast<std::size_t>(12 * j + 11)] = 47500;
    m.erloese =
        std::vector<ErloesPosition>{linie(m, "Beratung", preis, 0.1), linie(m, "Projekt", dezember, 0)};
    KostenPosition miete;
    miete.name = "Miete";
    miete.ustSatz = 0.1;
    miete.betrag = einmal(m, 2, 500);
    m.kosten = std::vector<std::pair<std::string, GeteilteListe<KostenPosition>>>{
        {"raumkosten", std::vector<KostenPosition>{miete}}};
    m.steuerbescheide = std::vector<std::pair<std::string, double>>{{"kst:2027", 10550}};
    const Rechenergebnis e = Rechenkern(m).berechne();
    const auto mappe = rechne(m, e);
    const PruefmappenBau& bau = mappe->bau;
    const auto jw = [&](const char* zeile, int jahr) {
        return mappe->r
            .zahl("Jahreswerte", spaltenBuchstabe(jahr + 3) + std::to_string(bau.jahreswertZeilen.at(zeile)))
            .value_or(-1);
    };

    // Quarterly VAT: 100, 200 and −50 give 250 in March, paid in April.
    EXPECT_NEAR(mappe->wert("USt", 7, 0), 100, 1e-9);
    EXPECT_NEAR(mappe->wert("USt", 7, 2), -50, 1e-9);
    EXPECT_NEAR(mappe->wert("USt", 8, 0), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("USt", 8, 2), 250, 1e-9);
    EXPECT_NEAR(mappe->wert("USt", 9, 3), 250, 1e-9);
    EXPECT_NEAR(mappe->wert("USt", 9, 2), 0, 1e-9);

    // Trade tax of a corporation on a base of 50,000: no allowance.
    EXPECT_NEAR(jw("BM", 0), 50000, 1e-9);
    EXPECT_NEAR(jw("GW", 0), 7000, 1e-9);
    // The assessed 10,550 of 2027 splits into 10,000 tax and 550 surcharge.
    EXPECT_NEAR(jw("KG", 1), 10000, 1e-9);
    EXPECT_NEAR(jw("SG", 1), 550, 1e-9);
    // The rate falls by a point a year from 2028, by five at most, as in the engine.
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(jw("KS", j) / jw("BM", j), kstSatzMitAbsenkung(true, 2026 + j, 0.15), 1e-12) << 2026 + j;
    EXPECT_NEAR(jw("KS", 2) / jw("BM", 2), 0.14, 1e-12);
    EXPECT_NEAR(jw("KS", 6) / jw("BM", 6), 0.10, 1e-12);
}

TEST(Beispiele, SollzinsenUndPersoenlicheKostenMitInflation)
{
    KWX_OHNE_SOFFICE_UEBERSPRINGEN();
    PlanModell m = grund(2025, 1, 4);
    m.ustPflicht = false;
    m.sollzins = 0.06;
    m.habenzins = -0.01;
    m.sonstigeAuszahlungen = std::vector<Zahlung>{{Datum{2025, 1, 1}, 12000}};
    m.inflationAbJahr = 2027;
    PrivatPosition miete;
    miete.name = "Miete";
    miete.monatlich = 1000;
    miete.inflation = 0.02;
    PrivatPosition fest = miete;
    fest.name = "Fest";
    fest.ohneInflation = true;
    PrivatPosition einnahme = miete;
    einnahme.name = "Einnahme";
    einnahme.monatlich = 200;
    einnahme.art = PrivatArt::einnahme;
    m.privatPositionen = std::vector<PrivatPosition>{miete, fest, einnahme};
    const Rechenergebnis e = Rechenkern(m).berechne();
    const auto mappe = rechne(m, e);
    const auto& r = mappe->r;

    // Overdraft interest on the opening balance: none in January, 12,000 × 6 % / 12 in February; a
    // negative credit rate gives no interest.
    EXPECT_NEAR(mappe->wert("Liquidität", 34, 0), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("Liquidität", 35, 0), 0, 1e-9);
    EXPECT_NEAR(mappe->wert("Liquidität", 34, 1), -12000, 1e-9);
    EXPECT_NEAR(mappe->wert("Liquidität", 35, 1), 60, 1e-9);
    EXPECT_NEAR(mappe->wert("Liquidität", 36, 1), 0, 1e-9);

    // Jahreswerte rows 6 to 14: F, J, L of the three items.
    EXPECT_EQ(r.zahl("Jahreswerte", "C12"), -200.0);
    EXPECT_EQ(r.zahl("Jahreswerte", "C10"), 0.0); // the fixed item is never inflated
    const double erwartet[] = {0, 12000, 12240, 12484.8};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(r.zahl("Jahreswerte", spaltenBuchstabe(j + 3) + "8").value_or(0), erwartet[j], 1e-9) << j;
        EXPECT_NEAR(r.zahl("Jahreswerte", spaltenBuchstabe(j + 3) + "11").value_or(0), j == 0 ? 0 : 12000,
                    1e-9);
    }
    EXPECT_NEAR(r.zahl("Jahreswerte", "C16").value_or(0), 1800, 1e-9); // first year's monthly need
}

} // namespace
} // namespace kwx::pruef
