#include "workbooks/plan_ist.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/zeitraum.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"

#include <map>
#include <optional>

namespace kwx {

namespace {

// Must equal the number of head rows written by planIstBlaetter plus one, as references are
// computed from it before the rows exist.
constexpr int ersteDatenZeile = 9; // sheet row of position 0

// Columns count from 0 for A, months from 0 for January. January plan is 8, column I; December
// plan is 3 * 11 + 8 = 41, column AP, which the links between year sheets name directly.
int planSpalte(int m)
{
    return 3 * m + 8;
}
// Runs from J in January to AQ in December.
int istSpalte(int m)
{
    return 3 * m + 9;
}
// Runs from K in January to AR in December, the last column of the sheet.
int abweichungsSpalte(int m)
{
    return 3 * m + 10;
}
std::string sp(int spalte)
{
    return spaltenBuchstabe(spalte);
}

// What the cells of one year's sheet need to know beyond the row list.
struct BlattKontext
{
    // Held by reference, so the list must outlive the context.
    const std::vector<PlanIstZeile>& zeilen;
    int endeZeile = 0; // sheet row of the first closing-balance row
    bool gruendungsJahr = true;
    std::string vorjahrBlatt; // name of the previous year's sheet
    int vorjahrEndeZeile = 0; // sheet row of its closing-balance row
};

// Returns the first match because planIstZeilen can mark more than one row as closing balance. The
// result is a list position, not a sheet row; callers add ersteDatenZeile.
int ersteEndePosition(const std::vector<PlanIstZeile>& zeilen)
{
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].art == PiArt::ende) return static_cast<int>(i);
    return -1;
}

// A month without a value counts as 0, so rows with short or missing value lists can still be
// written.
double wert(const PlanIstZeile& z, int m)
{
    return static_cast<std::size_t>(m) < z.werte.size() ? z.werte[static_cast<std::size_t>(m)] : 0.0;
}

// Plan cell of position i and month m.
ZellWert planIstZeilenFormel(const BlattKontext& k, int i, int m)
{
    const PlanIstZeile& z = k.zeilen[static_cast<std::size_t>(i)];
    switch (z.art) {
    case PiArt::eingabe:
        return wert(z, m);
    // Joins the referenced rows with their signs. References to positions 1 and 2 with plus and 3
    // with minus give I10+I11-I12 in January.
    case PiArt::formel:
    case PiArt::ende: {
        std::string f;
        for (const auto& [pos, vz] : z.bezuege) {
            if (vz < 0)
                f += "-";
            else if (!f.empty())
                f += "+";
            f += zellbezug(planSpalte(m), pos);
        }
        return ZellFormel{f};
    }
    // The opening balance links to the closing balance of the month before. January has no such
    // month on this sheet: in the first plan year it takes the table value, later the December
    // plan cell (AP) of the previous year's sheet. The quotes are needed because that sheet name
    // contains a blank.
    case PiArt::beginn:
        if (m > 0) return ZellFormel{sp(planSpalte(m - 1)) + std::to_string(k.endeZeile)};
        if (k.gruendungsJahr) return wert(z, 0);
        return ZellFormel{"'" + k.vorjahrBlatt + "'!AP" + std::to_string(k.vorjahrEndeZeile)};
    case PiArt::gruppe:
        break;
    }
    return std::monostate{};
}

