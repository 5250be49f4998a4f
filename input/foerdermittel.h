#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

// Named funding programmes of the financing page, each with its own dated payments.
namespace kwx {

inline constexpr int hoechstFoerdermittel = 16;
inline constexpr int hoechstFoerderZahlungen = 16;

// One payment row of the sheet: month index and the amount as typed.
struct FoerderZeile
{
    int monat = 0;
    std::string betrag;
};

// The programme object of the sheet's values: the trimmed name and the rows sorted by month,
// each with an amount other than 0 as {datum, betrag}.
Json foerdermittelErgebnis(const Plan& plan, const std::string& name, std::vector<FoerderZeile> zeilen);

// Applies a sheet result at `index` (none: appended); the removal marker removes the programme.
// A missing list is created.
void wendeFoerdermittelAn(Json& dokument, std::optional<int> index, const Json& ergebnis);

// The section "Weitere Zuschüsse und Fördermittel".
QWidget* foerdermittelAbschnitt(const Kontext& kontext, QWidget* seite, const PlanPtr& plan);

// Opens the sheet "Fördermittel" for the programme at `index`, or a new one.
QDialog* bearbeiteFoerdermittel(const Kontext& kontext, QWidget* seite, const PlanPtr& plan,
                                std::optional<int> index);

} // namespace kwx
