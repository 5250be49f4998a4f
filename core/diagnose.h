#pragma once

#include "core/datei_ablage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

// The hidden check mode and its diagnosis log. Everything here is app-wide state of the UI thread.
// Log lines are technical and never translated.

// The check mode; false until `lesePruefmodus` has run.
bool pruefmodusAn();
// Sets the flag only (the check-mode switch stores the setting itself, through `pruefmodusAblage`).
void setzePruefmodusAn(bool an);
// The file storage that `lesePruefmodus` kept for the check-mode switch, or null.
DateiAblage* pruefmodusAblage();

// The log lines, oldest first.
const std::vector<std::string>& diagnoseZeilen();
// True when this start found the state mark of a previous run that did not end normally.
bool unerwartetBeendet();
// That state mark ("Plan geöffnet (14:05:09)"), when found.
const std::optional<std::string>& letzterStand();

// In check mode: appends "HH:MM:SS  message[ · detail]", keeps the newest 40 lines and stores the log.
// Before the check mode is read or set, the line waits for `starteDiagnose`, so what reading the
// settings file found is logged when that file turns the check mode on.
void protokolliere(std::string_view meldung, std::string_view detail = {});
// While it lives, the log lines of the thread that made it go into `zeilen` (message, detail) instead of
// the log, which only the UI thread touches; that thread logs them later.
class ProtokollSammler
{
  public:
    explicit ProtokollSammler(std::vector<std::pair<std::string, std::string>>& zeilen);
    ~ProtokollSammler();
    ProtokollSammler(const ProtokollSammler&) = delete;
    ProtokollSammler& operator=(const ProtokollSammler&) = delete;

  private:
    std::vector<std::pair<std::string, std::string>>* vorher_;
};
// Runs a user action; an exception it lets through is logged under `tag` with its text instead of
// ending the program (a Qt event handler must not throw). False when the action failed so.
bool ohneAbbruch(std::string_view tag, const std::function<void()>& aktion);
// Current local time as HH:MM:SS.
std::string uhrzeitText();
// Stores the log as the setting "diagnose_log" when a storage is set; failures are swallowed.
void sichereDiagnose();
// In check mode: stores "state (HH:MM:SS)" as "diagnose_laeuft".
void merkeStand(std::string_view stand);

// Start-up: keeps the storage for the switch and reads the check mode (setting "pruefmodus" is "1").
void lesePruefmodus(DateiAblage& ablage);
// Start-up, after `lesePruefmodus`: keeps the storage, reads the stored log, turns a left-over
// "diagnose_laeuft" into the unexpected-end line and `unerwartetBeendet`, removes the mark, and in check
// mode appends the lines that waited for it and logs "Start" (otherwise drops them).
void starteDiagnose(DateiAblage& ablage);
// Normal end of the program: removes "diagnose_laeuft", so the next start reports only real crashes.
void beendeDiagnose();
// Clears the log, the crash state and the stored "diagnose_log" (the diagnosis page's "Löschen").
void loescheDiagnose();

// For tests: the clock of the log times (empty = system clock), and a reset of all state above.
void setzeDiagnoseUhr(Uhr uhr);
void setzeDiagnoseZurueck();

} // namespace kwx