// Actual cell of position i and month m.
ZellWert planIstZellFormel(const BlattKontext& k, int i, int m)
{
    const PlanIstZeile& z = k.zeilen[static_cast<std::size_t>(i)];
    const std::string a = sp(istSpalte(m));
    switch (z.art) {
    // Stays blank until at least one referenced actual cell holds a number, so an unfilled month
    // does not look like a zero result. N() turns the empty text of a blank sum into 0, where
    // plain addition would give an error. In January this yields, for example,
    // IF(COUNT(J10,J11)=0,"",+N(J10)+N(J11)).
    case PiArt::formel: {
        std::string liste, summe;
        for (const auto& [pos, vz] : z.bezuege) {
            const std::string zelle = zellbezug(istSpalte(m), pos);
            liste += (liste.empty() ? "" : ",") + zelle;
            summe += (vz < 0 ? "-N(" : "+N(") + zelle + ")";
        }
        return ZellFormel{"IF(COUNT(" + liste + ")=0,\"\"," + summe + ")"};
    }
    // Relies on the order of references set in planIstZeilen: opening balance first, surplus
    // second. The surplus decides whether the cell is filled, since the opening balance falls back
    // on the plan and so says nothing about entered values.
    case PiArt::ende: {
        if (z.bezuege.size() < 2) return std::monostate{};
        const std::string b = std::to_string(z.bezuege[0].first + ersteDatenZeile);
        const std::string s = std::to_string(z.bezuege[1].first + ersteDatenZeile);
        return ZellFormel{"IF(ISNUMBER(" + a + s + "),N(" + a + b + ")+" + a + s + ",\"\")"};
    }
    // Continues from the actual closing balance of the month before, or from the planned one while
    // no actual exists. January does the same with the December cells AQ and AP of the previous
    // year's sheet; in the first plan year it takes over the plan value in column I.
    case PiArt::beginn: {
        if (m > 0) {
            const std::string e = std::to_string(k.endeZeile);
            const std::string ist = sp(istSpalte(m - 1)) + e;
            return ZellFormel{"IF(ISNUMBER(" + ist + ")," + ist + "," + sp(planSpalte(m - 1)) + e + ")"};
        }
        if (k.gruendungsJahr) return ZellFormel{"I" + std::to_string(i + ersteDatenZeile)};
        const std::string v = "'" + k.vorjahrBlatt + "'!";
        const std::string e = std::to_string(k.vorjahrEndeZeile);
        return ZellFormel{"IF(ISNUMBER(" + v + "AQ" + e + ")," + v + "AQ" + e + "," + v + "AP" + e + ")"};
    }
    // Input cells stay empty for the user, and headings have no month values.
    case PiArt::eingabe:
    case PiArt::gruppe:
        break;
    }
    return std::monostate{};
}

// Columns B to G of a row.
std::vector<std::string> summenFormeln(const PlanIstZeile& z, int r)
{
    // The six results are, in order: plan for the year, plan to date, actual to date, deviation,
    // deviation in percent and forecast. Plan and actual columns are told apart by comparing row 8
    // with its own cells I8 and J8, so the formulas work in any language.
    const std::string n = std::to_string(r);
    const std::string zeile = "$I" + n + ":$AR" + n;
    // A balance is a level and must not be added up over months, so the values of the month in B3
    // are taken, and December for the year. y is 1 if that month has an actual balance and 0 if
    // not. The forecast adds the planned change still to come: year-end plan 100, plan to date 60
    // and actual 50 give 50 + 100 - 60 = 90.
    if (z.art == PiArt::ende) {
        const std::string y = "SUMPRODUCT(($I$7:$AR$7=$B$3)*($I$8:$AR$8=$J$8)*ISNUMBER(" + zeile + "))";
        return {"AP" + n,
                "SUMIFS(" + zeile + ",$I$7:$AR$7,$B$3,$I$8:$AR$8,$I$8)",
                "IF(" + y + "=0,0,SUMIFS(" + zeile + ",$I$7:$AR$7,$B$3,$I$8:$AR$8,$J$8))",
                "IF(" + y + "=0,0,D" + n + "-C" + n + ")",
                "IF(OR(" + y + "=0,C" + n + "=0),0,E" + n + "/ABS(C" + n + "))",
                "IF(" + y + "=0,B" + n + ",D" + n + "+B" + n + "-C" + n + ")"};
    }
    // Counts the months up to B3 that have an actual value. At 0, the plan to date covers the
    // months up to B3, the deviation is 0 and the forecast equals the year's plan.
    const std::string zahl = "SUMPRODUCT(($I$7:$AR$7<=$B$3)*($I$8:$AR$8=$J$8)*ISNUMBER(" + zeile + "))";
    std::string plan;
    // Adds the plan of a month if it lies within B3 and has an actual value, so that like is
    // compared with like. With a plan of 10 a month and actuals of 12 and 9 in January and
    // February, the plan to date is 20, the deviation 1 and the forecast 21 + 120 - 20 = 121.
    for (int m = 0; m < 12; ++m)
        plan += (m > 0 ? "+" : "") + ("IF(AND(" + std::to_string(m + 1) + "<=$B$3,ISNUMBER(" +
                                      sp(istSpalte(m)) + n + "))," + sp(planSpalte(m)) + n + ",0)");
    return {"SUMIFS(" + zeile + ",$I$8:$AR$8,$I$8)",
            "IF(" + zahl + "=0,SUMIFS(" + zeile + ",$I$7:$AR$7,\"<=\"&$B$3,$I$8:$AR$8,$I$8)," + plan + ")",
            "SUMIFS(" + zeile + ",$I$7:$AR$7,\"<=\"&$B$3,$I$8:$AR$8,$J$8)",
            "IF(" + zahl + "=0,0,D" + n + "-C" + n + ")",
            "IF(OR(" + zahl + "=0,C" + n + "=0),\"\",E" + n + "/ABS(C" + n + "))",
            "IF(" + zahl + "=0,B" + n + ",D" + n + "+B" + n + "-C" + n + ")"};
}

