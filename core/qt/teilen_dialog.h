#pragma once

#include "core/plan_export.h"

#include <optional>
#include <string>

class QWidget;

namespace kwx {

// Linux has no sharing of file bytes (as Windows): always `nichtMoeglich`, nothing shown.
TeilenErgebnis teileDatei(const std::string& bytes, const std::string& dateiName);

// The documents folder with "KWX" and "Zentavo" below it, when that folder exists; never created.
std::optional<std::string> standardSicherungsOrdner();

// The folder an open or save dialog starts in: the given one, else the user's documents folder
// (else the home folder), never the folder the program was started from.
std::string dialogStartOrdner(const std::optional<std::string>& startOrdner);

// The platform's save-file dialog: asks for a path and writes the bytes there whole and atomically.
SpeicherDialogErgebnis zeigeSpeicherDialog(QWidget* eltern, const SpeicherDialogAnfrage& anfrage);

// The services of `teileOderSpeichere` for a screen element: it counts as on screen while it exists;
// messages go to `zeigeMeldung`.
TeilenUmgebung teilenUmgebungFuer(QWidget* element, std::function<void(const std::string&)> zeigeMeldung);

} // namespace kwx
