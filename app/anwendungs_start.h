#pragma once

#include <filesystem>
#include <memory>

class QMainWindow;
class QObject;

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

// One run of the application, everything the start-up creates, in the start-up's order: font licence
// and fonts, file storage, translations, help and info texts, consent state, check mode, diagnosis
// log, UI language, language state, plan store and the main window with the root, which the engine
// places in the host's window. The plans load after the first frame. Needs a QApplication; owns all it
// creates.
class AnwendungsStart
{
  public:
    explicit AnwendungsStart(StartOrte orte);
    ~AnwendungsStart();

    AnwendungsStart(const AnwendungsStart&) = delete;
    AnwendungsStart& operator=(const AnwendungsStart&) = delete;

    // Shows the main window (title "KWX Zentavo") on its own at (10, 10) with 1280 x 720, as the tests
    // run it without a host.
    void zeige();

    QMainWindow& fenster() const { return *fenster_; }
    Anwendung& anwendung() const { return *anwendung_; }
    PlanSpeicher& speicher() const { return *speicher_; }
    SprachZustand& sprachZustand() const { return *sprachZustand_; }
    DateiAblage& ablage() const { return *ablage_; }
    const StartOrte& orte() const { return orte_; }

  private:
    StartOrte orte_;
    std::unique_ptr<DateiAblage> ablage_;
    std::unique_ptr<SprachZustand> sprachZustand_;
    // Receives the store writer's wake-ups on the UI thread; goes after the store, whose end waits
    // for the writer, so no wake-up reaches a store that is gone.
    std::unique_ptr<QObject> speicherWecker_;
    std::unique_ptr<PlanSpeicher> speicher_;
    std::unique_ptr<QMainWindow> fenster_;
    Anwendung* anwendung_ = nullptr;
};

} // namespace kwx
