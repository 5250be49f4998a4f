#pragma once

class QWidget;

namespace kwx {

// The one guard for every drop-down, spin box and slider of the program (QComboBox,
// QAbstractSpinBox, QAbstractSlider and their kin): the control takes the keyboard focus on a click
// or Tab (Qt::StrongFocus), and the mouse wheel changes its value only while it has that focus.
// Without the focus the wheel passes on to the page under it, which scrolls, so scrolling a form
// never changes a choice unnoticed. Call it once on each such control when it is created.
void radNurMitFokus(QWidget* steuerelement);

// The same, returning the control, for use where the control is created:
// `auto* box = mitRadNurMitFokus(new QComboBox);`
template <class Steuerelement> Steuerelement* mitRadNurMitFokus(Steuerelement* steuerelement)
{
    radNurMitFokus(steuerelement);
    return steuerelement;
}

} // namespace kwx
