#pragma once

#include "calc/kennzahlen.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "shell/bausteine/karte.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QPushButton;

// The result cards of the evaluation page. Each is built from the plan it is given and changes nothing.
namespace kwx {

// A label-value row: the label takes the width, the value (dark blue unless `wertFarbe`) at its end.
QWidget* kartenZeile(const std::string& bezeichnung, const std::string& wert,
                     std::optional<QColor> wertFarbe = std::nullopt, bool fett = false);

// Whether the derivation is open; lives in the page state so it survives rebuilds of the same card.
struct DscrHerleitungZustand
{
    bool offen = false;
};

// The expandable derivation of the debt-service coverage (button key "dscr_herleitung").
class DscrHerleitung : public QWidget
{
  public:
    DscrHerleitung(std::vector<HerleitungsZeile> zeilen, std::shared_ptr<DscrHerleitungZustand> zustand,
                   QWidget* eltern = nullptr);
    bool istOffen() const { return zustand_->offen; }

  private:
    void zeige();

    std::shared_ptr<DscrHerleitungZustand> zustand_;
    QPushButton* knopf_ = nullptr;
    QWidget* tafel_ = nullptr;
};

// Key figures of one plan year (key "kennzahlen").
class KennzahlenKarte : public Karte
{
  public:
    KennzahlenKarte(const Kontext& kontext, const Plan& plan, int jahrIndex,
                    std::shared_ptr<DscrHerleitungZustand> herleitung, QWidget* eltern = nullptr);
};

// Capital need of the start-up phase with the counter-check without the grant (key "kapitalbedarf").
class KapitalbedarfKarte : public Karte
{
  public:
    KapitalbedarfKarte(const Kontext& kontext, const Plan& plan, QWidget* eltern = nullptr);
};

// Surplus for the founder's living per plan year (key "tragfaehigkeit").
class TragfaehigkeitKarte : public Karte
{
  public:
    TragfaehigkeitKarte(const Kontext& kontext, const Plan& plan, QWidget* eltern = nullptr);
};

// Donut and table of the cost shares; beside each other from 520 px, else stacked.
class KostenStrukturAnzeige : public QWidget
{
  public:
    explicit KostenStrukturAnzeige(std::vector<Kostenanteil> anteile, QWidget* eltern = nullptr);
    static bool nebeneinander(int breite) { return breite >= 520; }
    bool stehtNebeneinander() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    QBoxLayout* anordnung_ = nullptr;
};

// "Anlaufphase {0} bis {1}" of the capital-need card.
std::string anlaufphaseText(const Plan& plan, int anlaufphaseEnde);
// Accessible label of the cost structure: "Raumkosten 40,0 %, …".
std::string kostenStrukturBeschreibung(const std::vector<Kostenanteil>& anteile);

} // namespace kwx
