#pragma once

#include "calc/szenario_rechner.h"
#include "core/plan.h"
#include "core/qt/kontext.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QSlider;

namespace kwx {

// The slider values from which the page computes its variant; `verzug` in whole months.
struct ReglerStand
{
    double umsatz = 0;
    double material = 0;
    double personal = 0;
    double kosten = 0;
    int verzug = 0;
    bool alleNull() const
    {
        return umsatz == 0 && material == 0 && personal == 0 && kosten == 0 && verzug == 0;
    }
};

// Lives as long as the scenario page stays open; read from the stored settings at first use.
struct WasWaereWennSeiteZustand
{
    bool gelesen = false;
    bool aktiv = false;
    double umsatz = 0;
    double material = 0;
    double personal = 0;
    double kosten = 0;
    double verzug = 0;
    ReglerStand stand;
    // The key of the slider that had the focus when its value was stored: the store's notice
    // rebuilds the page, and the rebuilt slider takes the focus back so the next key step lands.
    QString fokusRegler;
    // Where the sliders stood in the window then: the table above them may gain or lose a column,
    // and the rebuilt page scrolls so the sliders stay under the pointer.
    std::optional<int> fensterY;

    bool reglerVeraendert() const
    {
        return umsatz != 0 || material != 0 || personal != 0 || kosten != 0 || verzug != 0;
    }
    ReglerStand aktuellerReglerStand() const;
    SzenarioRechnerEinstellung szenarioRechnerAusReglern() const;
    void setzeReglerZurueck();
    void lies(const Plan& plan);
};

// "+10 %", "0 %", "−5 %" for a percent slider; "1 Monat" or "{0} Monate" for the month slider.
std::string reglerWertText(double wert, bool monate);
// "+1.000 €", "−250 €" or "unverändert" for a difference below 0.5.
std::string differenzText(double wasWaereWenn, double plan);
// The reserve minus the lowest balance when that lies below the reserve, else 0.
double zusatzBedarf(double reserve, double tiefsterStand);
// Whether the settings differ from the stored ones in their written form, and the edit that stores them.
bool weichtVomGespeichertenAb(const Json& dokument, const SzenarioRechnerEinstellung& e);
void speichereSzenarioRechner(Json& dokument, const SzenarioRechnerEinstellung& e);

// The what-if sliders with their results against the plan (card key "was_waere_wenn"), embedded in the
// scenario page with the stored plan. Results follow a slider when it is released; the sliders stay
// in place while they move, so a drag is never interrupted.
class WasWaereWennSeite : public QWidget
{
  public:
    WasWaereWennSeite(const Kontext& kontext, PlanPtr plan, std::shared_ptr<WasWaereWennSeiteZustand> zustand,
                      QWidget* eltern = nullptr);
    const WasWaereWennSeiteZustand& zustand() const { return *zustand_; }
    // The variant the results show: the plan itself while the sliders stand at 0.
    PlanPtr variante() const { return variante_; }

  private:
    QWidget* reglerKarte();
    QWidget* ergebnisse();
    void aktualisiereTexte();
    void losgelassen();
    void uebernehmeSzenarioRechner();

    Kontext kontext_;
    PlanPtr plan_;
    std::shared_ptr<WasWaereWennSeiteZustand> zustand_;
    PlanPtr variante_;
    QWidget* ergebnisse_ = nullptr;
    QPushButton* zuruecksetzen_ = nullptr;
    QLabel* verzugHinweis_ = nullptr;
    struct Regler
    {
        double WasWaereWennSeiteZustand::*wert;
        QSlider* schieber;
        QLabel* wertText;
        bool monate;
    };
    std::vector<Regler> regler_;
};

} // namespace kwx
