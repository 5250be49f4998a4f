#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/plan/seiten_zustand.h"

#include <QWidget>

#include <optional>

// The P&L and liquidity pages: period columns, the row model of the calculation and collapsible tables.
namespace kwx {

class SeitenInhalt;

enum class GuvAnsicht { jahr, jahre, monate };
// "GuvAnsicht." followed by the member name.
std::string guvAnsichtAlsText(GuvAnsicht ansicht);

struct GuvSeiteZustand
{
    int gewaehltesJahr = 0;
    GuvAnsicht ansicht = GuvAnsicht::jahr;
};

struct LiquiditaetsSeiteZustand
{
    std::optional<int> gewaehltesJahr; // none: the yearly view
};

// Base of both pages: keeps the page state and rebuilds its body in place after a view change.
class ErgebnisTabellenSeite : public QWidget
{
  protected:
    ErgebnisTabellenSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern);
    void neuAufbauen();
    void spaeterNeuAufbauen();
    virtual std::vector<QWidget*> abschnitte() = 0;

    Kontext kontext_;
    PlanPtr plan_;
    SeitenZustandPtr zustand_;

  private:
    SeitenInhalt* inhalt_ = nullptr;
};

// The page `guv`: views "Jahr", "Jahre" and "Monate" of the P&L statement.
class GuvSeite : public ErgebnisTabellenSeite
{
  public:
    GuvSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern = nullptr);
    GuvSeiteZustand& zustand() { return zustand_->teil<GuvSeiteZustand>(); }

  protected:
    std::vector<QWidget*> abschnitte() override;
};

// The page `liquiditaet`: the liquidity plan by years or by the months of one year, with the loan
// block and the income tax reconciliation where the plan has them.
class LiquiditaetsSeite : public ErgebnisTabellenSeite
{
  public:
    LiquiditaetsSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand,
                      QWidget* eltern = nullptr);
    LiquiditaetsSeiteZustand& zustand() { return zustand_->teil<LiquiditaetsSeiteZustand>(); }

  protected:
    std::vector<QWidget*> abschnitte() override;
};

} // namespace kwx