// Cells are appended from left to right, so their order decides the column. Columns without
// content still get an empty cell, or the ones after them would shift.
BlattZeile datenZeile(const BlattKontext& k, int i)
{
    const PlanIstZeile& z = k.zeilen[static_cast<std::size_t>(i)];
    const int r = i + ersteDatenZeile;
    BlattZeile zeile;
    zeile.gliederungsEbene = z.ebene;
    zeile.zellen.reserve(8 + 3 * 12); // A to H, then plan, actual and deviation of each month
    if (z.art == PiArt::gruppe) {
        zeile.zellen.push_back({z.bezeichnung, Stil::gruppe});
        return zeile;
    }
    const Stil bezeichnungsStil = z.ebene == 1              ? Stil::eingerueckt
                                  : z.art == PiArt::eingabe ? Stil::normal
                                                            : Stil::gruppe;
    const Stil w = z.ebene == 1 ? Stil::einzelbetrag : z.stil;
    const Stil x = (z.stil == Stil::betrag || z.ebene == 1) ? Stil::abweichung : Stil::abweichungFett;
    zeile.zellen.push_back({z.bezeichnung, bezeichnungsStil});
    // Adding up opening balances makes no sense, so column B repeats the January value and C to G
    // stay empty.
    if (z.art == PiArt::beginn) {
        zeile.zellen.push_back({ZellFormel{"I" + std::to_string(r)}, w});
        for (int c = 2; c <= 6; ++c)
            zeile.zellen.push_back({std::monostate{}, Stil::normal});
    } else {
        const auto formeln = summenFormeln(z, r);
        // Runs parallel to the six formulas of summenFormeln.
        const Stil stile[] = {w, w, w, x, Stil::prozent, w};
        for (std::size_t c = 0; c < formeln.size(); ++c)
            zeile.zellen.push_back({ZellFormel{formeln[c]}, stile[c]});
    }
    zeile.zellen.push_back({std::monostate{}, Stil::normal}); // H
    for (int m = 0; m < 12; ++m) {
        zeile.zellen.push_back({planIstZeilenFormel(k, i, m), w});
        zeile.zellen.push_back({planIstZellFormel(k, i, m), z.art == PiArt::eingabe ? Stil::eingabe : w});
        if (z.art == PiArt::beginn) {
            zeile.zellen.push_back({std::monostate{}, Stil::normal});
        } else {
            // The deviation is actual minus plan for income and costs alike; ampeln decides which
            // direction is good. Months without an actual value give 0, so they do not appear as
            // shortfalls.
            const std::string a = zellbezug(istSpalte(m), i);
            zeile.zellen.push_back(
                {ZellFormel{"IF(ISNUMBER(" + a + ")," + a + "-" + zellbezug(planSpalte(m), i) + ",0)"}, x});
        }
    }
    return zeile;
}

