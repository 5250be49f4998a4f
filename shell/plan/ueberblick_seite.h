#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/bausteine/karte.h"
#include "shell/plan/plan_seite.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace kwx {

// The figures of the overview page, read from the plan it is given (the what-if variant while a
// what-if calculation is active).
struct UeberblickZahlen
{
    int startJahr = 0;
    int jahre = 0;
    int tiefsterMonat = 0;    // month index, 0 = January of the first plan year
    double tiefsterStand = 0; // lowest month-end balance from the start month on
    double umsatzJahr1 = 0;   // summeErtraege
    double gewinnNachSteuernJahr1 = 0;
    double gewinnVorSteuernJahr1 = 0;
    double kostenJahr1 = 0;    // goods, operating costs and staff
    double kontostandEnde = 0; // end of December of the last plan year
    double investitionen = 0;  // net prices of all investments, whatever their dates
    double finanzierung = 0;   // own funds, start-up grant and every loan, payout date or not
    int offeneHinweise = 0;    // findings not marked as checked

    bool kontostandNegativ() const { return tiefsterStand < 0; }
};
UeberblickZahlen berechneUeberblick(const Plan& plan);

// Formatted lowest balance with its month: "−1.234 € (Mär. 2026)".
std::string tiefsterStandText(const Plan& plan, const UeberblickZahlen& zahlen);

// A grid of tiles: `spaltenBreit` columns from 700 wide, else `spaltenSchmal` (2 and 1 unless given);
// tiles 10 apart both ways.
class KachelGruppe : public QWidget
{
  public:
    explicit KachelGruppe(std::vector<QWidget*> kacheln, QWidget* eltern = nullptr, int spaltenBreit = 2,
                          int spaltenSchmal = 1);
    static int spaltenFuer(int breite) { return breite >= 700 ? 2 : 1; }
    int spaltenBei(int breite) const { return breite >= 700 ? spaltenBreit_ : spaltenSchmal_; }
    int spalten() const { return spaltenBei(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    int ordneAn(int breite, bool setzen) const;
    std::vector<QWidget*> kacheln_;
    int spaltenBreit_;
    int spaltenSchmal_;
};

// The overview page `ueberblick`: header with key figures, the balance note (key
// "kontostand_hinweis"), the tiles "Planen" and "Ergebnisse" (keys "kachel_" + target page name)
// and the save card. Read-only; it only navigates through `oeffneSeite`.
class UeberblickSeite : public QWidget
{
  public:
    UeberblickSeite(const Kontext& kontext, PlanPtr plan, OeffneSeite oeffneSeite, QWidget* eltern = nullptr);

  private:
    Kontext kontext_;
    PlanPtr plan_;
    OeffneSeite oeffneSeite_;
};

} // namespace kwx
