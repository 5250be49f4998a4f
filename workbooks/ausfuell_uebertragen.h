#pragma once

#include "core/json.h"
#include "core/plan_vorlage.h"
#include "workbooks/ausfuell_lesen.h"

#include <string>
#include <vector>

namespace kwx {

// Writes the workbook's values into the plan document in place and returns the notes (values not
// taken that need no correction). Throws ImportFehler, possibly after part of the document was
// changed: run it on a copy first.
std::vector<std::string> uebertrageAusfuellwerte(Json& planDokument, const AusfuellMappe& mappe);

// Month index 0 to 11 of the founding year; true when the item changed.
bool setzeMonatswert(Json& position, const std::string& feld, int monatsIndex, double wert);
// Later plan year `jahr`: a summed field keeps the old months' proportions (even spread when they
// are all zero), others get the value in every month; true when the item changed.
bool setzeJahreswert(Json& position, const std::string& feld, int jahr, double wert, double alterWert);

// The company data of a new plan; name "Mein Unternehmen" (translated) when the cell is empty.
NeuerPlanAngaben leseUnternehmensdaten(const AusfuellMappe& mappe);

// The document of a new plan from the (localised) template with every workbook value applied; the
// notes of applying them go to `hinweise` when given.
Json planAusMappeAnlegen(const Json& vorlage, const AusfuellMappe& mappe,
                         std::vector<std::string>* hinweise = nullptr);

} // namespace kwx
