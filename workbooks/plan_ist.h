#pragma once

#include "calc/tabellen_zeile.h"
#include "core/plan.h"
#include "workbooks/arbeitsmappe.h"

#include <string>
#include <utility>
#include <vector>

namespace kwx {

// The kind of a row of a plan-versus-actual sheet.
enum class PiArt {
    gruppe,  // heading: only the label
    eingabe, // plan value and an input cell for the actual
    formel,  // a sum of other rows, for plan and actual
    beginn,  // opening balance: the closing balance of the month before
    ende,    // closing balance: opening balance plus the month's surplus
};

// One row block of a plan-versus-actual sheet; position i of the list lies on sheet row i + 9.
struct PlanIstZeile
{
    std::string bezeichnung;
    PiArt art = PiArt::gruppe;
    Stil stil = Stil::betrag;  // of the amounts: betrag, summe or ergebnis
    int vorzeichen = 0;        // +1 income and results, -1 costs and payments, 0 no traffic lights
    std::vector<double> werte; // plan value of each month of the year
    int ebene = 0;             // 1 for a detail row under the sum row above it
    std::vector<std::pair<int, int>> bezuege; // (row position, sign) of the rows a computed row adds up
};

// The sheet of plan year `planJahr` (0 = the founding year): plan from the calculation, yellow cells for
// the actuals, evaluation up to a chosen month, forecast and traffic lights computed by the spreadsheet.
Blatt planIstBlaetter(const Plan& plan, int planJahr);

// "Plan-Ist" (translated), a blank and the calendar year; also the name in the next year's references.
std::string planIstBlattname(const Plan& plan, int planJahr);

// The rows of the P&L and the liquidity plan of that year.
std::vector<PlanIstZeile> planIstZeilen(const Plan& plan, int planJahr);

// Appends the input rows of one table row (values negated for sign -1, so costs read positive) and
// returns the position of its main row: a sum row over the detail rows when it has any.
int eingabeBlock(std::vector<PlanIstZeile>& zeilen, const TabellenZeile& zeile, int vorzeichen);

// Column letters and sheet row of a cell of data row position i.
std::string zellbezug(int spalte, int zeilenPosition);

} // namespace kwx
