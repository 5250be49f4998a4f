#pragma once

#include "calc/tabellen_zeile.h"
#include "calc/zeitraum.h"
#include "workbooks/arbeitsmappe.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kwx {

// Which sum rows of a year or month sheet become live formulas.
enum class Formeln { keine, guv, liquiditaet };

// A table row placed on a sheet: its row index in `Blatt::zeilen` and its placed detail rows.
struct ExportZeile
{
    const TabellenZeile* zeile = nullptr;
    int zeilenIndex = 0;
    std::vector<ExportZeile> kinder;
};

// A row's cell in the same column, or with `versatz` 1 in the column to the left.
struct FormelTerm
{
    const ExportZeile* zeile = nullptr;
    int vorzeichen = 1;
    int versatz = 0;
};

// A sheet of table rows with one value column per period: title, header row (which freezes the pane),
// rows with their detail rows grouped below them, live sums of the formula set, an optional note.
// None when the rows are empty.
std::optional<Blatt>
jahresMonatsBlatt(const std::string& name, const std::string& planName,
                  const std::function<std::vector<TabellenZeile>(const std::vector<Zeitraum>&)>& zeilenQuelle,
                  const std::vector<Zeitraum>& zeitraeume, const std::vector<std::string>& kopfTexte,
                  Formeln formeln = Formeln::keine,
                  const std::optional<std::string>& fussnote = std::nullopt);

// Puts the formulas of the set into the sheet, for the top-level rows placed on it.
void setzeFormeln(Blatt& blatt, const std::vector<ExportZeile>& exportZeilen, Formeln formeln,
                  int spaltenAnzahl);

// Replaces the value cells of the row from value column `startSpalte` on by a formula over the terms,
// only when the terms reproduce the row's own values within 0.01 in every one of those columns.
void summenFormel(Blatt& blatt, const ExportZeile* zeile, const std::vector<FormelTerm>& terme,
                  int spaltenAnzahl, int startSpalte = 0);

} // namespace kwx
