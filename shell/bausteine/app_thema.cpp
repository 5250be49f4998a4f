/*
 * Builds the program's look once and hands it out: a font family, a palette and a style sheet,
 * plus fonts and buttons made from them. ladeSchriften stores the family name in a static that
 * appThema reads when it builds the theme on its first call, so the fonts have to be loaded before
 * that call. wendeAppThemaAn keeps this order and then applies the parts to the application.
 * themaSchrift also goes through appThema, as do both button makers, so using one of them earlier
 * would fix the theme on the fallback family.
 */
#include "shell/bausteine/app_thema.h"

#include "core/asset_ordner.h"
#include "core/atomare_datei.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/fokus_rahmen.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPushButton>
#include <QStyleFactory>

namespace kwx {

namespace {

// Returns a reference, so ladeSchriften writes the name through the same function that others read
// it from. Empty means that no font has been registered yet.
QString& geladeneFamilie()
{
    static QString familie;
    return familie;
}

// Gives "#rrggbb" without the alpha channel, so QColor(0x9A, 0xA5, 0xAE) becomes "#9aa5ae"; a
// translucent colour would come out opaque.
QString hex(const QColor& farbe)
{
    return farbe.name(QColor::HexRgb);
}

QPalette baueFarben()
{
    QPalette p;
    // The same darkening as the sixth argument of the style sheet, so drop-down entries match the
    // palette's text; change both together.
    const QColor text = farbe::dunkelblau.darker(135);
    p.setColor(QPalette::Window, farbe::seitenHintergrund);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, farbe::seitenHintergrund);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::ButtonText, farbe::dunkelblau);
    p.setColor(QPalette::Highlight, farbe::blau);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, farbe::blau);
    p.setColor(QPalette::LinkVisited, farbe::blau);
    p.setColor(QPalette::ToolTipBase, farbe::dunkelblau);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, farbe::grau);
    // setColor without a group fills the active, inactive and disabled groups alike, so these
    // three lines must follow the general ones or their grey would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0xA5, 0xAE));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0xA5, 0xAE));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0xA5, 0xAE));
    return p;
}

// Fills the placeholders in one pass: %1 blue, %2 dark blue, %3 border, %4 hover, %5 pressed, %6
// list text. A new colour goes at the end of the argument list, otherwise the numbers in the rules
// shift.
QString baueStilBlatt()
{
    const QString blau = hex(farbe::blau);
    const QString dunkelblau = hex(farbe::dunkelblau);
    const QString rand = hex(farbe::kartenRand);
    // Where a focus rule thickens the border from 1px to 2px, it takes 1px off the padding: 1 + 8
    // = 2 + 7 vertically and 1 + 12 = 2 + 11 horizontally, so the text does not jump when the
    // focus arrives.
    return QStringLiteral(
               "QPushButton[kwxRolle=\"gefuellt\"] { background: %1; color: white; border: none;"
               " border-radius: 14px; font-size: 16px; font-weight: 600; min-height: 52px; padding: 0 20px; }"
               "QPushButton[kwxRolle=\"gefuellt\"]:hover { background: %4; }"
               "QPushButton[kwxRolle=\"gefuellt\"]:pressed { background: %5; }"
               "QPushButton[kwxRolle=\"gefuellt\"]:disabled { background: #E3E8EC; color: #9AA5AE; }"
               "QPushButton[kwxRolle=\"umrandet\"] { background: white; color: %2; border: 1px solid %3;"
               " border-radius: 14px; font-size: 16px; font-weight: 600; min-height: 52px; padding: 0 20px; }"
               "QPushButton[kwxRolle=\"umrandet\"]:hover { background: #F0F6FB; }"
               "QPushButton[kwxRolle=\"umrandet\"]:pressed { background: #E2EEF8; }"
               "QPushButton[kwxRolle=\"umrandet\"]:disabled { color: #9AA5AE; }"
               "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox { background: white;"
               " border: 1px solid #B7C6D2; border-radius: 12px; padding: 8px 12px; font-size: 15px;"
               " selection-background-color: %1; }"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid %1; padding: 7px "
               "11px; }"
               "QComboBox { background: white; border: 1px solid #B7C6D2; border-radius: 12px;"
               " padding: 8px 12px; font-size: 15px; min-height: 22px; }"
               "QComboBox:focus { border: 2px solid %1; padding: 7px 11px; }"
               "QComboBox::drop-down { border: none; width: 28px; }"
               // A plain list below the box instead of the style's menu over it: the menu drew the
               // chosen entry as an empty white bar and scrolled with arrows.
               "QComboBox { combobox-popup: 0; }"
               "QComboBox QAbstractItemView { background: white; color: %6; border: 1px solid %3;"
               " border-radius: 8px; padding: 4px; outline: none; font-size: 15px; }"
               "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; border-radius: 6px; }"
               "QComboBox QAbstractItemView::item:hover { background: #F0F6FB; color: %6; }"
               "QComboBox QAbstractItemView::item:selected { background: #E2EEF8; color: %2; }"
               // Slim scrollbars without arrows, also inside drop-down lists.
               "QScrollBar:vertical { background: transparent; width: 12px; margin: 2px; }"
               "QScrollBar:horizontal { background: transparent; height: 12px; margin: 2px; }"
               "QScrollBar::handle:vertical { background: rgba(23, 64, 109, 60); border-radius: 4px;"
               " min-height: 32px; }"
               "QScrollBar::handle:horizontal { background: rgba(23, 64, 109, 60); border-radius: 4px;"
               " min-width: 32px; }"
               "QScrollBar::handle:hover { background: rgba(23, 64, 109, 110); }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
               "QWidget[kwxRolle=\"titelleiste\"] { background: %2; }"
               "QWidget[kwxRolle=\"titelleiste\"] QLabel { color: white; background: transparent; }"
               "QToolButton[kwxRolle=\"kartenmenue\"]::menu-indicator { image: none; width: 0px; }"
               "QToolButton[kwxRolle=\"aufklappen\"] { border: none; border-radius: 16px; background: "
               "transparent; }"
               "QToolButton[kwxRolle=\"aufklappen\"]:hover { background: rgba(25,125,210,28); }"
               "QToolTip { background: %2; color: white; border: none; padding: 6px 8px; }"
               "QScrollArea { background: transparent; border: none; }"
               "QScrollArea > QWidget > QWidget { background: transparent; }")
        .arg(blau, dunkelblau, rand, hex(farbe::blau.darker(110)), hex(farbe::blau.darker(125)),
             hex(farbe::dunkelblau.darker(135)));
}

