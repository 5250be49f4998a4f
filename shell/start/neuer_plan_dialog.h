#pragma once

#include "core/json.h"
#include "core/plan.h"
#include "core/qt/kontext.h"
#include "core/sprache.h"
#include "core/waehrung.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kwx {

class PlanSpeicher;

// The answers of the setup dialog.
struct EinrichtungsWerte
{
    std::string name; // as typed; trimmed when the plan is made
    int startJahr = 0;
    int startMonat = 1;
    int laufzeitJahre = 5;
    bool kapitalgesellschaft = true;
    bool ustPflicht = true;
    bool istVersteuerung = false;
    Waehrung waehrung = Waehrung::eur;
};

// The six start years offered: the current year - 1 to the current year + 4.
std::vector<int> startJahrAuswahl(int aktuellesJahr);
// The plan durations offered: 3 to 14 years.
std::vector<int> laufzeitAuswahl();
// The preselected currency for the UI language, always one of `freigegebeneWaehrungen`.
Waehrung waehrungsVorschlag(Sprache sprache);
// "EUR (€)".
std::string waehrungsAuswahlText(Waehrung waehrung);
// Fresh answers for a dialog opened in `aktuellesJahr` under the current UI language.
EinrichtungsWerte anfangsWerte(int aktuellesJahr);

// The new plan's document from the (localised) template: name trimmed, the translation of
// "Mein Unternehmen" when blank; no cash-basis VAT without VAT liability; `waehrung` the ISO code.
Json einrichtungsDokument(const Json& vorlage, const EinrichtungsWerte& werte);

// Loads and localises the template and adds the new plan. Throws std::runtime_error when the
// template cannot be loaded and PlanDateiFehler when the plan file cannot be written.
PlanPtr legePlanAusEinrichtungAn(PlanSpeicher& speicher, const EinrichtungsWerte& werte);

// The page "Plan einrichten". "Plan anlegen" creates the plan and closes the page after handing it
// to `fertig`; the back action closes it without a plan (and without calling `fertig`).
class EinrichtungsDialog : public QWidget
{
  public:
    using Fertig = std::function<void(const PlanPtr& plan)>;

    EinrichtungsDialog(const Kontext& kontext, Fertig fertig, int aktuellesJahr, QWidget* eltern = nullptr);
    // Opened today.
    EinrichtungsDialog(const Kontext& kontext, Fertig fertig, QWidget* eltern = nullptr);

    const EinrichtungsWerte& werte() const { return werte_; }

    // "Plan anlegen".
    void legeAn();

  private:
    void uebernehmeAuswahl();

    Kontext kontext_;
    Fertig fertig_;
    EinrichtungsWerte werte_;
    QLineEdit* name_ = nullptr;
    QComboBox* monat_ = nullptr;
    QComboBox* jahr_ = nullptr;
    QComboBox* laufzeit_ = nullptr;
    QRadioButton* kapital_ = nullptr;
    QRadioButton* einzel_ = nullptr;
    QCheckBox* ust_ = nullptr;
    QCheckBox* ist_ = nullptr;
    QComboBox* waehrung_ = nullptr;
    QPushButton* anlegen_ = nullptr;
    bool legtAn_ = false;
};

// Shows the setup dialog as a page above the context's page; `fertig` receives the new plan.
EinrichtungsDialog* oeffneEinrichtungsDialog(const Kontext& kontext, EinrichtungsDialog::Fertig fertig);

} // namespace kwx
