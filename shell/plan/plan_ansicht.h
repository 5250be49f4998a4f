#pragma once

#include "core/plan.h"
#include "core/qt/bildschirm_element.h"
#include "core/qt/fokus_pfad.h"
#include "shell/plan/plan_seite.h"
#include "shell/plan/seiten_zustand.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

namespace kwx {

class DateiAblage;

// The screen of one open plan: title bar with undo, redo and help, one of the sixteen pages, the
// side navigation from 900 pixels wide and the bottom bar below, the save-failure band and the
// what-if banner. Rebuilt at every change of the plan store; it never changes the plan itself.
// While it is open the setting "zuletzt_geoeffnet" holds "<plan id>|<page>".
class PlanAnsicht : public BildschirmElement
{
  public:
    PlanAnsicht(const Kontext& kontext, std::string planId,
                std::optional<PlanSeite> startSeite = std::nullopt, QWidget* eltern = nullptr);
    ~PlanAnsicht() override;

    static constexpr int breitSchwelle = 900;

    const std::string& planId() const { return planId_; }
    PlanSeite aktuelleSeite() const { return aktuelleSeite_; }
    // Whether the last build used the wide layout (side navigation).
    bool istBreit() const { return breit_; }

    // Shows the page (also the one shown), rebuilds and stores the mark.
    void geheZuSeite(PlanSeite seite);
    // Undo (true) or redo (false) of the plan store with the 3-second message and its action;
    // nothing at all with an empty history.
    void rueckgaengigOderWiederherstellen(bool rueckgaengig);
    // A back request: on a narrow window inside a group to the group's page, else closes the view.
    void zurueck();
    // Leaves the plan view: removes the mark, runs the close callback and closes the page.
    void schliesse();
    // Runs once when the view is left through schliesse (the home page shows again).
    void setzeBeimSchliessen(std::function<void()> beimSchliessen)
    {
        beimSchliessen_ = std::move(beimSchliessen);
    }

  protected:
    QWidget* baue() override;
    void showEvent(QShowEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    bool verarbeiteTaste(QKeyEvent* taste);
    bool gehoertZuMir(QObject* objekt) const;
    void nachErstemBild();
    void merkeZuletztGeoeffnet();
    void schliessePlanAnsicht();
    QWidget* baueTitelLeiste(const std::string& planName, bool breit);
    QWidget* baueSeitenBereich(const PlanPtr& plan);

    std::string planId_;
    std::optional<PlanSeite> startSeite_;
    PlanSeite aktuelleSeite_ = PlanSeite::ueberblick;
    DateiAblage* ablage_ = nullptr;
    QElapsedTimer stoppuhr_;
    bool erstesBildGeplant_ = false;
    bool geschlossen_ = false;
    bool breit_ = false;
    // Scroll position of the page, kept across rebuilds of the same page.
    std::optional<PlanSeite> gebauteSeite_;
    // State of the page `zustandsSeite_`, handed to its every build; new at a page switch.
    SeitenZustandPtr seitenZustand_;
    std::optional<PlanSeite> zustandsSeite_;
    // Where the focus last was on the page, below the page area.
    struct SeitenFokus
    {
        FokusPfad pfad;
    };
    QPointer<QWidget> seitenBereich_;
    std::function<void()> beimSchliessen_;
};

// Opens the plan view as a new page above the context's page (a window of its own when the
// context has no page stack) and returns it; `geschlossen` runs when the view is left.
PlanAnsicht* oeffnePlanAnsicht(const Kontext& kontext, const std::string& planId,
                               std::optional<PlanSeite> startSeite = std::nullopt,
                               std::function<void()> geschlossen = nullptr);

} // namespace kwx
