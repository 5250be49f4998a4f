// Sheets USt (VAT returns) and Jahreswerte (personal costs and income taxes per plan year).

#include "checkbook/pruefmappe.h"

namespace kwx::pruef {

namespace {

// Builds the monthly VAT return and then a sheet with one column per plan year for personal costs
// and income taxes. baueUstBlatt nets the tax on sales against input tax, using row numbers that
// must already be in bau for Umsatz, Wareneinsatz, Kosten and AfA. baueJahreswerteBlatt condenses
// month columns into years through jahresMonatsBereich, calculates each tax and lets an assessed
// amount replace it. It keeps its row numbers in jahreswertZeilen under short keys.
std::string jahresSpalte(int k)
{
    return spaltenBuchstabe(k + 3);
}

using JahresFormel = std::function<std::string(int jahr, const std::string& spalte)>;

// Calls formel once per year and finishes with it before returning, so the lambdas may capture
// locals by reference. The column k + 3 must match the offset in jahresSpalte.
void jahreswertZeile(PruefmappenBau& bau, PruefBlatt& b, int zeile, const std::string& bezeichnung,
                     const JahresFormel& formel, PruefStil stil = PruefStil::betrag)
{
    const bool betont = stil == PruefStil::summe || stil == PruefStil::ergebnis;
    setzeWert(b, zeile, 0, bezeichnung, betont ? PruefStil::gruppe : PruefStil::normal);
    for (int k = 0; k < bau.jahresAnzahl; ++k)
        setzeFormel(b, zeile, k + 3, formel(k, jahresSpalte(k)), stil);
}

// First and last month column of plan year k on the calculation sheets, as "{a}" and "{e}".
std::pair<std::string, std::string> jahresMonatsBereich(const PruefmappenBau& bau, int k)
{
    // The last year is cut at the end of the axis: with 18 months, year 1 runs from month 12 to
    // 17. Year k has to begin inside the axis, or the end would lie before the start.
    return {monatsSpalte(12 * k), monatsSpalte(std::min(12 * k + 12, bau.monate) - 1)};
}

double jahresSumme(const PruefmappenBau& bau, const std::vector<double>& reihe, int k)
{
    double s = 0;
    // A series shorter than the axis counts as zero for the months it lacks.
    for (int m = 12 * k; m < std::min(12 * k + 12, bau.monate); ++m)
        if (static_cast<std::size_t>(m) < reihe.size()) s += reihe[static_cast<std::size_t>(m)];
    return s;
}

// Looks for keys such as gewst:2027, made of the tax and the calendar year. Without a match wert
// keeps its default, whereas an assessment of 0 is a value like any other. If a key occurs twice,
// the last entry wins.
int steuerBescheidZeile(PruefmappenBau& bau, PruefBlatt& b, const std::string& bezeichnung,
                        const std::string& art)
{
    const int r = naechsteZeile(b);
    setzeWert(b, r, 0, bezeichnung + " – festgesetzt laut Bescheid (leer = keiner)", PruefStil::normal);
    for (int k = 0; k < bau.jahresAnzahl; ++k) {
        const std::string schluessel = art + ":" + std::to_string(bau.modell.startDate.jahr + k);
        PruefWert wert;
        for (const auto& [s, betrag] : bau.modell.steuerbescheide)
            if (s == schluessel) wert = betrag;
        setzeWert(b, r, k + 3, wert, PruefStil::eingabe);
    }
    return r;
}

} // namespace

void baueUstBlatt(PruefmappenBau& bau)
{
    PruefBlatt& b =
        neuesRechenblatt(bau, "USt", "Umsatzsteuer-Voranmeldung",
                         "Saldo je Voranmeldungszeitraum (Monat oder Quartal); Zahlung oder Erstattung "
                         "im Folgemonat, nur in aktiven Monaten.");
    const int s = naechsteZeile(b), v = naechsteZeile(b), m = naechsteZeile(b), z = naechsteZeile(b);
    formelZeile(bau, b, s, "Umsatzsteuer-Schuld",
                [&](int, const std::string& c) { return "Umsatz!" + zelle(c, bau.umsatzSummeUStS); });
    formelZeile(bau, b, v, "Vorsteuer (Anspruch)", [&](int, const std::string& c) {
        return "Wareneinsatz!" + zelle(c, bau.weVorsteuerAnspruch) + "+Kosten!" +
               zelle(c, bau.kostenVorsteuerAnspruch) + "+AfA!" + zelle(c, bau.afaVorsteuerAnspruch);
    });
    formelZeile(bau, b, m, "Saldo des Monats",
                [&](int, const std::string& c) { return zelle(c, s) + "-" + zelle(c, v); });
    formelZeile(bau, b, z, "Saldo des Voranmeldungszeitraums (am Ende des Zeitraums)",
                [&](int k, const std::string& c) {
                    // For quarterly returns, f = 2, 5, 8, 11 (March, June, September, December)
                    // sum three months and the months between show 0. max(0, k - 2) keeps the
                    // reference valid in the first two columns, where the SUM branch is not taken
                    // anyway.
                    return "IF(Quartal=1,IF(MOD(" + monatNrVerweis(k) + ",3)=2,SUM(" +
                           zelle(monatsSpalte(std::max(0, k - 2)), m) + ":" + zelle(c, m) + "),0)," +
                           zelle(c, m) + ")";
                });
    bau.ustZahlung = naechsteZeile(b);
    // Settles the balance of the previous column, so March is paid in April; month 0 has no
    // predecessor and gets 0. A balance of 300 gives a payment of 300 and no refund, -300 the
    // reverse, as both rows hold positive amounts.
    formelZeile(
        bau, b, bau.ustZahlung, "USt-Zahlung",
        [&](int k, const std::string&) {
            return k == 0 ? std::string("0")
                          : "MAX(0," + zelle(monatsSpalte(k - 1), z) + ")*" + aktivVerweis(k);
        },
        "", PruefStil::summe);
    bau.ustErstattung = naechsteZeile(b);
    formelZeile(
        bau, b, bau.ustErstattung, "USt-Erstattung",
        [&](int k, const std::string&) {
            return k == 0 ? std::string("0")
                          : "MAX(0,-" + zelle(monatsSpalte(k - 1), z) + ")*" + aktivVerweis(k);
        },
        "", PruefStil::summe);
}

void baueJahreswerteBlatt(PruefmappenBau& bau)
{
    const PlanModell& modell = bau.modell;
    // Has to be set before the first year row, since the helpers loop over jahresAnzahl.
    bau.jahresAnzahl = modell.years;
    bau.blaetter.push_back(std::make_unique<PruefBlatt>("Jahreswerte"));
    PruefBlatt& b = *bau.blaetter.back();
    bau.jahreswerteBlatt = &b;
    b.spaltenBreiten[0] = 50;
    b.spaltenBreiten[1] = 14;
    b.spaltenBreiten[2] = 12;
    fixiereZeilen(b, 3);
    fixiereSpalten(b, 3);
    setzeWert(b, 1, 0, std::string("Jahreswerte: persönliche Kosten und Ertragsteuern"), PruefStil::titel);
    setzeWert(b, 2, 0,
              std::string("Spalten = Planjahre. Die Kontozinsen kommen fest aus der App (sonst entstünde ein "
                          "Zirkelbezug); das Blatt Liquidität rechnet sie selbst nach und gleicht sie ab."),
              PruefStil::grau);
    setzeWert(b, 3, 0, std::string("Position"), PruefStil::kopfLinks);
    setzeWert(b, 3, 2, std::string("Parameter"), PruefStil::kopf);
    for (int k = 0; k < bau.jahresAnzahl; ++k)
        setzeFormel(b, 3, k + 3, "Startjahr+" + std::to_string(k), PruefStil::kopf);
    setzeNaechsteZeile(b, 5);
    auto& zeilen = bau.jahreswertZeilen;

    setzeWert(b, naechsteZeile(b), 0,
              std::string("Persönliche Kosten (ab Jahr 2 mit Inflation fortgeschrieben)"), PruefStil::gruppe);
    std::vector<int> fZeilen, lZeilen;
    for (const PrivatPosition& p : modell.privatPositionen) {
        const int f = naechsteZeile(b), j = naechsteZeile(b), l = naechsteZeile(b);
        const std::string fs = std::to_string(f), js = std::to_string(j), ls = std::to_string(l);
        setzeWert(b, f, 0, p.name + " – je Monat (Einnahmen negativ)", PruefStil::normal);
        // Income is entered with a minus sign, so the sum rows can add the items without telling
        // them apart.
        setzeWert(b, f, 2, p.art == PrivatArt::einnahme ? -p.monatlich : p.monatlich, PruefStil::eingabe);
        setzeWert(b, j, 0, p.name + " – Inflation p. a.", PruefStil::normal);
        setzeWert(b, j, 2, p.ohneInflation ? 0.0 : p.inflation, PruefStil::eingabeZahl);
        // The first year stays 0 because its costs are held as a monthly figure in row PE. 1000 a
        // month at 2 % gives 12240 in the second year and 12484.80 in the third; before
        // InflationAbJahr the amount is carried on unchanged.
        jahreswertZeile(bau, b, l, p.name + " – Jahreswert", [&](int k, const std::string&) {
            if (k == 0) return std::string("0");
            if (k == 1)
                return "IF(Startjahr+1>=InflationAbJahr,$C$" + fs + "*12*(1+$C$" + js + "),$C$" + fs + "*12)";
            const std::string vorher = zelle(jahresSpalte(k - 1), l);
            return "IF(Startjahr+" + std::to_string(k) + ">=InflationAbJahr," + vorher + "*(1+$C$" + js +
                   ")," + vorher + ")";
        });
        fZeilen.push_back(f);
        lZeilen.push_back(l);
    }
    zeilen["PS"] = naechsteZeile(b);
    jahreswertZeile(
        bau, b, zeilen["PS"], "Summe persönliche Kosten (ab Jahr 2)",
        [&](int, const std::string& c) {
            std::string f;
            for (int l : lZeilen)
                f += (f.empty() ? "" : "+") + zelle(c, l);
            return f.empty() ? std::string("0") : f;
        },
        PruefStil::summe);
    zeilen["PE"] = naechsteZeile(b);
    setzeWert(b, zeilen["PE"], 0, std::string("Persönliche Kosten je Monat im ersten Jahr"),
              PruefStil::gruppe);
    {
        // Adds the monthly amounts in column C, not the yearly values; without items the formula
        // is 0 rather than empty.
        std::string f;
        for (int z : fZeilen)
            f += (f.empty() ? "" : "+") + zelle("C", z);
        setzeFormel(b, zeilen["PE"], 2, f.empty() ? std::string("0") : f, PruefStil::summe);
    }
    naechsteZeile(b);
    setzeWert(b, naechsteZeile(b), 0, std::string("Ertragsteuern"), PruefStil::gruppe);

    const int am = zeilen["AM"] = naechsteZeile(b);
    jahreswertZeile(
        bau, b, am, "Aktive Monate im Jahr",
        [&](int k, const std::string&) {
            const auto [a, e] = jahresMonatsBereich(bau, k);
            return "SUM(Achse!" + a + "$4:" + e + "$4)";
        },
        PruefStil::zahl);
    // §EBK§ takes the place of a row number on the sheet GuV and has to be replaced by one before
    // the formula is a valid reference.
    const int ebk = zeilen["EBK"] = naechsteZeile(b);
    jahreswertZeile(bau, b, ebk, "Ergebnis vor Kontozinsen und Steuern", [&](int k, const std::string&) {
        const auto [a, e] = jahresMonatsBereich(bau, k);
        return "SUM(GuV!" + a + "§EBK§:" + e + "§EBK§)";
    });
    const std::vector<double> soll = appDetailReihe(bau, "zinsen", "<sollzinsen>");
    std::vector<double> haben = appDetailReihe(bau, "zinsen", "<habenzinsen>");
    // The sign is turned so that the row can be added in the tax base: 1000 - 50 debit interest +
    // 10 credit interest = 960.
    for (double& h : haben)
        h = -h;
    const int sz = zeilen["SZ"] = naechsteZeile(b);
    const int hz = zeilen["HZ"] = naechsteZeile(b);
    setzeWert(b, sz, 0, std::string("Sollzinsen Konto (aus der App, fest)"), PruefStil::normal);
    setzeWert(b, hz, 0, std::string("Habenzinsen Konto (aus der App, fest)"), PruefStil::normal);
    for (int k = 0; k < bau.jahresAnzahl; ++k) {
        setzeWert(b, sz, k + 3, jahresSumme(bau, soll, k), PruefStil::betrag);
        setzeWert(b, hz, k + 3, jahresSumme(bau, haben, k), PruefStil::betrag);
    }
    const int bm = zeilen["BM"] = naechsteZeile(b);
    jahreswertZeile(
        bau, b, bm, "Ergebnis vor Steuern (Bemessung)",
        [&](int, const std::string& c) { return zelle(c, ebk) + "-" + zelle(c, sz) + "+" + zelle(c, hz); },
        PruefStil::summe);
    const int gw = zeilen["GW"] = naechsteZeile(b);
    // The allowance is subtracted only when Kapital is not 1. A base of 60000 with allowance
    // 24500, Messzahl 0.035 and Hebesatz 4 gives 35500 * 0.14 = 4970; a loss gives 0.
    jahreswertZeile(bau, b, gw, "Gewerbesteuer", [&](int, const std::string& c) {
        return "IF(GewStPflicht=1,MAX(0," + zelle(c, bm) +
               "-IF(Kapital=1,0,MAX(0,GewStFreibetrag)))*MAX(0,GewStMesszahl)*MAX(0,GewStHebesatz),0)";
    });
    const int ks = zeilen["KS"] = naechsteZeile(b);
    // Each year after 2027 takes off one percentage point, five at most: 15 % becomes 12 % in 2030
    // and 10 % from 2032. The MAX around the rate keeps a low input from turning negative.
    jahreswertZeile(bau, b, ks, "Körperschaftsteuer", [&](int k, const std::string& c) {
        return "IF(Kapital=1,MAX(0," + zelle(c, bm) + ")*MAX(0,KStSatz-KStAbsenkung*MIN(5,MAX(0,Startjahr+" +
               std::to_string(k) + "-2027))/100),0)";
    });
    const int so = zeilen["SO"] = naechsteZeile(b);
    jahreswertZeile(bau, b, so, "Solidaritätszuschlag",
                    [&](int, const std::string& c) { return zelle(c, ks) + "*MAX(0,SoliSatz)"; });
    const int es = zeilen["ES"] = naechsteZeile(b);
    jahreswertZeile(bau, b, es, "Einkommensteuer (pauschal)", [&](int, const std::string& c) {
        return "IF(Kapital=1,0,MAX(0," + zelle(c, bm) + ")*MAX(0,EStSatz))";
    });
    const int bg = zeilen["BG"] = steuerBescheidZeile(bau, b, "Gewerbesteuer", "gewst");
    const int bk = zeilen["BK"] = steuerBescheidZeile(bau, b, "Körperschaftsteuer mit Soli", "kst");
    const int be = zeilen["BE"] = steuerBescheidZeile(bau, b, "Einkommensteuer", "est");
    const int gg = zeilen["GG"] = naechsteZeile(b);
    // A filled assessment cell replaces the calculated tax, even with 0. Without liability the
    // assessment is ignored and the calculated value applies, which is 0 in that case.
    jahreswertZeile(bau, b, gg, "Gewerbesteuer (GuV)", [&](int, const std::string& c) {
        return "IF(AND(GewStPflicht=1," + zelle(c, bg) + "<>\"\")," + zelle(c, bg) + "," + zelle(c, gw) + ")";
    });
    const int kg = zeilen["KG"] = naechsteZeile(b);
    // The assessment covers tax and Soli in one sum, so the tax share is found by dividing: 10550
    // at a Soli rate of 0.055 gives 10000.
    jahreswertZeile(bau, b, kg, "Körperschaftsteuer (GuV)", [&](int, const std::string& c) {
        return "IF(AND(Kapital=1," + zelle(c, bk) + "<>\"\")," + zelle(c, bk) + "/(1+MAX(0,SoliSatz))," +
               zelle(c, ks) + ")";
    });
    zeilen["SG"] = naechsteZeile(b);
    // Takes the rest of the assessment, 550 in that example, so that both rows together give the
    // assessed sum. It therefore depends on row KG.
    jahreswertZeile(bau, b, zeilen["SG"], "Solidaritätszuschlag (GuV)", [&](int, const std::string& c) {
        return "IF(AND(Kapital=1," + zelle(c, bk) + "<>\"\")," + zelle(c, bk) + "-" + zelle(c, kg) + "," +
               zelle(c, so) + ")";
    });
    zeilen["EG"] = naechsteZeile(b);
    // Counterpart for Kapital = 0; for a corporation the assessment is ignored and the calculated
    // value is 0.
    jahreswertZeile(bau, b, zeilen["EG"], "Einkommensteuer (GuV)", [&](int, const std::string& c) {
        return "IF(AND(Kapital=0," + zelle(c, be) + "<>\"\")," + zelle(c, be) + "," + zelle(c, es) + ")";
    });
}

} // namespace kwx::pruef
