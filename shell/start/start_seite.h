#pragma once

#include "core/plan.h"
#include "core/qt/bildschirm_element.h"
#include "core/sprache.h"

#include <optional>
#include <string>
#include <vector>

namespace kwx {

// The languages the chooser offers, in `Sprache` order: all but Indonesian and Brazilian Portuguese.
std::vector<Sprache> waehlbareSprachen();

// The language chooser: one entry per offered language in its own name, the current one checked.
// The chosen language, none when dismissed.
std::optional<Sprache> sprachDialog(const Kontext& kontext);

// "Plan löschen?": true "Löschen", false "Abbrechen", none when dismissed.
std::optional<bool> bestaetigeLoeschen(const Kontext& kontext, const std::string& planName);

// The home page: title bar, the save-failure band, the fill-in workbook card, one card per plan
// sorted by name (each built as it comes into view), and the actions that belong to no open plan. It follows
// the plan store and shows a progress indicator until the store has loaded.
class StartSeite : public BildschirmElement
{
  public:
    explicit StartSeite(const Kontext& kontext, QWidget* eltern = nullptr);

    // From this window width on the title bar shows the claim lines instead of the page title.
    static constexpr int breiteSchwelle = 700;

    // Runs the plan card menu entry `wert` ("kopie", "datei", "loeschen", "hilfe") for the plan.
    void fuehrePlanAktionAus(const PlanPtr& plan, const std::string& wert);
    // The body's actions and the language button.
    void neuerPlan();
    void ladeMusterdaten();
    void ladeDatei();
    void waehleSprache();

  protected:
    QWidget* baue() override;

  private:
    QWidget* baueKoerper();
    QWidget* baueAusfuellHilfeKarte();

    // Survives rebuilds: whether the fill-in card is open.
    bool ausfuellHilfeOffen_ = false;
};

} // namespace kwx
