#pragma once

#include "core/qt/kontext.h"

#include <QWidget>

#include <string>

class QVBoxLayout;

namespace kwx {

// The diagnosis report: "KWX Zentavo – Diagnose", the version line, "native App", an empty line,
// then every log line, or "(noch keine Einträge)" when the log is empty; joined by line feeds,
// none at the end. German only, like everything on the diagnosis page.
std::string diagnoseText();

// Puts the report on the clipboard as plain text and, while `seite` still exists, shows
// "Diagnose in die Zwischenablage kopiert." for 4 seconds.
void kopiereDiagnose(const Kontext& kontext, QWidget* seite);
// Offers the report for sharing. Sharing is not possible on this platform, so it is copied.
void teileDiagnose(const Kontext& kontext, QWidget* seite);

// The diagnosis page: the unexpected-end box (only after a crash), the privacy note, the buttons
// "Diagnose teilen", "Kopieren" and "Löschen", and the report as selectable monospace text.
// The back button closes the page.
class DiagnoseSeite : public QWidget
{
  public:
    explicit DiagnoseSeite(const Kontext& kontext, QWidget* eltern = nullptr);

    // Builds the body anew from the current log (after "Löschen").
    void baueInhalt();

  private:
    Kontext kontext_;
    QVBoxLayout* koerper_ = nullptr;
    QWidget* inhalt_ = nullptr;
};

// Opens the diagnosis page as a new page route (a window of its own without a navigator).
DiagnoseSeite* oeffneDiagnoseSeite(const Kontext& kontext);

// The crash notice of the check mode: "Das Programm wurde beim letzten Mal unerwartet beendet." with
// the action "Diagnose" (opens the diagnosis page), for 12 seconds. Not translated.
void zeigeAbsturzHinweis(const Kontext& kontext);

} // namespace kwx
