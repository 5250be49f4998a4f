#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace kwx {

// The few icons of the shell, drawn as vectors so they look the same on every machine and scale.
enum class Symbol { info, mehr, warnung, haken, buch, schule, zurueck, speichern, tabelle };

// Draws the symbol into the square `feld`.
void maleSymbol(QPainter& maler, Symbol symbol, const QRectF& feld, const QColor& farbe);

// The symbol as an image of `groesse` device-independent pixels at the given pixel ratio.
QPixmap symbolBild(Symbol symbol, const QColor& farbe, int groesse, qreal pixelVerhaeltnis = 1.0);
QIcon symbolIcon(Symbol symbol, const QColor& farbe, int groesse = 24);

// A fixed-size widget showing one symbol.
class SymbolAnzeige : public QWidget
{
  public:
    SymbolAnzeige(Symbol symbol, const QColor& farbe, int groesse, QWidget* eltern = nullptr);
    Symbol symbol() const { return symbol_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Symbol symbol_;
    QColor farbe_;
};

} // namespace kwx
