// The build of the check workbook without recalculation: sheet order, defined names, row positions,
// placeholders and the texts of the row builders' formulas.

#include "calc/rechenkern.h"
#include "checkbook/pruefmappe.h"
#include "pruef_plaene.h"

#include <gtest/gtest.h>

namespace kwx::pruef {
namespace {

// A plan without any lists that starts in April 2026. Month columns begin at January of that year
// in column D, so month k stands in column 3 + k: May is k = 4, column 7. Three years end at
// column 38, AM.
PlanModell modell(int jahre = 3)
{
    PlanModell m;
    m.name = "Test";
    m.startDate = Datum{2026, 4, 1};
    m.years = jahre;
    return m;
}

// Builds the workbook in the constructor and lets a test read single cells. Rows count from 1 as
// in the sheet, columns from 0, so Eingaben!B27 is row 27, column 1. The result stays empty:
// layout and formula texts are checked without running the engine.
struct Bau
{
    explicit Bau(PlanModell m, const std::string& titel = "Titel")
        : modell(std::move(m)), bau(modell, ergebnis)
    {
        baueBlaetter(bau, titel);
    }
    // Declared before bau: members are initialised in this order, and bau's constructor is given
    // modell and ergebnis.
    PlanModell modell;
    Rechenergebnis ergebnis;
    PruefmappenBau bau;