// The role string must match a kwxRolle selector in baueStilBlatt exactly, or the button gets none
// of the role's rules. It is set right after construction, because a style sheet does not
// re-evaluate a property that changes once the button has been polished.
void gibRolle(QPushButton* knopf, const char* rolle)
{
    knopf->setProperty("kwxRolle", QString::fromLatin1(rolle));
    knopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    knopf->setMinimumHeight(52);
    knopf->setCursor(Qt::PointingHandCursor);
    QFont schrift = themaSchrift(16, QFont::DemiBold);
    knopf->setFont(schrift);
}

} // namespace

// After a success later calls return the stored name, even for another folder. After a failure the
// name stays empty, so the next call tries again.
QString ladeSchriften(const QString& assetOrdner)
{
    if (!geladeneFamilie().isEmpty()) return geladeneFamilie();
    QString familie;
    // Both files are registered although one name is returned: the bold face must be known to Qt
    // for bold text to use it. If the regular file fails, the name comes from the bold one.
    for (const char* datei : {"/fonts/LiberationSans-Regular.ttf", "/fonts/LiberationSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(assetOrdner + QString::fromLatin1(datei));
        // addApplicationFont reports a failure as -1; the first family found is kept.
        if (id >= 0 && familie.isEmpty()) {
            const QStringList familien = QFontDatabase::applicationFontFamilies(id);
            if (!familien.isEmpty()) familie = familien.first();
        }
    }
    geladeneFamilie() = familie;
    return familie;
}

// The lambda runs on the first call only, so a font loaded afterwards no longer changes
// schriftFamilie.
const AppThema& appThema()
{
    static const AppThema thema = [] {
        AppThema t;
        // With no loaded font this only names a family; Qt then uses an installed one of that name
        // or substitutes another.
        t.schriftFamilie =
            geladeneFamilie().isEmpty() ? QStringLiteral("Liberation Sans") : geladeneFamilie();
        t.palette = baueFarben();
        t.stilBlatt = baueStilBlatt();
        return t;
    }();
    return thema;
}

void wendeAppThemaAn(QApplication& anwendung, const QString& assetOrdner)
{
    ladeSchriften(assetOrdner);
    const AppThema& thema = appThema();
    // create returns null for an unknown style key, in which case the current style stays;
    // otherwise QApplication takes ownership of the new one.
    if (QStyle* stil = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(stil);
    QFont schrift(thema.schriftFamilie);
    schrift.setPixelSize(14);
    QApplication::setFont(schrift);
    QApplication::setPalette(thema.palette);
    // A copy, since the theme is shared and constant while the arrow rule depends on the folder
    // passed in.
    QString stil = thema.stilBlatt;
    // Drop-downs show that they open: with the drop-down area styled, the style draws no arrow.
    const QString pfeil = assetOrdner + QStringLiteral("/pfeil_unten.svg");
    // The rule is added only for an existing file; the quotes around the path allow spaces in it.
    if (QFileInfo::exists(pfeil))
        stil += QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 12px; height: 12px; }")
                    .arg(pfeil);
    // Replaces the application's whole style sheet, which is why the arrow rule is appended first
    // instead of being set separately.
    anwendung.setStyleSheet(stil);
    zeigeTastaturFokus(anwendung);
}

// The folder comes from assetDatei, not from the assetOrdner given to wendeAppThemaAn. The path
// travels as UTF-8, which fromStdString expects, so folder names with umlauts survive.
QPixmap logoBild()
{
    return QPixmap(QString::fromStdString(utf8AusPfad(assetDatei("logo.png"))));
}

// Pixel sizes do not depend on the screen's reported DPI, unlike point sizes; pixelGroesse must be
// above 0.
QFont themaSchrift(int pixelGroesse, QFont::Weight gewicht)
{
    QFont schrift(appThema().schriftFamilie);
    schrift.setPixelSize(pixelGroesse);
    schrift.setWeight(gewicht);
    return schrift;
}

// Without a parent the caller owns the button until a layout or another widget adopts it.
QPushButton* gefuellterKnopf(const QString& text, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    gibRolle(knopf, "gefuellt");
    return knopf;
}

// Differs from gefuellterKnopf in the role alone; size, font and cursor come from gibRolle, the
// colours from the style sheet.
QPushButton* umrandeterKnopf(const QString& text, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    gibRolle(knopf, "umrandet");
    return knopf;
}

} // namespace kwx
