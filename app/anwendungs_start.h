#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class QMainWindow;

namespace kwx {

class Anwendung;
class DateiAblage;
class PlanSpeicher;
class SprachZustand;

// Where a run keeps its data and finds its assets.
struct StartOrte
{
    // The application-data folder (plans, settings).
    std::filesystem::path datenOrdner;
    // The folder that holds the files of "assets/" (translations, help, info, templates, fonts).
    std::filesystem::path assetOrdner;
};

// What the host does with the main window; each part may be empty.
struct FensterHaken
{
    // Places and shows the window, in place of the default (10, 10) and 1280 x 720.
    std::function<void(QMainWindow&, const StartOrte&)> zeige;
    // Called once as the window goes (closed, or the run ends) while its geometry is still there;
    // only for a window that was shown.
    std::function<void(const QMainWindow&, const StartOrte&)> beimSchliessen;
};

// The folders of the installed program: the application-data folder (`anwendungsDatenOrdner`) and the
// "assets" folder beside the executable.
StartOrte standardOrte();

// One run of the application, everything the start-up creates, in the start-up's order: font licence
// and fonts, file storage, translations, help and info texts, consent state, check mode, diagnosis
// log, UI language, language state, plan store and the main window with the root. The plans load
// after the first frame. Needs a QApplication; owns all it creates.
class AnwendungsStart
{
  public:
    explicit AnwendungsStart(StartOrte orte, FensterHaken haken = {});
    ~AnwendungsStart();

    AnwendungsStart(const AnwendungsStart&) = delete;
    AnwendungsStart& operator=(const AnwendungsStart&) = delete;

    // Shows the main window (title "KWX Zentavo") through the host's hook; without one at (10, 10)
    // with 1280 x 720.
    void zeige();

    QMainWindow& fenster() const { return *fenster_; }
    Anwendung& anwendung() const { return *anwendung_; }
    PlanSpeicher& speicher() const { return *speicher_; }
    SprachZustand& sprachZustand() const { return *sprachZustand_; }
    DateiAblage& ablage() const { return *ablage_; }
    const StartOrte& orte() const { return orte_; }

  private:
    StartOrte orte_;
    FensterHaken haken_;
    bool gezeigt_ = false;
    std::unique_ptr<DateiAblage> ablage_;
    std::unique_ptr<SprachZustand> sprachZustand_;
    std::unique_ptr<PlanSpeicher> speicher_;
    std::unique_ptr<QMainWindow> fenster_;
    Anwendung* anwendung_ = nullptr;
};

} // namespace kwx
