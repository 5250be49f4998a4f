#pragma once

class QDialog;
class QWidget;

namespace kwx {

// Shows `dialog` inside `fenster` instead of as a window of its own: centred on a dimmed layer that
// covers all of `fenster`, on a white rounded ground. Until the dialog is hidden the page below, drawn
// dimmed, takes no clicks, wheel turns or focus (Tab goes round the dialog); then the layer goes. The
// window draws it all itself, so nothing depends on a window manager or compositor, which a second
// top-level window needs to be shown at all on some displays.
// The dialog keeps its result, its `finished` signal and WA_DeleteOnClose.
void zeigeInFenster(QDialog* dialog, QWidget* fenster);

} // namespace kwx
