/*
 * Builds the fill-in workbook of a plan as a list of sheet models and hands them to the package
 * writer, which returns the bytes. The entry point copies the plan JSON, reads its period and puts
 * mode, start and number of later years into a frame used by the position and investment sheets.
 * Formulas and validation rules address cells by fixed position, so the order of rows and cells in
 * the builders is part of their meaning. The investment sheet's year formulas for a new plan read
 * the company sheet, and the yes/no rules read the hidden list sheet.
 */
#include "workbooks/ausfuell_hilfe.h"

#include "core/plan_lesen.h"
#include "core/uebersetzung.h"
#include "workbooks/arbeitsmappe.h"
#include "workbooks/ausfuell_positionen.h"

#include <optional>

namespace kwx {

namespace {

// Offers A1 and A2 of the sheet "Listen" as choices. That sheet's name is therefore written
// untranslated in `listenBlatt`, while the two cells hold translated words.
constexpr const char* regelJaNein = "<dataValidation type=\"list\" allowBlank=\"1\" showErrorMessage=\"1\">"
                                    "<formula1>Listen!$A$1:$A$2</formula1></dataValidation>";
// Limits a rate to 0 through 20. Percent cells hold fractions, so an entry of 470 % is 4.7 and the
// upper limit equals 2000 %.
constexpr const char* regelSatz = "<dataValidation type=\"decimal\" allowBlank=\"1\" showErrorMessage=\"1\" "
                                  "operator=\"between\"><formula1>0</formula1><formula2>20</formula2>"
                                  "</dataValidation>";

// Both limits are inclusive: (1, 12) accepts the months 1 and 12 and rejects 0, 13 and 1.5. As
// with the constants above, the range is not part of the element but is paired with it in
// `gueltigkeitsRegeln`.
std::string ganzzahlRegel(int von, int bis)
{
    return "<dataValidation type=\"whole\" allowBlank=\"1\" showErrorMessage=\"1\" operator=\"between\">"
           "<formula1>" +
           std::to_string(von) + "</formula1><formula2>" + std::to_string(bis) +
           "</formula2></dataValidation>";
}

// A missing key and a value of another type both give an empty string, so a damaged plan still
// yields a workbook.
std::string textVon(const Json& d, const char* schluessel)
{
    const auto it = d.find(schluessel);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes JSON numbers only: a text such as "0.19" is not converted and gives `vorgabe`, as does a
// missing key.
double zahlVon(const Json& d, const char* schluessel, double vorgabe = 0.0)
{
    const auto it = d.find(schluessel);
    return it != d.end() && it->is_number() ? it->get<double>() : vorgabe;
}

// Anything but a JSON `true` becomes "Nein", including a missing key. The words go through the
// same translation as the cells in `listenBlatt`, so a prefilled value is one of the choices the
// validation list offers.
std::string jaNein(const Json& d, const char* schluessel)
{
    const auto it = d.find(schluessel);
    return it != d.end() && it->is_boolean() && it->get<bool>() ? uebersetze("Ja") : uebersetze("Nein");
}

// Column A takes the plan key, B the label, C the value and D the hint. Formulas and rules
// elsewhere refer to column C, so a cell added before it would shift their targets.
void unternehmensZeile(Blatt& blatt, const std::string& schluessel, const std::string& bezeichnung,
                       ZellWert wert, Stil stil, const std::string& hinweis = {})
{
    BlattZeile z;
    z.zellen.emplace_back(schluessel);
    z.zellen.emplace_back(bezeichnung, Stil::gruppe);
    z.zellen.emplace_back();
    z.zellen.back().wert = std::move(wert);
    z.zellen.back().stil = stil;
    z.zellen.emplace_back(hinweis, Stil::grau);
    blatt.zeilen.push_back(std::move(z));
}

// Puts the text in column B behind an empty cell, because the sheets that use it hide column A.
void textZeile(Blatt& blatt, const std::string& text, Stil stil)
{
    BlattZeile z;
    z.zellen.emplace_back();
    z.zellen.emplace_back(text, stil);
    blatt.zeilen.push_back(std::move(z));
}

// Rows are addressed by number from outside this sequence: the name is in C4, start year, start
// month and number of years are in C5 to C7, and the rules below count on the rows after them.
// Inserting a row above or between these means adapting the title formula, the rules and the year
// formulas of `investitionsBlatt`.
Blatt unternehmensBlatt(const Json& d, bool neuerPlan, Waehrung waehrung, const std::string& planId,
                        int startJahr, int startMonat, int jahre)
{
    Blatt blatt(uebersetze("Unternehmen"), {4, 44, 22, 70});
    blatt.fixierung = std::make_pair(0, 0);
    blatt.verborgeneSpalten = {0};

    BlattZeile z1;
    // Cell A1, in the hidden column, identifies the workbook: marker, format version, then "|" and
    // the plan id.
    z1.zellen.emplace_back(std::string(ausfuellMarke) + std::to_string(ausfuellFormatVersion) + "|" + planId);
    // The title is a formula on C4, so it follows the company name as the user types it. No cached
    // result is given; the value appears when the formulas are recalculated on opening.
    z1.zellen.emplace_back(ZellFormel{formelTextKonstante(uebersetze("Excel-Ausfüll-Hilfe") + " · ") + "&C4"},
                           Stil::titel);
    blatt.zeilen.push_back(std::move(z1));
    textZeile(
        blatt,
        uebersetze("Fülle die gelben Felder aus und lies die Datei danach in KWX Zentavo ein. Die Mappe "
                   "rechnet nichts außer Summen; die Planung rechnet die App."),
        Stil::grau);
    leerzeile(blatt);

    // The period can be entered only for a new plan. For an existing one it is shown in the locked
    // style, with a hint to change it in the app.
    const Stil periode = neuerPlan ? Stil::eingabeZahl : Stil::gesperrt;
    const std::string hinweisA =
        neuerPlan ? std::string() : uebersetze("Im Plan festgelegt; ändern in der App unter „Unternehmen“.");
    unternehmensZeile(blatt, "name", uebersetze("Unternehmen"), textVon(d, "name"), Stil::eingabeText);
    unternehmensZeile(blatt, "startJahr", uebersetze("Gründungsjahr"), static_cast<double>(startJahr),
                      periode, hinweisA);
    unternehmensZeile(blatt, "startMonat", uebersetze("Gründungsmonat (1 bis 12)"),
                      static_cast<double>(startMonat), periode, hinweisA);
    unternehmensZeile(blatt, "jahre", uebersetze("Planjahre (3 bis 14)"), static_cast<double>(jahre), periode,
                      hinweisA);
    unternehmensZeile(blatt, "kapitalgesellschaft", uebersetze("Kapitalgesellschaft (GmbH, UG)"),
                      jaNein(d, "kapitalgesellschaft"), Stil::eingabeText,
                      uebersetze("Nein = Einzelunternehmen oder Personengesellschaft"));
    unternehmensZeile(blatt, "ustPflicht", uebersetze("Umsatzsteuerpflichtig"), jaNein(d, "ustPflicht"),
                      Stil::eingabeText);
    unternehmensZeile(blatt, "istVersteuerung", uebersetze("Ist-Versteuerung"), jaNein(d, "istVersteuerung"),
                      Stil::eingabeText, uebersetze("Umsatzsteuer erst bei Zahlungseingang"));
    unternehmensZeile(blatt, "gewstPflicht", uebersetze("Gewerbesteuerpflichtig"), jaNein(d, "gewstPflicht"),
                      Stil::eingabeText);
    unternehmensZeile(blatt, "gewstHebesatz", uebersetze("Hebesatz"), zahlVon(d, "gewstHebesatz"),
                      Stil::eingabeProzent,
                      uebersetze("Gewerbesteuer-Hebesatz der Gemeinde, z. B. 470 % in Hamburg"));
    unternehmensZeile(blatt, "habenzins", uebersetze("Habenzins"), zahlVon(d, "habenzins"),
                      Stil::eingabeProzent, uebersetze("% p. a."));
    unternehmensZeile(blatt, "sollzins", uebersetze("Sollzins"), zahlVon(d, "sollzins"), Stil::eingabeProzent,
                      uebersetze("% p. a."));
    // The currency is for information only: it has no key in column A and no input style.
    unternehmensZeile(blatt, "", uebersetze("Währung"), std::string(isoCode(waehrung)), Stil::normal);
    leerzeile(blatt);
    textZeile(
        blatt,
        uebersetze("Blatt „{0}“: Erlöse und sonstige Erträge mit Menge und Preis.", {uebersetze("Erträge")}),
        Stil::grau);
    textZeile(blatt,
              uebersetze("Blatt „{0}“: Wareneinkauf und Fremdleistungen mit Menge und Preis.",
                         {uebersetze("Wareneinsatz")}),
              Stil::grau);
    textZeile(blatt,
              uebersetze("Blatt „{0}“: alle betrieblichen Kosten und das Personal auf einen Blick.",
                         {uebersetze("Kosten")}),
              Stil::grau);
    textZeile(blatt,
              uebersetze("Blatt „{0}“: Anschaffungen mit Monat, Jahr, Nettopreis und Nutzungsdauer.",
                         {uebersetze("Investitionen")}),
              Stil::grau);
    textZeile(blatt,
              uebersetze(
                  "Im Gründungsjahr trägst du jeden Monat ein, in den Folgejahren je einen Jahreswert: Menge "
                  "und Betrag als Jahressumme, Preis, Anzahl und Gehalt als Wert pro Monat. Die App verteilt "
                  "die Jahreswerte auf die Monate."),
              Stil::grau);
    textZeile(blatt, uebersetze("Graue Felder werden beim Einlesen nicht berücksichtigt."), Stil::grau);

    // Rows 8 to 11 are the four yes/no fields and rows 12 to 14 the three rates, counted from the
    // title in row 1.
    blatt.gueltigkeitsRegeln.emplace_back("C8:C11", regelJaNein);
    blatt.gueltigkeitsRegeln.emplace_back("C12:C14", regelSatz);
    // The period cells get limits only where they are input cells. The upper limit of 14 years
    // matches the 14 year rows `investitionsBlatt` lays out for a new plan.
    if (neuerPlan) {
        blatt.gueltigkeitsRegeln.emplace_back("C5", ganzzahlRegel(2000, 2100));
        blatt.gueltigkeitsRegeln.emplace_back("C6", ganzzahlRegel(1, 12));
        blatt.gueltigkeitsRegeln.emplace_back("C7", ganzzahlRegel(3, 14));
    }
    return blatt;
}

// Appends one header cell. Columns follow from the order of the calls, which has to match the
// order of cells in the data rows.
void kopfZelle(BlattZeile& z, const std::string& text, Stil stil = Stil::kopf)
{
    z.zellen.emplace_back(text, stil);
}

// Lays out title, note, blank row and header in rows 1 to 4, one row per investment from row 5,
// then the total and a table of sums per year. With two investments they fill rows 5 and 6, the
// total is row 7, the second header row 9 and the years start in row 10.
Blatt investitionsBlatt(const AusfuellRahmen& r, const Json& d, int jahre)
{
    Blatt blatt(uebersetze("Investitionen"), {4, 40, 10, 10, 16, 9, 16, 10});
    blatt.verborgeneSpalten = {0};
    // Keeps the columns A and B and the four rows down to the header in view. Set explicitly
    // because the default would freeze only column A, which is hidden here.
    blatt.fixierung = std::make_pair(2, 4);
    textZeile(blatt, "", Stil::normal);
    // `textZeile` has already placed an empty cell in column B; it is replaced by the title
    // formula.
    blatt.zeilen.back().zellen.back() =
        BlattZelle(ZellFormel{blattTitelFormel(r, uebersetze("Investitionen"))}, Stil::titel);
    textZeile(
        blatt,
        uebersetze("Je Anschaffung eine Zeile. Ohne Monat und Jahr bleibt die Zeile unberücksichtigt. GWG = "
                   "geringwertiges Wirtschaftsgut (sofort abgeschrieben)."),
        Stil::grau);
    leerzeile(blatt);
    BlattZeile kopf;
    kopf.zellen.emplace_back(std::monostate{}, Stil::kopf);
    kopfZelle(kopf, uebersetze("Bezeichnung"), Stil::kopfLinks);
    kopfZelle(kopf, uebersetze("Monat"));
    kopfZelle(kopf, uebersetze("Jahr"));
    kopfZelle(kopf, uebersetze("Nettopreis"));
    kopfZelle(kopf, uebersetze("USt"));
    kopfZelle(kopf, uebersetze("Nutzungsdauer (Jahre)"));
    kopfZelle(kopf, "GWG");
    blatt.zeilen.push_back(std::move(kopf));

    // Sheet row of the first investment. It must stay one more than the number of rows pushed
    // above, since the ranges below start here.
    const int erste = 5;
    const auto liste = d.find("investitionen");
    if (liste != d.end() && liste->is_array()) {
        for (std::size_t j = 0; j < liste->size(); ++j) {
            const Json& inv = (*liste)[j];
            // A skipped entry takes no row but keeps its index: if entry 0 is not an object, entry
            // 1 stands in row 5 and still has the key "investitionen/1".
            if (!inv.is_object()) continue;
            BlattZeile z;
            z.zellen.emplace_back("investitionen/" + std::to_string(j));
            z.zellen.emplace_back(nameDerPosition(inv), Stil::eingabeText);
            std::optional<Datum> datum;
            const auto dt = inv.find("datum");
            if (dt != inv.end() && dt->is_string()) datum = leseDatum(dt->get<std::string>());
            // A missing or unreadable date leaves month and year blank. For a new plan they are
            // left blank even with a date, as are price and useful life, while name, VAT rate and
            // the GWG flag are carried over.
            if (datum && !r.neuerPlan) {
                z.zellen.emplace_back(static_cast<double>(datum->monat), Stil::eingabeZahl);
                z.zellen.emplace_back(static_cast<double>(datum->jahr), Stil::eingabeZahl);
            } else {
                z.zellen.emplace_back(std::monostate{}, Stil::eingabeZahl);
                z.zellen.emplace_back(std::monostate{}, Stil::eingabeZahl);
            }
            if (r.neuerPlan)
                z.zellen.emplace_back(std::monostate{}, Stil::eingabe);
            else
                z.zellen.emplace_back(zahlVon(inv, "nettopreis"), Stil::eingabe);
            z.zellen.emplace_back(zahlVon(inv, "ustSatz", 0.19), Stil::eingabeProzent);
            if (r.neuerPlan)
                z.zellen.emplace_back(std::monostate{}, Stil::eingabeMenge);
            else
                z.zellen.emplace_back(zahlVon(inv, "afaJahre"), Stil::eingabeMenge);
            z.zellen.emplace_back(jaNein(inv, "gwg"), Stil::eingabeText);
            blatt.zeilen.push_back(std::move(z));
        }
    }
    // The row count is also the number of the last row. Without investment rows it is 4, below
    // `erste`, which marks the empty case for the formulas and rules that follow.
    const int letzte = static_cast<int>(blatt.zeilen.size());
    const bool ohneInvestitionen = letzte < erste;
    const std::string f = std::to_string(erste);
    const std::string l = std::to_string(letzte);

    // Without investments a range E5:E4 would run backwards over the formula's own rows (a circular
    // reference), so the sums are 0.
    BlattZeile summe;
    summe.zellen.emplace_back();
    summe.zellen.emplace_back(uebersetze("Summe"), Stil::gruppe);
    // Fills up to column D so that the total lands in E, under the prices.
    summe.zellen.resize(4);
    summe.zellen.emplace_back(ZellFormel{ohneInvestitionen ? "0" : "SUM(E" + f + ":E" + l + ")"},
                              Stil::summe);
    blatt.zeilen.push_back(std::move(summe));
    leerzeile(blatt);

    BlattZeile jahresKopf;
    jahresKopf.zellen.emplace_back(std::monostate{}, Stil::kopf);
    kopfZelle(jahresKopf, uebersetze("Investitionen je Jahr (netto)"), Stil::kopfLinks);
    kopfZelle(jahresKopf, "");
    kopfZelle(jahresKopf, uebersetze("Jahr"));
    kopfZelle(jahresKopf, uebersetze("Nettopreis"));
    blatt.zeilen.push_back(std::move(jahresKopf));
    // A new plan's number of years can still change in the workbook, so it gets rows for the
    // maximum of 14; an existing plan needs exactly its own years.
    const int zeilen = r.neuerPlan ? 14 : jahre;
    for (int j = 0; j < zeilen; ++j) {
        // The row about to be added, needed because its amount formula refers to the year in its
        // own column D.
        const std::string zr = std::to_string(blatt.zeilen.size() + 1);
        BlattZeile z;
        z.zellen.resize(3);
        // For a new plan the year is computed from the company sheet's C5 and C7. With 2025 and 3
        // years, rows j = 0 to 2 show 2025 to 2027 and the later ones an empty text.
        if (r.neuerPlan)
            z.zellen.emplace_back(ZellFormel{"IF(" + std::to_string(j) + "<" + r.firmaBezug + "!$C$7," +
                                             r.firmaBezug + "!$C$5+" + std::to_string(j) + ",\"\")"},
                                  Stil::normal);
        else
            z.zellen.emplace_back(static_cast<double>(r.startJahr + j), Stil::normal);
        const std::string wert =
            ohneInvestitionen ? "0" : "SUMIF(D" + f + ":D" + l + ",D" + zr + ",E" + f + ":E" + l + ")";
        // A row without a year shows no amount. With investments in rows 5 and 6, the first year
        // row becomes IF(D10="","",SUMIF(D5:D6,D10,E5:E6)).
        z.zellen.emplace_back(ZellFormel{"IF(D" + zr + "=\"\",\"\"," + wert + ")"}, Stil::betrag);
        blatt.zeilen.push_back(std::move(z));
    }

    // Without investment rows there is no range to validate.
    if (!ohneInvestitionen) {
        blatt.gueltigkeitsRegeln.emplace_back("C" + f + ":C" + l, ganzzahlRegel(1, 12));
        blatt.gueltigkeitsRegeln.emplace_back("D" + f + ":D" + l, ganzzahlRegel(2000, 2100));
        blatt.gueltigkeitsRegeln.emplace_back("F" + f + ":F" + l, ustSatzRegel);
        blatt.gueltigkeitsRegeln.emplace_back("H" + f + ":H" + l, regelJaNein);
    }
    return blatt;
}

// Column A holds the yes/no words in rows 1 and 2, column B the VAT rates 0, 7 and 19 % in rows 1
// to 3. The third row has an empty A cell so that its rate still falls in column B.
Blatt listenBlatt()
{
    Blatt blatt("Listen", {12, 12});
    blatt.verborgen = true;
    const std::string texte[3] = {uebersetze("Ja"), uebersetze("Nein"), std::string()};
    const double saetze[3] = {0.0, 0.07, 0.19};
    for (int i = 0; i < 3; ++i) {
        BlattZeile z;
        if (i < 2)
            z.zellen.emplace_back(texte[i]);
        else
            z.zellen.emplace_back();
        z.zellen.emplace_back(saetze[i], Stil::prozentListe);
        blatt.zeilen.push_back(std::move(z));
    }
    return blatt;
}

// The company sheet's name as a formula reference, in apostrophes with inner ones doubled:
// L'entreprise gives 'L''entreprise'. It translates the same key as the sheet's title in
// `unternehmensBlatt`; the two must stay equal for the formulas to find the sheet.
std::string firmaBezug()
{
    std::string b = "'";
    for (char c : uebersetze("Unternehmen")) {
        if (c == '\'') b += '\'';
        b += c;
    }
    return b + "'";
}

} // namespace

// Returns the bytes of the workbook. A document that is not a JSON object is treated as an empty
// plan, and an exception from the package writer passes through to the caller.
std::string erstelleAusfuellhilfe(const Json& planDokument, bool neuerPlan, Waehrung waehrung,
                                  const std::string& planId)
{
    // The row model points into the document; a copy keeps the caller's document untouched.
    Json d = planDokument.is_object() ? planDokument : Json::object();
    const AusfuellPeriode periode = ausfuellPeriode(d);
    const int startJahr = periode.jahr;
    const int startMonat = periode.monat;
    const int jahre = periode.jahre;

    AusfuellRahmen r;
    r.neuerPlan = neuerPlan;
    r.startJahr = startJahr;
    r.startMonat = startMonat;
    // Years after the founding year: a plan of 5 years gives 4, one of a single year 0. A new plan
    // gets 13, which together with the founding year makes the maximum of 14.
    r.spaeteJahre = neuerPlan ? 13 : (jahre > 1 ? jahre - 1 : 0);
    r.firmaBezug = firmaBezug();

    // The vector's order is the order of the sheets in the workbook. `d` has to outlive the calls
    // that build the position sheets, as their groups point into it.
    std::vector<Blatt> blaetter;
    blaetter.push_back(unternehmensBlatt(d, neuerPlan, waehrung, planId, startJahr, startMonat, jahre));
    blaetter.push_back(positionsBlatt(r, uebersetze("Erträge"), ertragsGruppen(d), uebersetze("Umsatz"),
                                      uebersetze("Summe Erträge")));
    blaetter.push_back(positionsBlatt(r, uebersetze("Wareneinsatz"), wareneinsatzGruppen(d),
                                      uebersetze("Kosten"), uebersetze("Summe Wareneinsatz")));
    blaetter.push_back(
        positionsBlatt(r, uebersetze("Kosten"), kostenGruppen(d), uebersetze("Kosten"), "", true));
    blaetter.push_back(investitionsBlatt(r, d, jahre));
    blaetter.push_back(listenBlatt());
    return schreibeArbeitsmappe(blaetter, uebersetze("Excel-Ausfüll-Hilfe") + " · " + textVon(d, "name"),
                                waehrung);
}

} // namespace kwx
