#pragma once

#include "core/json.h"
#include "workbooks/arbeitsmappe.h"

#include <string>
#include <vector>

namespace kwx {

// One item (or sub-item) of the plan document as a row group of the fill-in workbook.
struct AusfuellZeile
{
    std::string schluessel;          // "erloese/0", "kosten/raumkosten/2/1"
    Json* position = nullptr;        // the item inside the document (written into when applying)
    std::vector<std::string> felder; // {menge, preis}, {betrag} or {anzahl, gehalt}
    std::string satzSchluessel;      // ustSatz or sozialSatz
    bool hatUnterpositionen = false;
    bool istUnterposition = false;
};

struct AusfuellGruppe
{
    std::string titel; // German source text
    std::vector<AusfuellZeile> zeilen;
};

// What one workbook's item sheets are built for.
struct AusfuellRahmen
{
    bool neuerPlan = false;
    int startJahr = 0;
    int startMonat = 1;
    int spaeteJahre = 0;    // later-year columns
    std::string firmaBezug; // quoted company sheet name for formulas
    int letzteSpalte() const { return 16 + spaeteJahre; }
};

// The plan period as the workbook is built and read for it: start year 0 and month 1 without a
// readable `startDate`, the number of years kept within 0 to 100.
struct AusfuellPeriode
{
    int jahr = 0;
    int monat = 1;
    int jahre = 0;
};
AusfuellPeriode ausfuellPeriode(const Json& planDokument);

// The validation of a VAT cell: a choice from the hidden list sheet, other values allowed.
inline constexpr const char* ustSatzRegel = "<dataValidation type=\"list\" allowBlank=\"1\" "
                                            "showErrorMessage=\"0\"><formula1>Listen!$B$1:$B$3"
                                            "</formula1></dataValidation>";

// Whether a later year of the field is the year's sum (menge, betrag) rather than a monthly value.
bool istSummiertesFeld(const std::string& feld);

// The item's name as the workbook shows it: trimmed, the placeholder "-" of an unnamed line empty.
std::string nameDerPosition(const Json& position);

// The rows of one list; entries that are no objects are skipped, their index is not reused.
std::vector<AusfuellZeile> ausfuellZeilenDerListe(Json& liste, const std::string& praefix,
                                                  const std::vector<std::string>& felder,
                                                  const std::string& satzSchluessel);
// The groups of the revenue sheet and of the purchases sheet.
std::vector<AusfuellGruppe> ertragsGruppen(Json& planDokument);
std::vector<AusfuellGruppe> wareneinsatzGruppen(Json& planDokument);
// The cost categories present in `kosten`, in their fixed order, and the group "Personal".
std::vector<AusfuellGruppe> kostenGruppen(Json& planDokument);
// All rows of the three item sheets in sheet and group order.
std::vector<AusfuellZeile> ausfuellZeilen(Json& planDokument);

// The item's monthly list as numbers (non-numbers read 0); empty when the key is missing.
std::vector<double> monatswerte(const Json& position, const std::string& feld);
// The value the workbook shows for later plan year `jahr` (1 or more), rounded to cents: sums for
// menge and betrag, the average count for anzahl, the price or salary weighted by quantity or
// count (December's when the weights are zero), else December's value.
double jahreswert(const Json& position, const std::string& feld, int jahr);

// One item sheet. On the cost sheet (`mitPersonal`) the last group is the staff group.
Blatt positionsBlatt(const AusfuellRahmen& rahmen, const std::string& titel,
                     const std::vector<AusfuellGruppe>& gruppen, const std::string& ergebnisBezeichnung,
                     const std::string& summenBezeichnung, bool mitPersonal = false);

// The title formula of a sheet other than the company sheet.
std::string blattTitelFormel(const AusfuellRahmen& rahmen, const std::string& titel);

} // namespace kwx
