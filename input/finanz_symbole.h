#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace kwx {

// The few glyphs only the financing page needs, drawn as vectors like the other symbols.
enum class FinanzSymbol { rechner, pfeilRechts, loeschen };

class FinanzSymbolAnzeige : public QWidget
{
  public:
    FinanzSymbolAnzeige(FinanzSymbol symbol, const QColor& farbe, int groesse = 22,
                        QWidget* eltern = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    FinanzSymbol symbol_;
    QColor farbe_;
};

QIcon finanzSymbolIcon(FinanzSymbol symbol, const QColor& farbe, int groesse = 20);

} // namespace kwx
