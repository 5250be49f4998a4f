#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "core/qt/umbruch_layout.h"
#include "shell/bausteine/karte.h"

#include <QLayout>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QToolButton;

namespace kwx {

// One figure on a plan card: the label in small grey type above the value in bold.
struct PlanKennzahl
{
    std::string bezeichnung;
    std::string wert;
};

// What a plan card shows, read from the plan once per build.
struct PlanKartenInhalt
{
    std::string name;
    // Legal form, " · ", period; empty when the plan cannot be read.
    std::string rechtsformUndZeitraum;
    // Profit after tax of the first plan year and the balance at the end of the last month.
    std::vector<PlanKennzahl> kennzahlen;
    // False when the document cannot be read or calculated: the card says so and shows no figures.
    bool lesbar = true;
};

// The plan's name for lists and dialogs: `planName`, "Plan" also when `name` holds no text.
std::string angezeigterPlanName(const Plan& plan);
std::string planNameDesDokuments(const Json& dokument);

// Never throws: a plan that cannot be read or calculated gives `lesbar` false.
PlanKartenInhalt planKartenInhalt(const Plan& plan);

// The entries of a plan card's menu: value and label, in menu order.
struct PlanMenueEintrag
{
    std::string wert;
    std::string beschriftung;
};
std::vector<PlanMenueEintrag> planMenue();

// The card of one plan: name and menu button, legal form and period, the two figures. A tap runs
// `beimOeffnen`; a menu entry runs `beiAktion` with its value.
class PlanKarte : public Karte
{
  public:
    PlanKarte(PlanPtr plan, std::function<void()> beimOeffnen,
              std::function<void(const std::string& wert)> beiAktion, QWidget* eltern = nullptr);

    const PlanPtr& plan() const { return plan_; }
    QToolButton* menueKnopf() const { return menueKnopf_; }

  private:
    PlanPtr plan_;
    QToolButton* menueKnopf_ = nullptr;
};

} // namespace kwx
