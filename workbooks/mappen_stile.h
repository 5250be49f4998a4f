#pragma once

#include "core/waehrung.h"

#include <string>

namespace kwx {

// The cell looks of the workbooks. A member's index is the cell's style number in the file and its
// position in the styles part's cellXfs, so the order is part of the file format.
enum class Stil {
    normal,         // plain labels and texts
    titel,          // sheet titles: bold 14 pt dark blue
    kopf,           // column headers: bold dark blue on light blue, right-aligned
    betrag,         // amounts
    summe,          // sum rows: bold, thin top line
    ergebnis,       // result rows: bold on light green, top line
    gruppe,         // group headings, labels of non-detail rows
    prozent,        // ratios, one decimal
    grau,           // notes and hints
    zahl,           // plain numbers with two decimals
    eingerueckt,    // labels of detail rows
    einzelbetrag,   // amounts of detail rows
    eingabe,        // amount input (unlocked)
    eingabeZahl,    // whole-number input (unlocked)
    eingabeProzent, // percent input (unlocked)
    kopfLinks,      // left-aligned column headers
    abweichung,     // deviations without red negatives
    abweichungFett, // deviations of sum and result rows
    eingabeText,    // text input (unlocked)
    eingabeMenge,   // quantity input (unlocked)
    gesperrt,       // values fixed by the plan, shown but not editable
    prozentListe,   // "0%" of the VAT-rate choices
};

inline constexpr int stilAnzahl = 22;

inline constexpr int stilIndex(Stil s)
{
    return static_cast<int>(s);
}

// Differential formats of the styles part, named by conditional formats.
inline constexpr int dxfRot = 0;
inline constexpr int dxfGruen = 1;
inline constexpr int dxfGrau = 2;

// The number format code of amounts as written inside the formatCode attribute (already escaped):
// symbol after the number with a fixed blank, in English in front; negatives red, zero as a dash.
std::string betragsFormat(Waehrung waehrung, bool mitCent);

// The text of "xl/styles.xml".
std::string stylesXml(Waehrung waehrung, bool mitCent);

} // namespace kwx