// Rows with sign 0, such as headings and the opening balance, get no colours. For sign 1 a
// shortfall is bad, for sign -1 an excess: planned costs of 100 and actual costs of 112 give 0.12,
// which turns red at a threshold of 0.1. A deviation equal to the threshold counts too.
void ampeln(Blatt& blatt, const PlanIstZeile& z, int r)
{
    if (z.vorzeichen == 0) return;
    const std::string n = std::to_string(r);
    const std::string schlecht = z.vorzeichen > 0 ? "<=-$B$4" : ">=$B$4";
    const std::string gut = z.vorzeichen > 0 ? ">=$B$4" : "<=-$B$4";
    std::string monate;
    for (int m = 0; m < 12; ++m)
        monate += (m > 0 ? " " : "") + sp(abweichungsSpalte(m)) + n;
    // Written for January; the relative references shift along with the other deviation cells in
    // monate, while $B$4 stays fixed. The bracket of AND is left open here and closed after the
    // comparison is attached. The test for a plan other than 0 avoids a division by zero.
    const std::string monat = "AND(ISNUMBER(J" + n + "),I" + n + "<>0,K" + n + "/ABS(I" + n + ")";
    blatt.bedingteFormatierungen.push_back({monate, monat + schlecht + ")", dxfRot});
    blatt.bedingteFormatierungen.push_back({monate, monat + gut + ")", dxfGruen});
    blatt.bedingteFormatierungen.push_back(
        {"F" + n, "AND(ISNUMBER(F" + n + "),F" + n + schlecht + ")", dxfRot});
    blatt.bedingteFormatierungen.push_back({"F" + n, "AND(ISNUMBER(F" + n + "),F" + n + gut + ")", dxfGruen});
}

// Missing table values become an empty list, which wert reads as zeros. On the sheet only an
// opening balance shows its stored value, in January of the first plan year; the other rows made
// here are calculated from their references.
PlanIstZeile formelZeile(const std::string& bezeichnung, const TabellenZeile& t, Stil stil, int vorzeichen,
                         std::vector<std::pair<int, int>> bezuege, PiArt art = PiArt::formel)
{
    return {bezeichnung,       art, stil, vorzeichen, t.werte.value_or(std::vector<double>{}), 0,
            std::move(bezuege)};
}

} // namespace

// Both arguments count from 0: column 8 and position 0 give I9.
std::string zellbezug(int spalte, int zeilenPosition)
{
    return spaltenBuchstabe(spalte) + std::to_string(zeilenPosition + ersteDatenZeile);
}

// The next year's sheet uses this name in its links, so it must come out the same for the same
// plan and year.
std::string planIstBlattname(const Plan& plan, int planJahr)
{
    return uebersetze("Plan-Ist") + " " + std::to_string(plan.planStartJahr() + planJahr);
}

// Appends a table row and its details and returns the position of the main row for later
// references. A negative sign flips the values, so costs held as negative numbers are shown and
// entered as positive ones. Without details the main row takes input itself; with details they
// take the input and the main row becomes their sum.
int eingabeBlock(std::vector<PlanIstZeile>& zeilen, const TabellenZeile& zeile, int vorzeichen)
{
    auto werteMitVorzeichen = [vorzeichen](const TabellenZeile& t) {
        std::vector<double> w = t.werte.value_or(std::vector<double>{});
        if (vorzeichen < 0)
            for (double& x : w)
                x = -x;
        return w;
    };
    if (zeile.unterzeilen.empty()) {
        zeilen.push_back(
            {zeile.bezeichnung, PiArt::eingabe, Stil::betrag, vorzeichen, werteMitVorzeichen(zeile), 0, {}});
        return static_cast<int>(zeilen.size()) - 1;
    }
    const int h = static_cast<int>(zeilen.size());
    // Reserves the main row's place above its details, whose positions are not known yet. It is
    // filled later by index, because adding rows can move the vector's elements.
    zeilen.emplace_back(); // the main row, filled below
    std::vector<std::pair<int, int>> bezuege;
    for (const auto& d : zeile.unterzeilen) {
        bezuege.emplace_back(static_cast<int>(zeilen.size()), 1);
        zeilen.push_back(
            {d.bezeichnung, PiArt::eingabe, Stil::betrag, vorzeichen, werteMitVorzeichen(d), 1, {}});
    }
    zeilen[static_cast<std::size_t>(h)] = {
        zeile.bezeichnung, PiArt::formel, Stil::summe, vorzeichen, werteMitVorzeichen(zeile), 0,
        std::move(bezuege)};
    return h;
}

