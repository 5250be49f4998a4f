#pragma once

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

class QApplication;
class QPushButton;
class QWidget;

namespace kwx {

// The one look of the program: the bundled font, the palette and the style rules of buttons,
// text fields and title bars.
struct AppThema
{
    QString schriftFamilie;
    QPalette palette;
    QString stilBlatt;
};

// Loads assets/fonts/LiberationSans-Regular.ttf and -Bold.ttf from the asset folder (once per
// run) and returns the family name; empty when neither could be loaded.
QString ladeSchriften(const QString& assetOrdner);

const AppThema& appThema();

// Loads the fonts and gives the whole application the theme: bundled font as application font,
// Fusion style, palette and style sheet, so screens look the same on every machine; the keyboard
// focus shows on every control (zeigeTastaturFokus).
void wendeAppThemaAn(QApplication& anwendung, const QString& assetOrdner);

// The program's logo, logo.png of the asset folder; a null pixmap when it is missing.
QPixmap logoBild();

// Font of the theme at a pixel size ("pt" sizes of the screens are pixel sizes).
QFont themaSchrift(int pixelGroesse, QFont::Weight gewicht = QFont::Normal);

// Buttons in the two roles of the theme, stretched to the available width.
QPushButton* gefuellterKnopf(const QString& text, QWidget* eltern = nullptr);
QPushButton* umrandeterKnopf(const QString& text, QWidget* eltern = nullptr);

} // namespace kwx
