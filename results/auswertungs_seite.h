#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "results/ergebnis_karten.h"
#include "results/plausibilitaets_liste.h"
#include "shell/plan/seiten_fabrik.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace kwx {

class SeitenInhalt;

// What the evaluation page keeps across rebuilds: the chosen plan year and the states of its parts.
struct AuswertungsSeiteZustand
{
    int gewaehltesJahr = 0;
    std::shared_ptr<DscrHerleitungZustand> herleitung = std::make_shared<DscrHerleitungZustand>();
    std::shared_ptr<HinweisListeZustand> hinweise = std::make_shared<HinweisListeZustand>();
};

// The page `auswertung`: balance verdict, findings, charts, year tiles and result cards, and links
// to four other result pages. Changes nothing in the plan.
class AuswertungsSeite : public QWidget
{
  public:
    AuswertungsSeite(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite,
                     std::shared_ptr<AuswertungsSeiteZustand> zustand, QWidget* eltern = nullptr);
    const AuswertungsSeiteZustand& zustand() const { return *zustand_; }

  private:
    void baueAuswertung();

    Kontext kontext_;
    PlanPtr plan_;
    OeffneSeite oeffneSeite_;
    std::shared_ptr<AuswertungsSeiteZustand> zustand_;
    SeitenInhalt* inhalt_ = nullptr;
};

// A section card with a heading row (title, help "info.91") above the content.
QWidget* abschnittsKarte(const Kontext& kontext, const std::string& titel, QWidget* inhalt);

// The four year tiles: revenue, profit after taxes, year-end balance, lowest balance of the whole plan.
QWidget* jahresKacheln(const Plan& plan, int jahrIndex);

// "−1.234 € (Mär 2026)": the lowest month-end balance of the plan with its month.
std::string tiefsterKontostandText(const Plan& plan);

} // namespace kwx