std::vector<PlanIstZeile> planIstZeilen(const Plan& plan, int planJahr)
{
    const std::vector<Zeitraum> monate = monatsSpalten(planJahr);
    std::vector<PlanIstZeile> zeilen;
    zeilen.push_back({uebersetze("Gewinn- und Verlustrechnung"), PiArt::gruppe, Stil::betrag, 0, {}, 0, {}});

    // Maps a label to its row position. It is filled while the table is read, so a sum can refer
    // to rows above it; labels not found are left out of the formula.
    std::map<std::string, int> position;
    auto bezug = [&position](std::vector<std::pair<int, int>>& ziel, const std::string& bezeichnung, int vz) {
        if (const auto it = position.find(bezeichnung); it != position.end())
            ziel.emplace_back(it->second, vz);
    };
    const std::string umsatz = uebersetze("Umsatzerlöse"), sonstige = uebersetze("Sonstige Erträge"),
                      waren = uebersetze("Wareneinsatz und Fremdleistungen"),
                      rohertrag = uebersetze("Rohertrag"), kosten = uebersetze("Betriebliche Kosten"),
                      personal = uebersetze("Personalkosten"), afa = uebersetze("Abschreibungen"),
                      zinsen = uebersetze("Zinsen"), vorSteuern = uebersetze("Gewinn vor Steuern"),
                      nachSteuern = uebersetze("Gewinn nach Steuern"), gewst = uebersetze("Gewerbesteuer"),
                      kst = uebersetze("Körperschaftsteuer"), soli = uebersetze("Solidaritätszuschlag");
    for (const auto& t : guvTabelle(plan, monate)) {
        const std::string& b = t.bezeichnung;
        std::vector<std::pair<int, int>> bz;
        if (b == umsatz || b == sonstige) {
            position[b] = eingabeBlock(zeilen, t, 1);
            continue;
        }
        // Costs appear as positive numbers on this sheet, so they are subtracted, unlike on the
        // yearly and monthly sheets, where they are added as negative ones.
        if (b == rohertrag) {
            bezug(bz, umsatz, 1);
            bezug(bz, sonstige, 1);
            bezug(bz, waren, -1);
            zeilen.push_back(formelZeile(b, t, Stil::summe, 1, std::move(bz)));
        } else if (b == vorSteuern) {
            bezug(bz, rohertrag, 1);
            for (const auto* k : {&kosten, &personal, &afa, &zinsen})
                bezug(bz, *k, -1);
            zeilen.push_back(formelZeile(b, t, Stil::summe, 1, std::move(bz)));
        } else if (b == nachSteuern) {
            bezug(bz, vorSteuern, 1);
            for (const auto* k : {&gewst, &kst, &soli})
                bezug(bz, *k, -1);
            zeilen.push_back(formelZeile(b, t, Stil::ergebnis, 1, std::move(bz)));
        } else {
            // Rows with no rule of their own are treated as costs or taxes.
            position[b] = eingabeBlock(zeilen, t, -1);
            continue;
        }
        // Result rows are registered too, since the next result builds on them: profit before tax
        // refers to gross profit, and profit after tax to profit before tax.
        position[b] = static_cast<int>(zeilen.size()) - 1;
    }

    zeilen.push_back({"", PiArt::gruppe, Stil::betrag, 0, {}, 0, {}});
    zeilen.push_back({uebersetze("Liquidität"), PiArt::gruppe, Stil::betrag, 0, {}, 0, {}});
    // The liquidity rows are recognised by order, not by label: kopfzeilen counts headings,
    // weitere the sum rows after the opening balance.
    int kopfzeilen = 0, weitere = 0;
    std::optional<int> beginn, einzahlungen, auszahlungen, ueberdeckung;
    std::vector<std::pair<int, int>> zufluesse, abfluesse;
    for (const auto& t : liquiditaetsTabelle(plan, monate)) {
        const int pos = static_cast<int>(zeilen.size());
        if (!t.werte) {
            zeilen.push_back({t.bezeichnung, PiArt::gruppe, Stil::betrag, 0, {}, 0, {}});
            ++kopfzeilen;
        } else if (!beginn) {
            zeilen.push_back(formelZeile(t.bezeichnung, t, Stil::summe, 0, {}, PiArt::beginn));
            beginn = pos;
        } else if (t.art == ZeilenArt::normal) {
            // Normal rows after the first heading are inflows, those after a further heading
            // outflows. Values are taken over without a change of sign.
            const bool zufluss = kopfzeilen == 1;
            zeilen.push_back(
                {t.bezeichnung, PiArt::eingabe, Stil::betrag, zufluss ? 1 : -1, *t.werte, 0, {}});
            (zufluss ? zufluesse : abfluesse).emplace_back(pos, 1);
        } else if (++weitere == 1) {
            zeilen.push_back(formelZeile(t.bezeichnung, t, Stil::summe, 1, zufluesse));
            einzahlungen = pos;
        } else if (weitere == 2) {
            zeilen.push_back(formelZeile(t.bezeichnung, t, Stil::summe, -1, abfluesse));
            auszahlungen = pos;
        } else if (weitere == 3) {
            // Surplus is inflows minus outflows, as outflows are held as positive amounts.
            std::vector<std::pair<int, int>> bz;
            if (einzahlungen) bz.emplace_back(*einzahlungen, 1);
            if (auszahlungen) bz.emplace_back(*auszahlungen, -1);
            zeilen.push_back(formelZeile(t.bezeichnung, t, Stil::summe, 1, std::move(bz)));
            ueberdeckung = pos;
        } else {
            // planIstZellFormel reads these two by index, so the opening balance must stay first.
            std::vector<std::pair<int, int>> bz;
            if (beginn) bz.emplace_back(*beginn, 1);
            if (ueberdeckung) bz.emplace_back(*ueberdeckung, 1);
            zeilen.push_back(formelZeile(t.bezeichnung, t, Stil::ergebnis, 1, std::move(bz), PiArt::ende));
        }
    }
    return zeilen;
}