    // Throws for an unknown sheet, so a misspelt name does not read as an empty cell.
    const PruefBlatt& blatt(const std::string& name) const
    {
        for (const auto& b : bau.blaetter)
            if (b->name == name) return *b;
        throw std::out_of_range(name);
    }
    std::optional<PruefZelle> zelle(const std::string& name, int zeile, int spalte) const
    {
        return liesZelle(blatt(name), zeile, spalte);
    }
    // Gives an empty string for a missing cell and for one that holds a number or nothing, so an
    // expected "" does not prove that the cell exists.
    std::string text(const std::string& name, int zeile, int spalte = 0) const
    {
        const auto z = zelle(name, zeile, spalte);
        return z && std::holds_alternative<std::string>(z->wert) ? std::get<std::string>(z->wert) : "";
    }
    std::string formel(const std::string& name, int zeile, int spalte) const
    {
        const auto z = zelle(name, zeile, spalte);
        return z && z->formel ? *z->formel : "";
    }
    // The odd fallback keeps a missing number apart from a stored 0, which some tests expect as a
    // real value.
    double zahl(const std::string& name, int zeile, int spalte) const
    {
        const auto z = zelle(name, zeile, spalte);
        return z && std::holds_alternative<double>(z->wert) ? std::get<double>(z->wert) : -99999;
    }
};

TEST(PruefmappeBau, BlaetterNamenUndMonatsspalten)
{
    const Bau b(modell());
    std::vector<std::string> namen;
    for (const auto& blatt : b.bau.blaetter)
        namen.push_back(blatt->name);
    EXPECT_EQ(namen, (std::vector<std::string>{"Übersicht", "Abgleich", "Eingaben", "Achse", "Umsatz",
                                               "Wareneinsatz", "Kosten", "Personal", "AfA", "Darlehen", "USt",
                                               "Jahreswerte", "Steuern", "Privat", "Liquidität", "GuV",
                                               "App-Ergebnis"}));
    // 36 months: D to AM on every calculation sheet and on Abgleich.
    for (const char* name : {"Umsatz", "GuV", "App-Ergebnis", "Abgleich"}) {
        const PruefBlatt& blatt = b.blatt(name);
        const int zeile = std::string(name) == "Abgleich" ? 6 : 3;
        EXPECT_EQ(letzteSpalte(blatt, zeile), 38) << name;
        EXPECT_EQ(b.formel(name, zeile, 38), "Achse!AM$3");
        EXPECT_TRUE(b.zelle(name, zeile, 38)->formelIstText);
    }
    // 14 years are 168 months, so the last column is 3 + 167 = 170, which in letters is FO (6 * 26
    // + 15 = 171 counted from 1).
    const Bau lang(modell(14));
    EXPECT_EQ(spaltenBuchstabe(letzteSpalte(lang.blatt("Liquidität"), 3)), "FO");

    std::vector<std::string> definiert;
    for (const auto& [name, bezug] : b.bau.definierteNamen)
        definiert.push_back(name);
    EXPECT_EQ(
        definiert,
        (std::vector<std::string>{
            "Startjahr",       "Startmonat",           "Klein",           "Ist",           "Quartal",
            "Kapital",         "GewStPflicht",         "GewStFreibetrag", "GewStMesszahl", "GewStHebesatz",
            "KStSatz",         "KStAbsenkung",         "SoliSatz",        "EStSatz",       "Sollzins",
            "Habenzins",       "PrivatUebernehmen",    "GzEinlage",       "MitGZ",         "SonstPrivat",
            "InflationAbJahr", "Forderungsverteilung", "Monate12",        "GewStTermine",  "KStTermine",
            "EStTermine"}));
    EXPECT_EQ(b.bau.definierteNamen[0].second, "Eingaben!$B$4");
    // Single values stand in order from row 4 on, so entry 20 lands in row 24.
    EXPECT_EQ(b.bau.definierteNamen[20].second, "Eingaben!$B$24");
    // Without a stored distribution: the single share 0, since the engine then receives nothing.
    EXPECT_EQ(b.bau.definierteNamen[21].second, "Eingaben!$B$27:$B$27");
    EXPECT_EQ(b.zahl("Eingaben", 27, 1), 0.0);
    // The note stands one column right of the last share: C here, F when four shares fill B to E.
    EXPECT_EQ(b.text("Eingaben", 27, 2), "gilt für Erlöse ohne eigenes Zahlungsziel");
    EXPECT_EQ(b.bau.definierteNamen[22].second, "Eingaben!$B$29:$M$29");
    EXPECT_EQ(b.bau.definierteNamen[25].second, "Eingaben!$B$32:$M$32");
    EXPECT_EQ(b.text("Eingaben", 34, 1), "Titel");
    EXPECT_EQ(b.text("Übersicht", 2), "Plan: Titel");
}

TEST(PruefmappeBau, EingabenWerte)
{
    PlanModell m = modell();
    m.forderungsverteilung = {0.4, 0.3, 0.2, 0.1};
    m.gewstMonate = {2, 5, 8, 11};
    m.ustPflicht = true;
    m.gruenderzuschuss = std::vector<Zahlung>{{Datum{2026, 5, 1}, 0}};
    m.name = "";
    const Bau b(m, "");
    EXPECT_EQ(b.bau.definierteNamen[21].second, "Eingaben!$B$27:$E$27");
    EXPECT_EQ(b.text("Eingaben", 27, 5), "gilt für Erlöse ohne eigenes Zahlungsziel");
    EXPECT_EQ(b.text("Eingaben", 35, 0), "Erstellt");
    for (int spalte = 1; spalte <= 12; ++spalte) {
        // Column n is month n. The stored gewstMonate 2, 5, 8 and 11 leave remainder 2; row 32
        // gets no months from the plan and falls back to 3, 6, 9 and 12.
        EXPECT_EQ(b.zahl("Eingaben", 30, spalte), spalte % 3 == 2 ? 1.0 : 0.0) << spalte;
        EXPECT_EQ(b.zahl("Eingaben", 32, spalte), spalte % 3 == 0 ? 1.0 : 0.0) << spalte;
    }
    EXPECT_EQ(b.zahl("Eingaben", 6, 1), 0.0);  // Klein
    EXPECT_EQ(b.zahl("Eingaben", 22, 1), 0.0); // MitGZ: a grant of 0 only
    EXPECT_EQ(b.text("Eingaben", 34, 1), "");
    EXPECT_EQ(b.text("Übersicht", 2), "Plan: ");
    EXPECT_EQ(b.formel("Übersicht", 3, 0), "\"Ergebnis des Abgleichs: \"&Abgleich!B4");
    // Column G is month 3, April counted from 0. With Startmonat 4 the comparison 3 >= 3 gives 1,
    // while March, month 2, gives 0.
    EXPECT_EQ(b.formel("Achse", 4, 6), "IF(G2>=Startmonat-1,1,0)");
}

TEST(PruefmappeBau, ZeilenBausteine)
{
    // Excel reads * and ? in a criterion as wildcards and ~ as their escape, so all three get a ~
    // in front. A quote is doubled because the criterion stands inside a formula string.
    EXPECT_EQ(maskiereSuchkriterium("K:a*b"), "\"K:a~*b\"");
    EXPECT_EQ(maskiereSuchkriterium("a?~\"b"), "\"a~?~~\"\"b\"");
    EXPECT_EQ(summeNachSchluessel("Förder", "E"), "SUMIF($B:$B,\"Förder\",E:E)");
    EXPECT_EQ(kostenKategorieText("fahrzeugkosten"), "Fahrzeug- und Reisekosten");
    EXPECT_EQ(kostenKategorieText("eigene"), "eigene");

    PlanModell m = modell();
    Rechenergebnis e;
    PruefmappenBau bau(m, e);
    // Column F is month 2. With a delay of 1 in C13 the formula reads position 2 - 1 + 1 = 2 of D
    // to AM, which is E, the month before. A delay of 3 would reach before the first month and
    // gives 0.
    EXPECT_EQ(verzoegerterWert(bau, 12, 2, "$C$13"),
              "IF(Achse!F$2-$C$13>=0,INDEX($D$12:$AM$12,Achse!F$2-$C$13+1),0)");
    PruefBlatt& blatt = neuesRechenblatt(bau, "T", "Titel", "Regel");
    // Twelve values fill months 0 to 11, columns 3 to 14; the rest of the row is padded with 0 up
    // to column 38.
    festwertZeile(bau, blatt, 5, "Fest", std::vector<double>(12, 7.0));
    EXPECT_EQ(std::get<double>(liesZelle(blatt, 5, 14)->wert), 7.0);
    EXPECT_EQ(std::get<double>(liesZelle(blatt, 5, 15)->wert), 0.0);
    EXPECT_EQ(letzteSpalte(blatt, 5), 38);
    formelZeile(
        bau, blatt, 6, "Summe", [](int, const std::string& c) { return c + "5"; }, "", PruefStil::summe);
    formelZeile(
        bau, blatt, 7, "Zahl", [](int, const std::string& c) { return c + "5"; }, "", PruefStil::zahl);
    // The label's style follows the row's: a sum row gets a group label, a plain number row a
    // normal one.
    EXPECT_EQ(liesZelle(blatt, 6, 0)->stil, PruefStil::gruppe);
    EXPECT_EQ(liesZelle(blatt, 7, 0)->stil, PruefStil::normal);
    EXPECT_FALSE(liesZelle(blatt, 6, 3)->formelIstText);

    bau.blaetter.push_back(std::make_unique<PruefBlatt>("Eingaben"));
    // eingabeListe writes to this sheet at its next row, so both are set before the call. The
    // pointer does not own the sheet; bau.blaetter does.
    bau.eingabenBlatt = bau.blaetter.back().get();
    setzeNaechsteZeile(*bau.eingabenBlatt, 9);
    EXPECT_EQ(eingabeListe(bau, "N", "Liste", {1, 2, 3}, "Erklärung"), 9);
    EXPECT_EQ(bau.definierteNamen.back().second, "Eingaben!$B$9:$D$9");
    EXPECT_EQ(std::get<std::string>(liesZelle(*bau.eingabenBlatt, 9, 4)->wert), "Erklärung");
}

// Rows move with the length of the plan's lists. This pins where they land and that formulas on
// other sheets point at the moved rows.
TEST(PruefmappeBau, ZeilenLagenUndPlatzhalter)
{
    PlanModell m = modell();
    m.forderungsverteilung = {0.5, 0.3, 0.2};
    ErloesPosition erloes;
    erloes.name = "E";
    m.erloese = std::vector<ErloesPosition>{erloes};
    KostenPosition k;
    k.name = "K";
    m.kosten = std::vector<std::pair<std::string, GeteilteListe<KostenPosition>>>{
        {"raumkosten", std::vector<KostenPosition>{k}},
        {"x*y", std::vector<KostenPosition>{k}},
        {"reparatur", std::vector<KostenPosition>{k}}};
    // Paid out in June 2025, before the start year's January, so each of the two copies must end
    // up as a note.
    Tilgungsdarlehen vorher;
    vorher.auszahlung = Datum{2025, 6, 1};
    vorher.betrag = 1000;
    m.ratendarlehen = std::vector<Tilgungsdarlehen>{vorher, vorher};
    const Bau b(m);

    // Umsatz: the line in rows 6 to 11, the sums in 15 to 20.
    EXPECT_EQ(b.text("Umsatz", 8), "E – Umsatz");
    EXPECT_EQ(b.text("Umsatz", 9), "E – Zahlungseingang netto (Forderungsverteilung)");
    // March collects 50 % of its own sales, 30 % of February's and 20 % of January's. January has
    // no earlier month and takes just the first share: with sales of 100 a month that is 50, then
    // 80, then 100.
    EXPECT_EQ(b.formel("Umsatz", 9, 5), "Eingaben!$B$27*F8+Eingaben!$C$27*E8+Eingaben!$D$27*D8");
    EXPECT_EQ(b.formel("Umsatz", 9, 3), "Eingaben!$B$27*D8");
    EXPECT_EQ(b.formel("Umsatz", 11, 3), "IF(Ist=1,D10,D8*$C$10*(1-Klein)*SUM(Forderungsverteilung))");
    EXPECT_EQ(b.text("Umsatz", 15), "Summe Erlöse");
    EXPECT_EQ(b.text("Umsatz", 20), "Summe Umsatzsteuer-Schuld");
    // Kosten: an unknown key is its own label and is matched literally.
    EXPECT_EQ(b.formel("Kosten", b.bau.kostenSummenZeilen.at("x*y"), 3), "SUMIF($B:$B,\"K:x~*y\",D:D)");
    EXPECT_EQ(b.text("Kosten", b.bau.kostenSummenZeilen.at("x*y")), "Summe x*y");
    // GuV with three categories.
    EXPECT_EQ(b.text("GuV", 14), "  davon Raumkosten");
    EXPECT_EQ(b.text("GuV", 15), "  davon x*y");
    EXPECT_EQ(b.bau.guvSchluesselZeilen.at("ebk"), 20);
    // Each cost category adds one row above: without categories this key is in row 26, with three
    // in 29.
    EXPECT_EQ(b.bau.guvSchluesselZeilen.at("gnst"), 29);
    // Liquidität has fixed rows; its last row is added after the reconciliation list.
    EXPECT_EQ(b.bau.liquiditaetsSchluesselZeilen.at("ende"), 37);
    EXPECT_EQ(b.text("Liquidität", 42), "Zinsen gesamt (Darlehen und Sollzinsen)");
    EXPECT_EQ(b.formel("Liquidität", 42, 3), "D23+D35");
    // February opens with January's closing value: row 37 is the key ende, taken one column to the
    // left.
    EXPECT_EQ(b.formel("Liquidität", 34, 4), "D37");
    // Privat without funding entries.
    EXPECT_EQ(b.text("Privat", 7), "Sonstige Einzahlungen");
    EXPECT_EQ(b.text("Privat", 10), "Summe Fördermittel");
    EXPECT_EQ(b.text("Privat", 25), "Überschuss Gründungszuschuss als Einlage");
    // Jahreswerte: three year columns, no personal items.
    EXPECT_EQ(b.formel("Jahreswerte", 3, 5), "Startjahr+2");
    EXPECT_EQ(b.formel("Jahreswerte", b.bau.jahreswertZeilen.at("PS"), 4), "0");
    EXPECT_EQ(b.formel("Jahreswerte", b.bau.jahreswertZeilen.at("PE"), 2), "0");

    // No placeholder is left.
    for (const char* name : {"Jahreswerte", "Steuern"})
        fuerJedeZelle(b.blatt(name), [&](int r, int, const PruefZelle& z) {
            if (z.formel) {
                EXPECT_EQ(z.formel->find("§"), std::string::npos) << name << r << " " << *z.formel;
            }
        });
    const int ebk = b.bau.jahreswertZeilen.at("EBK");
    // Column 4 is the second year: months 12 to 23 are columns 15 to 26, P to AA. Row 20 is the
    // GuV row of ebk checked above.
    EXPECT_EQ(b.formel("Jahreswerte", ebk, 4), "SUM(GuV!P20:AA20)");
    const int gw = b.bau.jahreswertZeilen.at("GW");
    // Column P is month 12, so INT(12 / 12) + 1 = 2 picks the second year from D to F.
    EXPECT_NE(b.formel("Steuern", 12, 15)
                  .find("(INDEX(Jahreswerte!$D$" + std::to_string(gw) + ":$F$" + std::to_string(gw) +
                        ",INT(Achse!P$2/12)+1))/MAX(1,"),
              std::string::npos);
    EXPECT_NE(b.formel("Steuern", 15, 3)
                  .find("+INDEX(Jahreswerte!$D$" + std::to_string(b.bau.jahreswertZeilen.at("SO"))),
              std::string::npos);

    // Abgleich and App-Ergebnis: entry i in rows 7 + i and 5 + i; 56 + 3 compared entries; the two loans
    // paid out before January become notes.
    ASSERT_EQ(b.bau.abgleichListe.size(), 64u);
    for (std::size_t i = 0; i < b.bau.abgleichListe.size(); ++i) {
        EXPECT_EQ(b.text("Abgleich", 7 + static_cast<int>(i)), b.bau.abgleichListe[i].bezeichnung);
        EXPECT_EQ(b.text("App-Ergebnis", 5 + static_cast<int>(i)), b.bau.abgleichListe[i].bezeichnung);
    }
    // Entry 1 is in row 7 + 1 here and in row 5 + 1 on App-Ergebnis. Rounding to two places makes
    // 0.01 the smallest difference left, the same limit the conditional format uses.
    EXPECT_EQ(b.formel("Abgleich", 8, 3), "ROUND('GuV'!D5-'App-Ergebnis'!D6,2)");
    EXPECT_EQ(b.formel("Abgleich", 4, 1), "COUNTIF(C7:C70,\"OK\")&\" von 59 Zeilen stimmen\"");
    EXPECT_EQ(b.formel("Abgleich", 4, 2), "IF(COUNTIF(C7:C70,\"OK\")=59,\"alles OK\",\"prüfen\")");
    EXPECT_EQ(b.text("Abgleich", 72), "Hinweise");
    EXPECT_EQ(b.text("Abgleich", 73),
              "Ratendarlehen 1: Auszahlung vor Januar des Startjahres, in der Prüfmappe nicht abgebildet.");
    EXPECT_EQ(b.zelle("Abgleich", 74, 0)->stil, PruefStil::fehler);
    const std::string zusatz = b.blatt("Abgleich").zusatzXml[0];
    // Raw XML, so the > must be escaped. D7 is relative: Excel shifts it for each cell of the
    // range.
    EXPECT_EQ(zusatz, "<conditionalFormatting sqref=\"D7:AM70\"><cfRule type=\"expression\" dxfId=\"0\" "
                      "priority=\"1\"><formula>ABS(D7)&gt;=0.01</formula></cfRule></conditionalFormatting>");
    for (const AbgleichZeile& a : b.bau.abgleichListe)
        if (a.bezeichnung == "Zinsen (Darlehen und Konto)") {
            EXPECT_EQ(a.blattZeile, 42);
        }
}

TEST(PruefmappeBau, OhneListenNurSummenzeilen)
{
    const Bau b(modell());
    EXPECT_EQ(b.text("AfA", 5), "Summe Abschreibungen");
    EXPECT_EQ(b.text("AfA", 8), "Vorsteuer (gezahlt)");
    EXPECT_EQ(b.text("Darlehen", 5), "Summe Darlehenszinsen (GuV, ganzes Kalenderjahr)");
    // The factor Achse!D$4 is 0 before the plan's start, so January to March drop out; row 5 keeps
    // the whole calendar year.
    EXPECT_EQ(b.formel("Darlehen", 6, 3), "SUMIF($B:$B,\"DZins\",D:D)*Achse!D$4");
    EXPECT_EQ(b.text("Wareneinsatz", 10), "Provision netto (keine Erlöse mit Provisionssatz)");
    EXPECT_EQ(b.formel("Kosten", b.bau.kostenSumme, 3), "0");
    EXPECT_EQ(b.bau.guvSchluesselZeilen.at("pers"), 14);
    EXPECT_EQ(b.bau.guvSchluesselZeilen.at("gnst"), 26);
    EXPECT_EQ(b.bau.abgleichListe.size(), 61u);
    // The list ends in row 7 + 60 = 67, so a notes heading would stand in row 69.
    EXPECT_TRUE(b.blatt("Abgleich").zeilen.find(69) == b.blatt("Abgleich").zeilen.end()); // no notes
}

// Amounts are keyed by text: a kind, then a year or a month; est-nach needs a year and then the
// month the amount falls in. The two-year plan ends in December 2027, so 2028-01 is past it.
TEST(PruefmappeBau, Steuerbescheide)
{
    PlanModell m = modell(2);
    m.steuerbescheide = std::vector<std::pair<std::string, double>>{{"gewst:2027", 900},
                                                                    {"gewst:2026-05", 0},
                                                                    {"est-nach:2025:2026-08", 100},
                                                                    {"est-nach:2026:2026-08", 50},
                                                                    {"est-nach:2026:2026-09", -150},
                                                                    {"est-nach:2026:2026-10", 0},
                                                                    {"est-nach:2026:2028-01", 70},
                                                                    {"est-nach:2026-08", 5},
                                                                    {"est-nach:x:2026-13", 5}};
    const Bau b(m);
    // Assessment rows: a stored 0 is a value, a missing key an empty input cell.
    EXPECT_EQ(b.zahl("Steuern", 10, 7), 0.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.zelle("Steuern", 10, 8)->wert));
    EXPECT_EQ(b.zelle("Steuern", 10, 8)->stil, PruefStil::eingabe);
    // Back payments of one month add up; 0, other shapes, bad dates and months after the plan stay out.
    EXPECT_EQ(b.zahl("Steuern", 17, 10), 150.0);
    EXPECT_EQ(b.zahl("Steuern", 17, 11), -150.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.zelle("Steuern", 17, 12)->wert));
    int werte = 0;
    fuerJedeZelle(b.blatt("Steuern"), [&](int r, int, const PruefZelle& z) {
        werte += r == 17 && std::holds_alternative<double>(z.wert) ? 1 : 0;
    });
    // Also catches a value written to a column that is not checked above.
    EXPECT_EQ(werte, 2);
    // The yearly assessment stands in the second year's column of Jahreswerte.
    const int bg = b.bau.jahreswertZeilen.at("BG");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.zelle("Jahreswerte", bg, 3)->wert));
    EXPECT_EQ(b.zahl("Jahreswerte", bg, 4), 900.0);
    EXPECT_EQ(b.formel("Steuern", 18, 3).substr(0, 30), "IF(Kapital=0,IF(Achse!D$4=0,0,");
}

TEST(PruefmappeBau, DieMappeSelbst)
{
    const PlanPtr plan = test::planAus(test::ladePlanDokument("assets/musterdaten.json"));
    const std::string bytes = erstellePruefmappe(plan->modell(), plan->ergebnis(), plan->planName(), "€");
    // An xlsx file is a ZIP archive, and those begin with PK. The sample plan goes through the
    // engine here, but the content of the file is not looked at.
    EXPECT_EQ(bytes.substr(0, 2), "PK");
}

} // namespace
} // namespace kwx::pruef
