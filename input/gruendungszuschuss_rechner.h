#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <optional>

class QDialog;
class QWidget;

// The start-up grant calculator: six months of the unemployment benefit plus 300, then optionally
// nine months of 300, as dated payments of `gruenderzuschuss`.
namespace kwx {

inline constexpr double zuschussSozialversicherung = 300; // per month in phase 1, on top of the benefit
inline constexpr double zuschussPhase2 = 300;             // per month in phase 2
inline constexpr int monatePhase1 = 6;
inline constexpr int monatePhase2 = 9;

struct GruendungszuschussAngaben
{
    int ersterMonat = 0; // month index from January of the first plan year
    double arbeitslosengeld = 0;
    bool zweitePhase = true;
    bool privatkostenUebernehmen = true;
    double phase1Betrag = 0; // from the grant notice; 0 when empty
};

// The payments from the first day `erstesDatum` on: six of the phase-1 amount (the notice's amount
// when above 0, else the benefit + 300), then with `zweitePhase` nine of 300, monthly.
Json gruendungszuschussZahlungen(const Datum& erstesDatum, double arbeitslosengeld,
                                 std::optional<double> phase1Betrag, bool zweitePhase);

// Replaces `gruenderzuschuss` with the payments inside the plan and sets `privatUebernehmen` when
// asked (never clears it).
void wendeGruendungszuschussAn(Json& dokument, const Plan& plan, const GruendungszuschussAngaben& angaben);

// Opens the calculator sheet; writes when applied while `seite` exists.
QDialog* berechneGruendungszuschuss(const Kontext& kontext, QWidget* seite, const PlanPtr& plan);

} // namespace kwx
