#pragma once

#include "calc/plausibilitaet.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/symbole.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

// The plausibility findings of a plan with their ticks, and the plausibility page.
namespace kwx {

struct StufenDarstellung
{
    QColor hintergrund;
    QColor vordergrund;
    Symbol symbol;
    std::string bezeichnung; // translated
};
StufenDarstellung stufenDarstellung(Stufe stufe);

// Badge with the severity's icon and the number of open findings of it; the label as tooltip.
class StufenChip : public QWidget
{
  public:
    StufenChip(Stufe stufe, int hinweisAnzahl, QWidget* eltern = nullptr);
};

// One finding with its tick button; `beiAenderung` gets the new ticked value.
class HinweisZeile : public QWidget
{
  public:
    HinweisZeile(const Hinweis& befund, bool geprueft, std::function<void(bool)> beiAenderung,
                 QWidget* eltern = nullptr);
};

// Lives in the page state: whether the ticked findings are shown.
struct HinweisListeZustand
{
    bool zeigeGepruefte = false;
};

// The card of open findings with count chips, the ticked ones behind a switch (key "plausibilitaet"
// on every page). Ticks go through the plan store as one undoable change each.
class HinweisListe : public Karte
{
  public:
    HinweisListe(const Kontext& kontext, PlanPtr plan, std::shared_ptr<HinweisListeZustand> zustand,
                 QWidget* eltern = nullptr);

  private:
    void baue();

    Kontext kontext_;
    PlanPtr plan_;
    std::shared_ptr<HinweisListeZustand> zustand_;
    QWidget* inhalt_ = nullptr;
};

// The page `plausibilitaet`: an explanation and the list of the stored plan (the list's place has the
// key "plausibilitaet_seite").
class PlausibilitaetsSeite : public QWidget
{
  public:
    PlausibilitaetsSeite(const Kontext& kontext, PlanPtr plan, std::shared_ptr<HinweisListeZustand> zustand,
                         QWidget* eltern = nullptr);
};

} // namespace kwx
