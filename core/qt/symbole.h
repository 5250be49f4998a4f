#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QAbstractButton;
class QPainter;

namespace kwx {

// The program's one icon set: every glyph of every screen, drawn as vectors on a 24 x 24 grid with
// a 2-unit round stroke, so they look alike on every machine and at every scale. Screens name a
// glyph by its role here and never draw icons of their own.
enum class Symbol {
    // notes and help
    info,
    mehr, // three vertical dots
    warnung,
    haken,
    // navigation and title bars
    zurueck,
    chevronRechts,
    rueckgaengig,
    wiederherstellen,
    extern_,    // open in a new window
    aufklappen, // chevron down
    zuklappen,  // chevron up
    // actions
    plus,
    speichern, // arrow down into a tray
    teilen,    // box with an arrow out of it
    drucken,   // printer with a sheet
    kopieren,
    loeschen,
    sprache,   // globe
    aufteilen, // one line forking into two
    notiz,     // note sheet
    // documents
    buch,
    schule, // graduation cap
    pdf,
    dokument, // sheet with lines
    datei,    // sheet with a folded corner
    tabelle,
    raster, // grid of month values
    hammer, // judge's gavel
    // business
    dashboard,
    stift,
    buero,       // office building
    geldscheine, // banknotes, payments
    lagerkiste,
    laden, // shop front, store
    gruppe,
    maschine,
    sparschwein,
    person,
    balkendiagramm,
    beleg, // long receipt
    bank,  // bank building, account balance
    abzweig,
    checkliste,
    // states and settings
    fehler,     // circle outline with an exclamation mark
    hakenKreis, // circle outline with a check mark
    regler,     // three slider tracks with their knobs
    plusKreis,  // circle outline with a plus: make longer, add
    minusKreis, // circle outline with a minus: make shorter
    schutz,     // shield with a cross: health and social security
    // business tools
    rechner, // pocket calculator
};

// Draws the symbol into the square `feld`.
void maleSymbol(QPainter& maler, Symbol symbol, const QRectF& feld, const QColor& farbe);

// The symbol as an image of `groesse` device-independent pixels at the given pixel ratio.
QPixmap symbolBild(Symbol symbol, const QColor& farbe, int groesse, qreal pixelVerhaeltnis = 1.0);
// The symbol as an icon at 1x and 2x; disabled, it is drawn in `farbe` at 38 % opacity, so a
// disabled button looks disabled on light and on dark bars alike.
QIcon symbolIcon(Symbol symbol, const QColor& farbe, int groesse = 24);
inline constexpr double symbolDeckkraftInaktiv = 0.38;

// Gives a button with a label the symbol of `groesse` pixels, followed by a gap of 8 before the
// label: styled buttons draw their label right against the icon otherwise.
void setzeKnopfSymbol(QAbstractButton* knopf, Symbol symbol, const QColor& farbe, int groesse = 20);
inline constexpr int knopfSymbolAbstand = 8;

// A fixed-size widget showing one symbol.
class SymbolAnzeige : public QWidget
{
  public:
    SymbolAnzeige(Symbol symbol, const QColor& farbe, int groesse, QWidget* eltern = nullptr);
    Symbol symbol() const { return symbol_; }
    void setzeSymbol(Symbol symbol);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Symbol symbol_;
    QColor farbe_;
};

} // namespace kwx
