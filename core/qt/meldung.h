#pragma once

#include "core/qt/kontext.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kwx {

// How long a short message stays.
inline constexpr std::chrono::milliseconds meldungsDauer{4000};
inline constexpr std::chrono::milliseconds meldungsDauerMitAktion{3000}; // undo and redo
inline constexpr std::chrono::milliseconds absturzMeldungsDauer{12000};

struct MeldungsAktion
{
    std::string text; // shown as given
    std::function<void()> ausfuehren;
};

struct MeldungsOptionen
{
    std::optional<MeldungsAktion> aktion = std::nullopt;
    // Default: meldungsDauer, or meldungsDauerMitAktion when there is an action.
    std::optional<std::chrono::milliseconds> dauer = std::nullopt;
    // Element key of the message; "meldung" when empty.
    std::string schluessel = {};
};

// Shows the text as a short message at the bottom of the context's window, in place of the
// message shown at the moment. The text is shown as given (callers translate it). Without a
// window nothing is shown.
void zeigeMeldung(const Kontext& kontext, const std::string& text, MeldungsOptionen optionen = {});

// Hides the message shown at the moment in the window, if any.
void verbergeMeldung(QWidget* fenster);

// The message shown at the moment in the window, or null.
QWidget* aktuelleMeldung(QWidget* fenster);

} // namespace kwx
