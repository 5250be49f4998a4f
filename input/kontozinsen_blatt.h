#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

class QDialog;
class QWidget;

// The business account of the financing page: credit and overdraft interest and the liquidity
// reserve.
namespace kwx {

struct KontozinsenAngaben
{
    double habenzins = 0; // fraction
    double sollzins = 0;  // fraction
    double reserve = 0;
};

// Writes the rates (also 0) and the reserve; a reserve not above 0 removes `liquiditaetsreserve`.
void wendeKontozinsenAn(Json& dokument, const KontozinsenAngaben& angaben);

// The section "Geschäftskonto" with its one row.
QWidget* kontozinsenAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan);

// Opens the sheet "Zinsen auf dem Geschäftskonto"; writes when applied while `seite` exists.
QDialog* bearbeiteKontozinsen(const Kontext& kontext, QWidget* seite, const PlanPtr& plan);

} // namespace kwx
