#pragma once

#include "host/fenster_masse.h"
#include "host/fenster_platzierung.h"

class QWidget;

namespace kwx {

class DateiRegistrierung;

// The placement record of a Qt window: its normal geometry as the normal rectangle, its state as the
// show command (minimized, maximized, normal) and, when minimized from maximized, the flag that
// restores it maximized. Both rectangles are Qt geometry (the client area), so a round trip keeps the
// window where it was.
FensterPlatzierung platzierungVon(const QWidget& fenster);

// Where the main window opens without a usable stored placement: (10, 10) with 1280 x 720, scaled by
// the DPI of the screen at that point.
FensterMasse standardFensterMasse();

// Shows the main window at the stored placement when it is usable, maximized when stored so; else at
// (10, 10) with 1280 x 720, both scaled by the DPI of the screen at that point.
void zeigeHauptfenster(QWidget& fenster, const DateiRegistrierung& registrierung);

// Stores the window's placement, a minimized window as normal or maximized; a failed write is ignored.
void speichereFensterPlatzierung(const QWidget& fenster, DateiRegistrierung& registrierung);

} // namespace kwx
