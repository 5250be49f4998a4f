#pragma once

#include "calc/kennzahlen.h"
#include "results/diagramm_skalen.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// The five chart painters of the result screens and the drawing steps they share. A painter holds only
// its data and paints into the size its view gives it; lists are shared pointers, because whether a
// chart must repaint is decided by the identity of its lists, not by their contents.
namespace kwx {

namespace diagrammfarbe {
inline const QColor umsatz{0x19, 0x7D, 0xD2};
inline const QColor kosten{0xFF, 0xAB, 0x2F};
inline const QColor positiv{0x00, 0xCC, 0xA5};
inline const QColor negativ{0xC6, 0x42, 0x3A};
inline const QColor breakEven{0x00, 0xA8, 0x8A};
inline const QColor hilfslinie{0xD5, 0xE3, 0xEE};
inline const QColor beschriftung{0x5A, 0x6B, 0x78};
inline const QColor flaeche{0xDB, 0xEF, 0xF9};
inline const QColor legendenText{0x17, 0x40, 0x6D};
// Used in this order, repeated after the seventh share.
inline const QColor donut[] = {{0x17, 0x40, 0x6D}, {0x19, 0x7D, 0xD2}, {0x00, 0xAF, 0xF0}, {0x00, 0xCC, 0xA5},
                               {0xFF, 0xAB, 0x2F}, {0x00, 0xA8, 0x8A}, {0x8F, 0xA9, 0xBF}};
} // namespace diagrammfarbe

// Free space above every chart's plot area.
inline constexpr double diagrammObenAbstand = 16;

// y of an amount in a plot area from 16 down to `unten`.
std::function<double(double)> wertZuYFunktion(double unten, double max, double min);

// Grid lines (not at 0) and amount labels at the ticks of `achsenWerte`(min, max); a label that
// would cover one of `freiHalten` (a marker drawn before) is left out.
void zeichneWerteAchse(QPainter& p, QSizeF groesse, const std::function<double(double)>& wertZuY, double min,
                       double max, const std::vector<QRectF>& freiHalten = {});
// Dashed quarter guides, then the solid year separators, from y 16 to height - untenAbstand.
void zeichneHilfslinien(QPainter& p, QSizeF groesse, const std::vector<JahresendMarke>& jahresenden,
                        const std::vector<double>& quartale, double untenAbstand);

struct Zusatzreihe
{
    QColor farbe;
    std::vector<double> werte;
};

struct JahresAchsenMaler
{
    std::shared_ptr<const std::vector<JahresendMarke>> marken;
    std::string dezemberKuerzel;

    void zeichneJahresAchse(QPainter& p, QSizeF groesse) const;
    bool mussNeuZeichnen(const JahresAchsenMaler& vorher) const;
};

struct UmsatzKostenMaler
{
    std::shared_ptr<const BreakEvenDaten> daten;
    std::vector<JahresendMarke> jahresenden;
    std::vector<double> quartale;

    void zeichneUmsatzKosten(QPainter& p, QSizeF groesse) const;
    bool mussNeuZeichnen(const UmsatzKostenMaler& vorher) const;
};

struct JahresBalkenMaler
{
    std::shared_ptr<const std::vector<JahresErgebnis>> jahre;

    void zeichneJahresBalken(QPainter& p, QSizeF groesse) const;
    bool mussNeuZeichnen(const JahresBalkenMaler& vorher) const;
};

struct KostenDonutMaler
{
    std::shared_ptr<const std::vector<double>> betraege;

    void zeichneKostenDonut(QPainter& p, QSizeF groesse) const;
    bool mussNeuZeichnen(const KostenDonutMaler& vorher) const;
};

struct KontostandMaler
{
    std::shared_ptr<const std::vector<double>> salden;
    std::vector<JahresendMarke> jahresenden;
    std::shared_ptr<const std::vector<Zusatzreihe>> zusatzreihen;
    std::vector<double> quartale;

    void zeichneKontostandVerlauf(QPainter& p, QSizeF groesse) const;
    bool mussNeuZeichnen(const KontostandMaler& vorher) const;
};

} // namespace kwx
