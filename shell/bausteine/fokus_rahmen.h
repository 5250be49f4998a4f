#pragma once

class QApplication;
class QWidget;

namespace kwx {

// The one visible keyboard focus of the program: while the last input came from the keyboard,
// the control that has the focus (button, tool button, help button, switch, row, chip) gets a
// blue frame painted over it. Text fields and drop-downs show their focus through the theme's
// style sheet and get no frame; a widget with the property "kwxEigenerFokus" draws its own.
// A mouse press hides the frame until the next key. Installed once by wendeAppThemaAn.
void zeigeTastaturFokus(QApplication& anwendung);

// Whether `w` shows the frame now (for tests).
bool zeigtFokusRahmen(const QWidget* w);

} // namespace kwx
