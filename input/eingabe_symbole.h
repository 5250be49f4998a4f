#pragma once

#include <QColor>
#include <QWidget>

namespace kwx {

// The glyphs of the input pages' rows and buttons, drawn as vectors like the shell's symbols.
enum class EingabeSymbol {
    plus,
    stift,
    notiz,
    aufklappen,
    zuklappen,
    aufteilen,
    raster,
    weiter,
    plusKreis,
    minusKreis,
    aussen,
    schutz
};

// A fixed-size widget showing one glyph.
class EingabeSymbolAnzeige : public QWidget
{
  public:
    EingabeSymbolAnzeige(EingabeSymbol symbol, const QColor& farbe, int groesse = 22,
                         QWidget* eltern = nullptr);
    void setzeSymbol(EingabeSymbol symbol);
    EingabeSymbol symbol() const { return symbol_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    EingabeSymbol symbol_;
    QColor farbe_;
};

QIcon eingabeSymbolIcon(EingabeSymbol symbol, const QColor& farbe, int groesse = 20);

} // namespace kwx
