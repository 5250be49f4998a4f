#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/plan/seiten_zustand.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kwx {

class SeitenInhalt;

// The groups of an input page for one plan year (0 = first plan year).
using GruppenFuerJahr = std::function<std::vector<QWidget*>(int jahr)>;

// The state of an input page, kept in the page's SeitenZustand: the selected plan year. It starts
// at the first plan year each time the page is opened and survives the rebuilds after edits.
struct EingabeSeiteZustand
{
    int gewaehltesJahr = 0;
};

// The frame of the position pages: a hint row (the hint in small grey type, then the page's help
// button when it has keys), the year selector, then the groups of the selected year, all in a
// SeitenInhalt. Choosing a year rebuilds the groups. The frame changes nothing in the plan.
class EingabeSeite : public QWidget
{
  public:
    EingabeSeite(const Kontext& kontext, PlanPtr plan, std::optional<std::string> hinweis,
                 GruppenFuerJahr gruppenFuerJahr, std::optional<std::string> titel,
                 std::vector<std::string> hilfeSchluessel, SeitenZustandPtr zustand,
                 QWidget* eltern = nullptr);

    int gewaehltesJahr() const;
    // Selects a plan year (clamped to the plan) and rebuilds the groups.
    void waehleJahr(int jahr);

  private:
    void baue();

    Kontext kontext_;
    PlanPtr plan_;
    std::optional<std::string> hinweis_;
    GruppenFuerJahr gruppenFuerJahr_;
    std::optional<std::string> titel_;
    std::vector<std::string> hilfeSchluessel_;
    SeitenZustandPtr zustand_;
    QVBoxLayout* layout_ = nullptr;
    SeitenInhalt* inhalt_ = nullptr;
};

} // namespace kwx
