/*
 * Collects the income, cost and staff positions of a plan document and lays them out on a
 * worksheet, group by group. The list builders produce rows that point into the document and carry
 * keys such as erloese/0; positionsBlatt turns them into input rows, results and totals made of
 * formulas. The helpers share one column layout: A to D for key, name, field and rate, E to P for
 * the months, Q for the founding-year sum, R onward for later years. Formulas name rows by number,
 * so the order of appending matters.
 */
#include "workbooks/ausfuell_positionen.h"

#include "core/formatierung.h"
#include "core/plan_lesen.h"
#include "core/runden.h"
#include "core/uebersetzung.h"

#include <array>
#include <cmath>
#include <string_view>

namespace kwx {

namespace {

struct ListenArt
{
    const char* liste;
    const char* titel;
    std::vector<std::string> felder;
    const char* satz;
};

const std::vector<std::string> mengePreis = {"menge", "preis"};
const std::vector<std::string> nurBetrag = {"betrag"};
const std::vector<std::string> anzahlGehalt = {"anzahl", "gehalt"};

// Yields a group for each list asked for, without rows when the document lacks it, so its heading
// and total still appear on the sheet.
std::vector<AusfuellGruppe> gruppenAus(Json& dokument, const std::vector<ListenArt>& arten)
{
    std::vector<AusfuellGruppe> gruppen;
    for (const auto& art : arten) {
        AusfuellGruppe g{art.titel, {}};
        if (dokument.is_object() && dokument.contains(art.liste))
            g.zeilen = ausfuellZeilenDerListe(dokument[art.liste], art.liste, art.felder, art.satz);
        gruppen.push_back(std::move(g));
    }
    return gruppen;
}

std::string text(const Json& position, const char* schluessel)
{
    const auto it = position.find(schluessel);
    if (it == position.end() || !it->is_string()) return {};
    std::string t = it->get<std::string>();
    const auto a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    t = t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
    return t;
}

double satzDerPosition(const Json& position, const std::string& schluessel)
{
    const auto it = position.find(schluessel);
    return it != position.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The founding-year sum from the founding month on, whatever the cells before it hold.
std::string gruendungsjahrSumme(const AusfuellRahmen& r, int z)
{
    // For row 6, the columns E to P become 1 to 12, and each month counts only if it reaches the
    // number in C6 of the company sheet. With 4 there, E6 to G6 are multiplied by 0 and H6 to P6
    // add up. N turns a text in C6 into 0, and then all twelve count.
    const std::string n = std::to_string(z);
    return "SUMPRODUCT((COLUMN(E" + n + ":P" + n + ")-COLUMN(E" + n + ")+1>=N(" + r.firmaBezug + "!$C$6))*E" +
           n + ":P" + n + ")";
}

// Carries the previous cell on; the first later year of a summed field is December times 12.
ZellFormel vorgabeFormel(int spalte, int z, bool summiert)
{
    const std::string n = std::to_string(z);
    // Column 17 is R, whose left neighbour Q holds the sum or nothing, so it takes December from P
    // instead: an amount of 100 gives 1200, a price of 5 stays 5. Other columns copy their
    // neighbour, F6 from E6.
    if (spalte == 17) return {summiert ? "P" + n + "*12" : "P" + n, "0"};
    return {spaltenBuchstabe(spalte - 1) + n, "0"};
}

void fuelleBis(BlattZeile& zeile, std::size_t n)
{
    if (zeile.zellen.size() < n) zeile.zellen.resize(n);
}

// Appends the columns from E on. The row may hold at most four cells on entry, and z must be the
// number it will have on the sheet, because its formulas point at their own row.
void wertZeile(const AusfuellRahmen& r, BlattZeile& zeile, const Json& position, const std::string& feld,
               Stil stil, bool mitSumme, int z)
{
    const std::vector<double> werte = monatswerte(position, feld);
    fuelleBis(zeile, 4);
    for (int m = 1; m <= 12; ++m) {
        const int spalte = 3 + m;
        // In a new plan January is left open and each later month repeats the one before, so a
        // single entry fills the year and an overtyped month carries on from there.
        if (r.neuerPlan) {
            if (m == 1)
                zeile.zellen.emplace_back(std::monostate{}, stil);
            else
                zeile.zellen.emplace_back(vorgabeFormel(spalte, z, istSummiertesFeld(feld)), stil);
        } else if (m < r.startMonat) {
            // Months before the start are locked and left blank, even if the document holds values
            // for them.
            zeile.zellen.emplace_back(std::monostate{}, Stil::gesperrt);
        } else if (static_cast<std::size_t>(m - 1) < werte.size()) {
            zeile.zellen.emplace_back(werte[static_cast<std::size_t>(m - 1)], stil);
        } else {
            zeile.zellen.emplace_back(std::monostate{}, stil);
        }
    }
    // Without a sum the cell is still written, or the later years would land one column too far
    // left.
    if (mitSumme)
        zeile.zellen.emplace_back(ZellFormel{gruendungsjahrSumme(r, z)},
                                  feld == "menge" ? Stil::zahl : Stil::einzelbetrag);
    else
        zeile.zellen.emplace_back(std::monostate{}, Stil::normal);
    for (int k = 1; k <= r.spaeteJahre; ++k) {
        if (r.neuerPlan)
            zeile.zellen.emplace_back(vorgabeFormel(16 + k, z, istSummiertesFeld(feld)), stil);
        else
            zeile.zellen.emplace_back(jahreswert(position, feld, k), stil);
    }
}

void ergebnisZeile(const AusfuellRahmen& r, BlattZeile& zeile, int r1, int r2, int z, bool personal)
{
    fuelleBis(zeile, 4);
    const std::string a = std::to_string(r1);
    const std::string b = std::to_string(r2);
    // With factors in rows 10 and 11 a month is E10*E11, for staff times 1 plus the rate in D10.
    // In later years the quantity is already a yearly sum, so R10*R11 covers the year. Count and
    // pay stay monthly, so staff needs the factor 12: 2 people at 3000 with a rate of 0.2 give
    // 86400.
    for (int spalte = 4; spalte <= r.letzteSpalte(); ++spalte) {
        const std::string c = spaltenBuchstabe(spalte);
        std::string f;
        if (spalte == 16)
            f = gruendungsjahrSumme(r, z);
        else if (spalte < 16)
            f = c + a + "*" + c + b + (personal ? "*(1+$D$" + a + ")" : "");
        else
            f = c + a + "*" + c + b + (personal ? "*12*(1+$D$" + a + ")" : "");
        zeile.zellen.emplace_back(ZellFormel{f}, Stil::einzelbetrag);
    }
}

// Rows count from 1, so this is the number the next appended row will get; it has to be asked
// before appending.
int naechsteZeile(const Blatt& blatt)
{
    return static_cast<int>(blatt.zeilen.size()) + 1;
}

// Adds up only the rows named: 8 and 11 give SUM(E8,E11) in column E. Quantities and prices thus
// stay out of the totals. An empty list gives the formula 0.
void summenZeile(const AusfuellRahmen& r, Blatt& blatt, const std::string& bezeichnung,
                 const std::vector<int>& zeilen, Stil stil)
{
    BlattZeile zeile;
    zeile.zellen.emplace_back();
    zeile.zellen.emplace_back(bezeichnung, Stil::gruppe);
    zeile.zellen.resize(4);
    for (int spalte = 4; spalte <= r.letzteSpalte(); ++spalte) {
        std::string f;
        const std::string c = spaltenBuchstabe(spalte);
        for (int x : zeilen)
            f += (f.empty() ? "" : ",") + c + std::to_string(x);
        zeile.zellen.emplace_back(ZellFormel{zeilen.empty() ? "0" : "SUM(" + f + ")"}, stil);
    }
    blatt.zeilen.push_back(std::move(zeile));
}

BlattZeile kopfZeile(const std::string& schluessel, const std::string& name, const std::string& feldText)
{
    BlattZeile zeile;
    zeile.zellen.emplace_back(schluessel);
    zeile.zellen.emplace_back(name, Stil::eingabeText);
    zeile.zellen.emplace_back(feldText, Stil::grau);
    return zeile;
}

} // namespace

// These two add up over a year, while the other fields are figures for one month. Both
// vorgabeFormel and jahreswert rest on this split.
bool istSummiertesFeld(const std::string& feld)
{
    return feld == "menge" || feld == "betrag";
}

std::string nameDerPosition(const Json& position)
{
    std::string n = text(position, "name");
    return n == "-" ? std::string() : n;
}

// A missing or unreadable value keeps the default of AusfuellPeriode. The years are limited to 0
// to 100 before they are narrowed to int.
AusfuellPeriode ausfuellPeriode(const Json& d)
{
    AusfuellPeriode p;
    if (d.contains("startDate") && d["startDate"].is_string())
        if (const auto s = leseDatum(d["startDate"].get<std::string>())) {
            p.jahr = s->jahr;
            p.monat = s->monat;
        }
    if (d.contains("years") && d["years"].is_number_integer()) {
        const auto j = d["years"].get<long long>();
        p.jahre = j < 0 ? 0 : (j > 100 ? 100 : static_cast<int>(j));
    }
    return p;
}

// The rows hold pointers to the entries, so the document must outlive them and its lists must not
// grow or shrink meanwhile.
std::vector<AusfuellZeile> ausfuellZeilenDerListe(Json& liste, const std::string& praefix,
                                                  const std::vector<std::string>& felder,
                                                  const std::string& satzSchluessel)
{
    std::vector<AusfuellZeile> zeilen;
    if (!liste.is_array()) return zeilen;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        Json& eintrag = liste[i];
        if (!eintrag.is_object()) continue;
        // The key uses the index in the array, and skipped entries still count: erloese/2 is the
        // third entry even if the second is no object.
        const std::string pfad = praefix + "/" + std::to_string(i);
        const auto unter = eintrag.find("unterpositionen");
        // A parent is listed first, then its children with keys such as erloese/2/0. An empty
        // array makes no parent, and children of children are not followed.
        const bool mitUnter = unter != eintrag.end() && unter->is_array() && !unter->empty();
        zeilen.push_back({pfad, &eintrag, felder, satzSchluessel, mitUnter, false});
        if (!mitUnter) continue;
        Json& liste2 = *unter;
        for (std::size_t k = 0; k < liste2.size(); ++k)
            if (liste2[k].is_object())
                zeilen.push_back(
                    {pfad + "/" + std::to_string(k), &liste2[k], felder, satzSchluessel, false, true});
    }
    return zeilen;
}

std::vector<AusfuellGruppe> ertragsGruppen(Json& d)
{
    return gruppenAus(d, {{"erloese", "Erlöse", mengePreis, "ustSatz"},
                          {"sonstigeErtraege", "Sonstige Erträge", mengePreis, "ustSatz"}});
}

std::vector<AusfuellGruppe> wareneinsatzGruppen(Json& d)
{
    return gruppenAus(d, {{"wareneinkauf", "Wareneinkauf", mengePreis, "ustSatz"},
                          {"fremdleistungen", "Fremdleistungen", mengePreis, "ustSatz"}});
}

// A category missing from the document is left out here, heading included. The staff group is
// added in every case and must stay last, because positionsBlatt takes the last total as that of
// the staff.
std::vector<AusfuellGruppe> kostenGruppen(Json& d)
{
    static const std::array<std::pair<const char*, const char*>, 7> kategorien = {{
        {"raumkosten", "Raumkosten"},
        {"fahrzeugkosten", "Fahrzeug- und Reisekosten"},
        {"kommunikation", "Kommunikation, Marketing, Büro"},
        {"versicherungen", "Versicherungen und Beiträge"},
        {"reparatur", "Wartung und Reparaturen"},
        {"warenabgabe", "Lager und Versand"},
        {"sonstigeKosten", "Sonstige Kosten"},
    }};
    std::vector<AusfuellGruppe> gruppen;
    if (d.is_object() && d.contains("kosten") && d["kosten"].is_object()) {
        Json& kosten = d["kosten"];
        for (const auto& [schluessel, titel] : kategorien) {
            if (!kosten.contains(schluessel)) continue;
            gruppen.push_back(
                {titel, ausfuellZeilenDerListe(kosten[schluessel], std::string("kosten/") + schluessel,
                                               nurBetrag, "ustSatz")});
        }
    }
    AusfuellGruppe personal{"Personal", {}};
    if (d.is_object() && d.contains("personal"))
        personal.zeilen = ausfuellZeilenDerListe(d["personal"], "personal", anzahlGehalt, "sozialSatz");
    gruppen.push_back(std::move(personal));
    return gruppen;
}

// Uses the builders of the groups, so the order is income, goods, costs, staff. The groups are
// temporary, but the moved rows stay valid because they point into d.
std::vector<AusfuellZeile> ausfuellZeilen(Json& d)
{
    std::vector<AusfuellZeile> alle;
    for (auto* bau : {&ertragsGruppen, &wareneinsatzGruppen, &kostenGruppen})
        for (auto& g : bau(d))
            for (auto& z : g.zeilen)
                alle.push_back(std::move(z));
    return alle;
}

std::vector<double> monatswerte(const Json& position, const std::string& feld)
{
    std::vector<double> werte;
    const auto it = position.find(feld);
    if (it == position.end() || !it->is_array()) return werte;
    werte.reserve(it->size());
    // A value that is no number becomes 0 instead of being skipped, so each index keeps its month.
    for (const auto& w : *it)
        werte.push_back(w.is_number() ? w.get<double>() : 0.0);
    return werte;
}

double jahreswert(const Json& position, const std::string& feld, int jahr)
{
    const std::vector<double> werte = monatswerte(position, feld);
    if (jahr < 1) return 0.0;
    // Year 0 is the founding year with indexes 0 to 11, so year 1 uses 12 to 23. A year without
    // all twelve values gives 0.
    const std::size_t anfang = 12u * static_cast<std::size_t>(jahr);
    if (werte.size() < anfang + 12) return 0.0;
    double summe = 0.0;
    for (std::size_t i = anfang; i < anfang + 12; ++i)
        summe += werte[i];
    // December stands for the year unless a rule below replaces it. It also remains when the
    // weights are missing or add up to 0.
    double ergebnis = werte[anfang + 11];
    if (istSummiertesFeld(feld)) {
        ergebnis = summe;
    } else if (feld == "anzahl") {
        ergebnis = summe / 12.0;
    } else if (feld == "preis" || feld == "gehalt") {
        // The weights make yearly quantity times this price match the year's amount, apart from
        // rounding: 10 at 5 and 30 at 9 give 320 / 40 = 8, where the plain mean would be 7. For
        // pay the weight is the number of people.
        const std::vector<double> gewichte = monatswerte(position, feld == "preis" ? "menge" : "anzahl");
        if (gewichte.size() >= anfang + 12) {
            double g = 0.0;
            double gewichtet = 0.0;
            for (std::size_t i = anfang; i < anfang + 12; ++i) {
                g += gewichte[i];
                gewichtet += werte[i] * gewichte[i];
            }
            if (g != 0.0) ergebnis = gewichtet / g;
        }
    }
    return rundeKaufmaennisch(ergebnis, 2);
}

std::string blattTitelFormel(const AusfuellRahmen& rahmen, const std::string& titel)
{
    return formelTextKonstante(titel + " · ") + "&" + rahmen.firmaBezug + "!$C$4";
}

Blatt positionsBlatt(const AusfuellRahmen& r, const std::string& titel,
                     const std::vector<AusfuellGruppe>& gruppen, const std::string& ergebnisBezeichnung,
                     const std::string& summenBezeichnung, bool mitPersonal)
{
    std::vector<double> breiten = {4, 40, 16, 9};
    for (int m = 0; m < 12; ++m)
        breiten.push_back(12);
    breiten.push_back(14);
    for (int k = 0; k < r.spaeteJahre; ++k)
        breiten.push_back(13);
    Blatt blatt(titel, std::move(breiten));
    // The keys in column A stay in the file, only out of sight, because reading the workbook back
    // goes by them.
    blatt.verborgeneSpalten = {0};
    blatt.fixierung = std::make_pair(4, 4);

    BlattZeile z1;
    z1.zellen.emplace_back();
    z1.zellen.emplace_back(ZellFormel{blattTitelFormel(r, titel)}, Stil::titel);
    blatt.zeilen.push_back(std::move(z1));
    BlattZeile z2;
    z2.zellen.emplace_back();
    z2.zellen.emplace_back(uebersetze("Gründungsjahr je Monat, Folgejahre als Jahreswert. Menge und Betrag: "
                                      "Jahressumme; Preis, Anzahl und Gehalt: Wert pro Monat."),
                           Stil::grau);
    blatt.zeilen.push_back(std::move(z2));

    // Numbers the months 1 to 12 in E to P and the later years from 1 in R onward. Headings and
    // shading refer to it as $3, so it must stay the third row.
    BlattZeile hilfe;
    hilfe.verborgen = true;
    hilfe.zellen.emplace_back(std::string("hilfe"));
    hilfe.zellen.resize(4);
    for (int m = 1; m <= 12; ++m)
        hilfe.zellen.emplace_back(static_cast<double>(m));
    hilfe.zellen.emplace_back();
    for (int k = 1; k <= r.spaeteJahre; ++k)
        hilfe.zellen.emplace_back(static_cast<double>(k));
    blatt.zeilen.push_back(std::move(hilfe));

    BlattZeile kopf;
    kopf.zellen.emplace_back(std::monostate{}, Stil::kopf);
    kopf.zellen.emplace_back(uebersetze("Bezeichnung"), Stil::kopfLinks);
    kopf.zellen.emplace_back(std::string(), Stil::kopf);
    kopf.zellen.emplace_back(mitPersonal ? uebersetze("USt") + " / SV" : uebersetze("USt"), Stil::kopf);
    const auto& kuerzel = kurzeMonatsnamen();
    const std::string jahrText = std::to_string(r.startJahr);
    for (int m = 0; m < 12; ++m) {
        std::string k(kuerzel[static_cast<std::size_t>(m)]);
        kopf.zellen.emplace_back(r.neuerPlan ? k : k + " " + jahrText, Stil::kopf);
    }
    if (r.neuerPlan)
        kopf.zellen.emplace_back(
            ZellFormel{formelTextKonstante(uebersetze("Summe") + " ") + "&" + r.firmaBezug + "!$C$5"},
            Stil::kopf);
    else
        kopf.zellen.emplace_back(uebersetze("Summe") + " " + jahrText, Stil::kopf);
    for (int k = 1; k <= r.spaeteJahre; ++k) {
        const std::string c = spaltenBuchstabe(16 + k);
        // C7 acts as the number of years, the founding year included. With 3 there and 2026 in C5,
        // R shows 2027 and S 2028, while T fails 3<3 and stays blank.
        if (r.neuerPlan)
            kopf.zellen.emplace_back(ZellFormel{"IF(" + c + "$3<" + r.firmaBezug + "!$C$7," + r.firmaBezug +
                                                "!$C$5+" + c + "$3,\"\")"},
                                     Stil::kopf);
        else
            kopf.zellen.emplace_back(std::to_string(r.startJahr + k), Stil::kopf);
    }
    blatt.zeilen.push_back(std::move(kopf));

    std::vector<int> summenZeilen;
    for (const auto& gruppe : gruppen) {
        // Staff is recognised by the rate field of the first row. A group without rows is not,
        // which then only leaves out the label in column D.
        const bool personal = !gruppe.zeilen.empty() && gruppe.zeilen.front().satzSchluessel == "sozialSatz";
        BlattZeile titelZeile;
        titelZeile.zellen.emplace_back();
        titelZeile.zellen.emplace_back(uebersetze(gruppe.titel), Stil::gruppe);
        titelZeile.zellen.emplace_back();
        titelZeile.zellen.emplace_back(personal ? uebersetze("Sozialabgaben") : std::string(), Stil::grau);
        blatt.zeilen.push_back(std::move(titelZeile));

        std::vector<int> ergebnisZeilen;
        for (const auto& z : gruppe.zeilen) {
            const Json& pos = *z.position;
            const int ebene = z.istUnterposition ? 1 : 0;
            const std::string name = nameDerPosition(pos);
            // The values belong to the sub-positions, so the parent gets a row for its name alone
            // and stays out of the total.
            if (z.hatUnterpositionen) {
                BlattZeile zeile = kopfZeile(z.schluessel + "#name", name, uebersetze("Unterpositionen"));
                zeile.gliederungsEbene = ebene;
                blatt.zeilen.push_back(std::move(zeile));
                continue;
            }
            const int r1 = naechsteZeile(blatt);
            if (!personal) blatt.gueltigkeitsRegeln.emplace_back("D" + std::to_string(r1), ustSatzRegel);
            const double satz = satzDerPosition(pos, z.satzSchluessel);
            // With one field the input row is also the result and goes straight into the total.
            if (z.felder.size() == 1) {
                BlattZeile zeile = kopfZeile(z.schluessel + "#betrag", name, uebersetze("Betrag"));
                zeile.gliederungsEbene = ebene;
                zeile.zellen.emplace_back(satz, Stil::eingabeProzent);
                wertZeile(r, zeile, pos, "betrag", Stil::eingabe, true, r1);
                blatt.zeilen.push_back(std::move(zeile));
                ergebnisZeilen.push_back(r1);
                continue;
            }
            // Two fields take three adjoining rows: the first factor with name and rate at r1, the
            // second at r1 + 1, the result at r1 + 2. Nothing may be appended between them, or the
            // formulas would point at the wrong rows.
            const std::string& f1 = z.felder[0];
            const std::string& f2 = z.felder[1];
            BlattZeile erste = kopfZeile(z.schluessel + "#" + f1, name,
                                         personal ? uebersetze("Anzahl") : uebersetze("Menge"));
            erste.gliederungsEbene = ebene;
            erste.zellen.emplace_back(satz, Stil::eingabeProzent);
            wertZeile(r, erste, pos, f1, Stil::eingabeMenge, !personal, r1);
            blatt.zeilen.push_back(std::move(erste));

            BlattZeile zweite;
            zweite.gliederungsEbene = ebene;
            zweite.zellen.emplace_back(z.schluessel + "#" + f2);
            zweite.zellen.emplace_back();
            zweite.zellen.emplace_back(personal ? uebersetze("Bruttogehalt") : uebersetze("Preis"),
                                       Stil::grau);
            zweite.zellen.emplace_back();
            wertZeile(r, zweite, pos, f2, Stil::eingabe, false, r1 + 1);
            blatt.zeilen.push_back(std::move(zweite));

            const int r3 = r1 + 2;
            BlattZeile ergebnis;
            ergebnis.gliederungsEbene = ebene;
            ergebnis.zellen.emplace_back(z.schluessel + (personal ? "#kosten" : "#ergebnis"));
            ergebnis.zellen.emplace_back();
            ergebnis.zellen.emplace_back(personal ? uebersetze("Personalkosten") : ergebnisBezeichnung,
                                         Stil::grau);
            ergebnis.zellen.emplace_back();
            ergebnisZeile(r, ergebnis, r1, r1 + 1, r3, personal);
            blatt.zeilen.push_back(std::move(ergebnis));
            ergebnisZeilen.push_back(r3);
        }
        // Noted before summenZeile appends the row, since afterwards the number would be one too
        // high.
        summenZeilen.push_back(naechsteZeile(blatt));
        summenZeile(r, blatt, uebersetze("Summe") + " " + uebersetze(gruppe.titel), ergebnisZeilen,
                    Stil::summe);
        leerzeile(blatt);
    }

    if (gruppen.size() >= 2) {
        if (mitPersonal) {
            // Leaves out the last entry, the staff total. The row after it adds up the group
            // totals and not this row, so nothing counts twice.
            summenZeile(r, blatt, uebersetze("Summe betriebliche Kosten"),
                        std::vector<int>(summenZeilen.begin(), summenZeilen.end() - 1), Stil::summe);
            summenZeile(r, blatt, uebersetze("Gesamtkosten (betriebliche Kosten und Personal)"), summenZeilen,
                        Stil::ergebnis);
        } else {
            summenZeile(r, blatt, summenBezeichnung, summenZeilen, Stil::ergebnis);
        }
    }

    // Comes last because the ranges reach down to the final row. The references move with the
    // cell: with 4 in C6 the months E to G turn grey, and with 3 in C7 the later years from the
    // third on. Both follow what the user enters on the company sheet.
    if (r.neuerPlan) {
        const std::string n = std::to_string(blatt.zeilen.size());
        blatt.bedingteFormatierungen.push_back({"E5:P" + n, "E$3<" + r.firmaBezug + "!$C$6", dxfGrau});
        blatt.bedingteFormatierungen.push_back(
            {"R5:" + spaltenBuchstabe(r.letzteSpalte()) + n, "R$3>=" + r.firmaBezug + "!$C$7", dxfGrau});
    }
    return blatt;
}

} // namespace kwx
