// The common frame of the calculation sheets, the row builders and the references they share.

#include "calc/rechenkern.h"
#include "checkbook/pruefmappe.h"
#include "workbooks/arbeitsmappe.h"

#include <cctype>

namespace kwx::pruef {

// Model and result are kept as references and must outlive the build. Month columns start at index
// 3, so the last one is years * 12 + 2: three years give 36 months and column index 38, "AM".
PruefmappenBau::PruefmappenBau(const PlanModell& m, const Rechenergebnis& e)
    : modell(m), ergebnis(e), monate(m.years * 12), januarStartjahr(m.startDate.jahr * 12),
      letzteSpalte(m.years * 12 + 2)
{
}

std::string kostenKategorieText(const std::string& schluessel)
{
    static const std::map<std::string, std::string> texte = {
        {"raumkosten", "Raumkosten"},
        {"fahrzeugkosten", "Fahrzeug- und Reisekosten"},
        {"kommunikation", "Kommunikation, Marketing, Büro"},
        {"versicherungen", "Versicherungen und Beiträge"},
        {"reparatur", "Wartung und Reparaturen"},
        {"warenabgabe", "Lager und Versand"},
        {"sonstigeKosten", "Sonstige Kosten"}};
    const auto it = texte.find(schluessel);
    return it == texte.end() ? schluessel : it->second;
}

// Columns A to C hold label, key and parameter, so month 0 is "D" and month 23 is "AA".
std::string monatsSpalte(int monat)
{
    return spaltenBuchstabe(monat + 3);
}

// The row is fixed and the column relative: month 0 gives "Achse!D$4".
std::string aktivVerweis(int monat)
{
    return "Achse!" + monatsSpalte(monat) + "$4";
}

// The formulas built from this number count it from 0, which is why they add 1 before using it as
// an INDEX position.
std::string monatNrVerweis(int monat)
{
    return "Achse!" + monatsSpalte(monat) + "$2";
}

// Each sheet lives in its own allocation, so the returned reference stays valid while more sheets
// are added to bau.blaetter.
PruefBlatt& neuesRechenblatt(PruefmappenBau& bau, const std::string& name, const std::string& titel,
                             const std::string& regel)
{
    bau.blaetter.push_back(std::make_unique<PruefBlatt>(name));
    PruefBlatt& b = *bau.blaetter.back();
    b.spaltenBreiten[0] = 44;
    b.spaltenBreiten[1] = 14;
    b.spaltenBreiten[2] = 12;
    setzeWert(b, 1, 0, titel, PruefStil::titel);
    setzeWert(b, 2, 0, regel, PruefStil::grau);
    setzeWert(b, 3, 0, std::string("Position"), PruefStil::kopfLinks);
    setzeWert(b, 3, 1, std::string("Art"), PruefStil::kopfLinks);
    setzeWert(b, 3, 2, std::string("Parameter"), PruefStil::kopf);
    // The month headings are formulas, so they follow row 3 of the sheet Achse.
    for (int k = 0; k < bau.monate; ++k)
        setzeTextFormel(b, 3, k + 3, "Achse!" + monatsSpalte(k) + "$3", PruefStil::kopf);
    // Row 4 stays empty and the first data row is 5. The three heading rows and the three leading
    // columns stay in view when scrolling.
    setzeNaechsteZeile(b, 5);
    fixiereZeilen(b, 3);
    fixiereSpalten(b, 3);
    return b;
}

// Writes exactly one value per plan month. A shorter list is filled up with 0 and surplus values
// are ignored: 12 values in a 24-month plan leave months 12 to 23 at 0.
void festwertZeile(PruefmappenBau& bau, PruefBlatt& blatt, int zeile, const std::string& bezeichnung,
                   const std::vector<double>& werte, const std::string& schluessel, PruefStil stil)
{
    setzeWert(blatt, zeile, 0, bezeichnung, PruefStil::normal);
    if (!schluessel.empty()) setzeWert(blatt, zeile, 1, schluessel, PruefStil::grau);
    for (int k = 0; k < bau.monate; ++k) {
        const double w =
            static_cast<std::size_t>(k) < werte.size() ? werte[static_cast<std::size_t>(k)] : 0.0;
        setzeWert(blatt, zeile, k + 3, w, stil);
    }
}

// The callback is asked once per month for the formula text. The key in column B is what
// summeNachSchluessel matches; with an empty key the cell stays unset and no sum picks the row up.
void formelZeile(PruefmappenBau& bau, PruefBlatt& blatt, int zeile, const std::string& bezeichnung,
                 const MonatsFormel& formel, const std::string& schluessel, PruefStil stil)
{
    const bool betont = stil == PruefStil::summe || stil == PruefStil::ergebnis;
    setzeWert(blatt, zeile, 0, bezeichnung, betont ? PruefStil::gruppe : PruefStil::normal);
    if (!schluessel.empty()) setzeWert(blatt, zeile, 1, schluessel, PruefStil::grau);
    for (int k = 0; k < bau.monate; ++k)
        setzeFormel(blatt, zeile, k + 3, formel(k, monatsSpalte(k)), stil);
}

// SUMIF reads * and ? as wildcards and ~ as their escape, so each gets a ~ in front: "A?~" becomes
// "A~?~~" before it is made a text constant.
std::string maskiereSuchkriterium(const std::string& schluessel)
{
    std::string s;
    for (char ch : schluessel) {
        if (ch == '*' || ch == '?' || ch == '~') s += '~';
        s += ch;
    }
    return formelTextKonstante(s);
}

// Adds up whole columns, so rows written later still count. The cell holding this formula must not
// lie in a row with the same key in B, or it would include itself.
std::string summeNachSchluessel(const std::string& schluessel, const std::string& spalte)
{
    return "SUMIF($B:$B," + maskiereSuchkriterium(schluessel) + "," + spalte + ":" + spalte + ")";
}

// The row gets no key of its own, which keeps it out of its own sum.
int summenZeile(PruefmappenBau& bau, PruefBlatt& blatt, const std::string& bezeichnung,
                const std::string& schluessel, PruefStil stil)
{
    const int z = naechsteZeile(blatt);
    formelZeile(
        bau, blatt, z, bezeichnung,
        [&](int, const std::string& c) { return summeNachSchluessel(schluessel, c); }, "", stil);
    return z;
}

int parameterZeile(PruefBlatt& blatt, const std::string& bezeichnung, double wert, PruefStil stil,
                   const std::string& formel)
{
    const int r = naechsteZeile(blatt);
    setzeWert(blatt, r, 0, bezeichnung, PruefStil::normal);
    if (formel.empty())
        setzeWert(blatt, r, 2, wert, stil);
    else
        setzeFormel(blatt, r, 2, formel, stil);
    return r;
}

// For row 17 of a one-year plan this is "$D$17:$O$17".
std::string monatsBereich(const PruefmappenBau& bau, int zeile)
{
    const std::string r = std::to_string(zeile);
    return "$D$" + r + ":$" + spaltenBuchstabe(bau.letzteSpalte) + "$" + r;
}

// Reads the row's value from v months earlier, or 0 if that lies before the first month. With
// month number 5 and a delay of 2, INDEX takes position 4, which is month number 3; a delay of 6
// gives 0. The text v follows a minus sign, so a sum or difference would need its own brackets.
std::string verzoegerterWert(const PruefmappenBau& bau, int zeile, int monat, const std::string& v)
{
    const std::string f = monatNrVerweis(monat);
    return "IF(" + f + "-" + v + ">=0,INDEX(" + monatsBereich(bau, zeile) + "," + f + "-" + v + "+1),0)";
}

// Derives three rows from row g, whose column C holds the tax rate. The claim falls in the month
// of the expense, the paid tax in the month of the payment. With 1000 in month 2, a rate of 0.19,
// a term of 1 and Klein at 0, the claim is 190 in month 2 and the paid tax 190 in month 3. Klein
// at 1 makes both tax rows 0.
void zahlungMitVorsteuer(PruefmappenBau& bau, PruefBlatt& blatt, const std::string& bezeichnung, int g,
                         int zahlungsziel, const std::string& schluessel)
{
    const int z = naechsteZeile(blatt);
    const int a = naechsteZeile(blatt);
    const int b = naechsteZeile(blatt);
    const std::string zs = std::to_string(z);
    const std::string gs = std::to_string(g);
    formelZeile(
        bau, blatt, z, bezeichnung + " – Zahlung (Zahlungsziel in Spalte C)",
        [&](int k, const std::string&) { return verzoegerterWert(bau, g, k, "$C$" + zs); }, schluessel);
    // The payment formulas read the term from this cell, so changing it in the workbook moves the
    // payments.
    setzeWert(blatt, z, 2, static_cast<double>(zahlungsziel), PruefStil::eingabeZahl);
    formelZeile(
        bau, blatt, a, bezeichnung + " – Vorsteuer (Anspruch)",
        [&](int, const std::string& c) { return c + gs + "*$C$" + gs + "*(1-Klein)"; }, "VStA");
    formelZeile(
        bau, blatt, b, bezeichnung + " – Vorsteuer (gezahlt)",
        [&](int, const std::string& c) { return c + zs + "*$C$" + gs + "*(1-Klein)"; }, "VStG");
}

// Yearly values also start in column D, so three years span D to F. Month number 14 gives
// INT(14/12)+1 = 2, the second year.
std::string jahreswertVerweis(const PruefmappenBau& bau, int monat, int zeile)
{
    const std::string r = std::to_string(zeile);
    return "INDEX(Jahreswerte!$D$" + r + ":$" + spaltenBuchstabe(bau.modell.years + 2) + "$" + r + ",INT(" +
           monatNrVerweis(monat) + "/12)+1)";
}

// The result is not limited to the plan: it can be negative or lie past the last month, so check
// it before using it as a column.
int monatNr(const PruefmappenBau& bau, const Datum& datum)
{
    return absoluterMonat(datum) - bau.januarStartjahr;
}

// Turns month numbers 1 to 12 into twelve 0/1 marks. Duplicates count once and other numbers are
// skipped: {3, 3, 13} sets only index 2.
std::vector<double> terminMarken(const GeteilteListe<int>& monate)
{
    std::vector<double> m(12, 0.0);
    for (int n : monate)
        if (n >= 1 && n <= 12) m[static_cast<std::size_t>(n - 1)] = 1;
    return m;
}

// Needs bau.eingabenBlatt to be set. The defined name points to the value in column B, so formulas
// can use the name instead of a cell address.
void eingabeWert(PruefmappenBau& bau, const std::string& name, const std::string& bezeichnung, double wert,
                 const std::string& erklaerung, PruefStil stil)
{
    PruefBlatt& b = *bau.eingabenBlatt;
    const int r = naechsteZeile(b);
    setzeWert(b, r, 0, bezeichnung, PruefStil::normal);
    setzeWert(b, r, 1, wert, stil);
    setzeWert(b, r, 2, erklaerung, PruefStil::grau);
    bau.definierteNamen.emplace_back(name, "Eingaben!$B$" + std::to_string(r));
}

int eingabeListe(PruefmappenBau& bau, const std::string& name, const std::string& bezeichnung,
                 const std::vector<double>& werte, const std::string& erklaerung, PruefStil stil)
{
    PruefBlatt& b = *bau.eingabenBlatt;
    const int r = naechsteZeile(b);
    setzeWert(b, r, 0, bezeichnung, PruefStil::normal);
    const int n = static_cast<int>(werte.size());
    for (int i = 0; i < n; ++i)
        setzeWert(b, r, 1 + i, werte[static_cast<std::size_t>(i)], stil);
    // The explanation comes right after the last value and thus outside the named range: 12 values
    // fill B to M, the text goes to N.
    if (!erklaerung.empty()) setzeWert(b, r, 1 + n, erklaerung, PruefStil::grau);
    const std::string rs = std::to_string(r);
    bau.definierteNamen.emplace_back(name, "Eingaben!$B$" + rs + ":$" + spaltenBuchstabe(n) + "$" + rs);
    return r;
}

// An unknown key gives zeros for all plan months instead of an error.
std::vector<double> appReihe(const PruefmappenBau& bau, const std::string& schluessel)
{
    if (const Reihe* r = bau.ergebnis.reihen.finde(schluessel)) return r->kopie();
    return std::vector<double>(static_cast<std::size_t>(bau.monate), 0.0);
}

std::vector<double> appDetailReihe(const PruefmappenBau& bau, const std::string& gruppe,
                                   const std::string& zeile)
{
    // The first row with a matching name wins; a missing group or row gives zeros.
    if (const auto* zeilen = bau.ergebnis.details.finde(gruppe))
        for (const DetailZeile& d : *zeilen)
            if (d.name == zeile) return d.werte.kopie();
    return std::vector<double>(static_cast<std::size_t>(bau.monate), 0.0);
}

void ersetzePlatzhalter(PruefBlatt& blatt, const std::string& platzhalter, const std::string& ersatz)
{
    aendereFormeln(blatt, [&](int, std::string& f) {
        // The search resumes behind the inserted text, so a replacement that contains the
        // placeholder is not replaced again. The placeholder must not be empty, since that would
        // match forever.
        for (std::size_t pos = f.find(platzhalter); pos != std::string::npos;
             pos = f.find(platzhalter, pos + ersatz.size()))
            f.replace(pos, platzhalter.size(), ersatz);
    });
}

// Replaces each "X§" plus row number with the yearly value for the month of the cell's own column:
// "X§12" in column index 5 becomes the reference for month 2 and row 12. Such formulas therefore
// belong in month columns, from index 3 on.
void ersetzeJahreswertPlatzhalter(const PruefmappenBau& bau, PruefBlatt& blatt)
{
    const std::string marke = "X§";
    aendereFormeln(blatt, [&](int spalte, std::string& f) {
        std::size_t pos = 0;
        while ((pos = f.find(marke, pos)) != std::string::npos) {
            std::size_t ende = pos + marke.size();
            // Takes all digits that follow, so "X§12" is not read as row 1.
            while (ende < f.size() && std::isdigit(static_cast<unsigned char>(f[ende])))
                ++ende;
            // A mark without a number stays as it is; moving past it keeps the loop from finding
            // it again.
            if (ende == pos + marke.size()) {
                pos = ende;
                continue;
            }
            const int zeile = std::stoi(f.substr(pos + marke.size(), ende - pos - marke.size()));
            const std::string ersatz = jahreswertVerweis(bau, spalte - 3, zeile);
            f.replace(pos, ende - pos, ersatz);
            pos += ersatz.size();
        }
    });
}

} // namespace kwx::pruef
