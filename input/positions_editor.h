#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/positions_ergebnis.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace kwx {

// The switches of the position editor (what it shows), with their defaults.
struct PositionsEditorOptionen
{
    std::optional<int> abMonat; // none: the plan's start month
    std::vector<std::string> hilfeSchluessel;
    bool mitUst = true;
    bool mitName = true;
    bool entfernbar = false;
    bool mitMonatswerten = false;
    bool aufteilbar = false;
    bool istErloes = false;
    bool mitSaison = false;
};

// Opens the position editor as a sheet from the bottom of the window, prefilled from `position`
// (read only), and returns the open sheet (key "positions_editor"). `fertig` runs once when it
// closes: with the result of "Übernehmen" (key "editor_uebernehmen"), "In Unterpositionen
// aufteilen" ("aufteilen"), "Monatswerte einzeln bearbeiten" ("monatswerte_bearbeiten") or
// "Position entfernen" ("position_entfernen"), or with none when it was dismissed. Choosing a
// month, rate, term or course updates the sheet in place; typing never rebuilds it.
QDialog* oeffnePositionsEditor(const Kontext& kontext, std::optional<std::string> erklaerung,
                               std::vector<Wertfeld> felder, bool mitZahlungsziel, PlanPtr plan,
                               std::string titel, Json position, PositionsEditorOptionen optionen,
                               std::function<void(std::optional<PositionsErgebnis>)> fertig);

// A light-blue note with an info glyph.
QWidget* infoBox(const std::string& text, const QString& schluessel);

} // namespace kwx