Blatt planIstBlaetter(const Plan& plan, int planJahr)
{
    const int jahr = plan.planStartJahr() + planJahr;
    std::vector<double> breiten = {44, 14, 14, 14, 14, 10, 15, 2};
    breiten.resize(8 + 36, 12.5);
    Blatt blatt(planIstBlattname(plan, planJahr), std::move(breiten));
    blatt.fixierung = std::pair{1, 8};

    fuegeZeileHinzu(blatt,
                    uebersetze("Plan-Ist-Vergleich") + " " + std::to_string(jahr) + " · " + plan.planName(),
                    Stil::titel);
    fuegeZeileHinzu(
        blatt,
        uebersetze("Trage die Ist-Werte in die gelben Felder ein (Aufwand und Auszahlungen positiv). "
                   "Abweichungen ab der eingestellten Grenze werden rot bzw. grün markiert."),
        Stil::grau);
    // Must remain row 3, because the formulas read the month from B3. The preset 12 evaluates the
    // whole year.
    blatt.zeilen.push_back(
        {{{uebersetze("Auswertung bis Monat (1–12)"), Stil::gruppe}, {12.0, Stil::eingabeZahl}}});
    // Must remain row 4, where the colour rules read the threshold from B4; 0.1 means 10 percent.
    blatt.zeilen.push_back(
        {{{uebersetze("Ampel ab Abweichung von"), Stil::gruppe}, {0.1, Stil::eingabeProzent}}});
    leerzeile(blatt);

    BlattZeile monatsKopf, monatsNummern, kopf;
    for (int c = 0; c < 8; ++c) {
        monatsKopf.zellen.push_back({std::monostate{}, Stil::normal});
        monatsNummern.zellen.push_back({std::monostate{}, Stil::normal});
    }
    // The month numbers serve the formulas, which compare row 7 with B3, so the row is hidden
    // instead of left out.
    monatsNummern.verborgen = true;
    kopf.zellen.push_back({std::string(), Stil::kopf});
    for (const std::string& t :
         {uebersetze("Plan Jahr"), uebersetze("Plan bis Monat"), uebersetze("Ist bis Monat"),
          uebersetze("Abweichung"), uebersetze("Abw. %"), uebersetze("Hochrechnung Jahr")})
        kopf.zellen.push_back({t, Stil::kopf});
    kopf.zellen.push_back({std::monostate{}, Stil::normal});
    const auto& namen = monatsnamen();
    const std::string planText = uebersetze("Plan"), istText = uebersetze("Ist"),
                      abwText = uebersetze("Abw.");
    for (int m = 0; m < 12; ++m) {
        monatsKopf.zellen.push_back(
            {std::string(namen[static_cast<std::size_t>(m)]) + " " + std::to_string(jahr), Stil::kopfLinks});
        monatsKopf.zellen.push_back({std::monostate{}, Stil::kopf});
        monatsKopf.zellen.push_back({std::monostate{}, Stil::kopf});
        // Plan, actual and deviation columns each carry the number, since the formulas test the
        // month column by column.
        for (int c = 0; c < 3; ++c)
            monatsNummern.zellen.push_back({static_cast<double>(m + 1), Stil::grau});
        // These texts are also the criteria of the sums, so the plan and actual labels must differ
        // in each language.
        for (const auto* t : {&planText, &istText, &abwText})
            kopf.zellen.push_back({*t, Stil::kopf});
    }
    blatt.zeilen.push_back(std::move(monatsKopf));
    blatt.zeilen.push_back(std::move(monatsNummern));
    blatt.zeilen.push_back(std::move(kopf));

    const std::vector<PlanIstZeile> zeilen = planIstZeilen(plan, planJahr);
    BlattKontext k{zeilen, 0, true, {}, 0};
    k.endeZeile = ersteEndePosition(zeilen) + ersteDatenZeile;
    k.gruendungsJahr = planJahr == 0;
    if (!k.gruendungsJahr) {
        k.vorjahrBlatt = planIstBlattname(plan, planJahr - 1);
        // Builds the previous year's row list again to find its closing balance, which can sit in
        // another row if that year has a different number of detail rows.
        k.vorjahrEndeZeile = ersteEndePosition(planIstZeilen(plan, planJahr - 1)) + ersteDatenZeile;
    }
    // The eight head rows are complete at this point, so position i lands on sheet row i + 9, as
    // the references assume.
    for (int i = 0; i < static_cast<int>(zeilen.size()); ++i) {
        blatt.zeilen.push_back(datenZeile(k, i));
        ampeln(blatt, zeilen[static_cast<std::size_t>(i)], i + ersteDatenZeile);
    }
    leerzeile(blatt);
    fuegeZeileHinzu(
        blatt,
        uebersetze("Plan: Werte aus KWX Zentavo. Plan bis Monat, Ist bis Monat und Abweichung zählen nur "
                   "Monate mit Ist-Werten (ohne Ist-Werte: Plan bis Monat). Hochrechnung Jahr = Ist bis "
                   "Monat + Plan aller übrigen Monate. Die Ampel gilt ab der Grenze einschließlich; bei "
                   "Plan 0 keine Prozentabweichung."),
        Stil::grau);
    return blatt;
}

} // namespace kwx
