#pragma once

#include "core/plan.h"
#include "core/qt/kontext.h"
#include "input/positionen.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kwx {

using WerteListen = std::map<std::string, std::vector<double>>;
// The month's amount for the edited lists.
using BetragImMonat = std::function<double(const WerteListen& listen, int monat)>;

// The page on which the monthly values of one position are edited month by month, one plan year
// at a time. A change of a cell can carry over into the following months that held the cell's
// value when its editing began ("Änderung gilt auch für die folgenden Monate"). "Übernehmen"
// (key "monatswerte_uebernehmen") ends the page with the full lists (rates as fractions); the back
// arrow ends it with none. Nothing reaches the plan here.
class MonatswerteEditor : public QWidget
{
  public:
    MonatswerteEditor(const Kontext& kontext, PlanPtr plan, Json position, std::vector<Wertfeld> felder,
                      int jahr, BetragImMonat betragImMonat, QWidget* eltern = nullptr);

    const WerteListen& werteListen() const { return werte_; }
    int gewaehltesJahr() const { return jahr_; }
    bool folgemonateMitaendern() const { return folgemonate_; }
    void waehleJahr(int jahr);
    // Runs when "Übernehmen" is pressed.
    void setzeBeiUebernehmen(std::function<void(const WerteListen&)> f) { beiUebernehmen_ = std::move(f); }

    // A change of the cell of `schluessel` in month m to `text` (what typing does).
    void uebernehmeMonatswert(const std::string& schluessel, int monat, const QString& text);

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    struct Zelle
    {
        std::string schluessel;
        int monat = -1;
        bool operator==(const Zelle&) const = default;
    };
    void baue();
    void baueTabelle();
    void aktualisiereBetraege();
    QString zellText(const Wertfeld& f, double wert) const;

    Kontext kontext_;
    PlanPtr plan_;
    Json position_;
    std::vector<Wertfeld> reihen_;
    BetragImMonat betragImMonat_;
    WerteListen werte_;
    std::map<std::string, std::vector<QString>> texte_;
    int jahr_ = 0;
    bool folgemonate_ = true;
    bool kompakt_ = false;
    // The cell being edited and the months its change carries over to.
    std::optional<Zelle> aktiv_;
    int laufEnde_ = 0;
    std::function<void(const WerteListen&)> beiUebernehmen_;

    QVBoxLayout* spalte_ = nullptr;
    QWidget* inhalt_ = nullptr;
    QWidget* tabelle_ = nullptr;
    QVBoxLayout* tabellenPlatz_ = nullptr;
    std::map<int, QLabel*> betraege_;
    std::map<std::pair<std::string, int>, QLineEdit*> felder_;
    QLabel* summe_ = nullptr;
    QObject* markierer_ = nullptr;
};

// Pushes the page as a page route titled `titel`; `fertig` runs once it is gone, with the lists
// after "Übernehmen", else with none.
MonatswerteEditor* oeffneMonatswerteEditor(const Kontext& kontext, PlanPtr plan, const std::string& titel,
                                           Json position, std::vector<Wertfeld> felder, int jahr,
                                           BetragImMonat betragImMonat,
                                           std::function<void(std::optional<WerteListen>)> fertig);

} // namespace kwx
