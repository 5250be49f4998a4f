#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/positionen.h"
#include "shell/seiten_zustand.h"

#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace kwx {

// Rows with sub-positions that the user opened; kept in the page's state so that they stay open
// after an edit of one of their sub-positions.
struct OffenePositionen
{
    std::set<std::string> offen;
};

// The group of one list of positions: the heading with the year total, one row per occupied row
// (rows with sub-positions expand), and the add tile ("position_hinzufuegen_<pfad>"). Rebuilt from
// the plan after every update; a tap on a row opens the position editor.
class PositionsTabelle : public QWidget
{
  public:
    PositionsTabelle(const Kontext& kontext, PlanPtr plan, std::string titel, PositionsListe liste,
                     std::vector<std::string> hilfeSchluessel, SeitenZustandPtr zustand = nullptr,
                     QWidget* eltern = nullptr);

    // Indices of the occupied and of the free rows, in list order.
    const std::vector<int>& belegteZeilen() const { return belegt_; }
    const std::vector<int>& freieZeilen() const { return frei_; }

  private:
    std::vector<int> belegt_;
    std::vector<int> frei_;
};

} // namespace kwx
