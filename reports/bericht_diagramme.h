#pragma once

#include "core/plan.h"
#include "reports/pdf_elemente.h"

#include <QColor>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kwx {

// The report charts: the parts all of them share (title, plot area with value labels, grid, month
// marks, legend) and the monthly balance chart.

namespace diagrammFarbe {
inline const QColor blau{0x19, 0x7D, 0xD2};
inline const QColor orange{0xFF, 0xAB, 0x2F};
inline const QColor rot{0xC6, 0x42, 0x3A};
inline const QColor tuerkis{0x00, 0xCC, 0xA5};
inline const QColor gruen{0x00, 0xA8, 0x8A};
inline const QColor cyan{0x00, 0xAF, 0xF0};
inline const QColor graublau{0x8F, 0xA9, 0xBF};
inline const QColor dunkelblau{0x17, 0x40, 0x6D};
inline const QColor grau{0x5A, 0x6B, 0x78};
inline const QColor raster{0xD5, 0xE3, 0xEE};
inline const QColor jahr{0xA9, 0xB6, 0xC1};
inline const QColor umsatzVorn{0xD6, 0xF7, 0xF0};
inline const QColor kostenVorn{0xFF, 0xF0, 0xD9};
} // namespace diagrammFarbe

pdf::TextStil diagrammTitelStil();
pdf::TextStil diagrammHinweisStil();
pdf::TextStil achsenStil();
pdf::TextStil legendenStil();

// The path operators the chart painters use; y upward from the bottom of the plot area, in pt.
// The report paints on its PDF canvas, tests record the calls.
class DiagrammMaler
{
  public:
    virtual ~DiagrammMaler() = default;
    virtual void bewegeZu(double x, double y) = 0;
    virtual void linieZu(double x, double y) = 0;
    virtual void kurveZu(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void schliesse() = 0;
    virtual void strich() = 0;
    virtual void fuelle() = 0;
    virtual void linienBreite(double breite) = 0;
    virtual void strichFarbe(const QColor& farbe) = 0;
    virtual void fuellFarbe(const QColor& farbe) = 0;
    virtual void strichMuster(std::vector<double> muster) = 0; // empty = solid
    virtual void rundeVerbindungen() = 0;
};
// A filled circle as four cubic curves.
void fuelleKreis(DiagrammMaler& maler, double cx, double cy, double radius);

// (max, min) of a chart, as `wertebereichMitNull` gives it.
struct Wertebereich
{
    double max = 1;
    double min = 0;
};
Wertebereich bereichUeber(const std::vector<double>& werte);

// Height of a value above the bottom of a plot area of height h: b at min, 12 below the top at max.
double diagrammY(const Wertebereich& bereich, double hoehe, double unterrand, double wert);

using DiagrammZeichner = std::function<void(DiagrammMaler& maler, double breite, double hoehe)>;

// A value-axis label: the amount text, its top edge below the top of the plot area, at the right
// edge instead of the left one.
struct AchsenBeschriftung
{
    std::string text;
    double oben = 0;
    bool rechts = false;
};
std::vector<AchsenBeschriftung> achsenBeschriftungen(const Wertebereich& bereich, double hoehe,
                                                     double unterrand);

pdf::ElementPtr diagrammTitel(const std::string& text);
// A canvas of fixed size for a chart painter, without value labels.
pdf::ElementPtr diagrammLeinwand(double breite, double hoehe, DiagrammZeichner zeichner);
// The plot area: full width, `hoehe` high, the painter below the value labels, clipped. Each label
// lies on a light ground over what the painter drew; a label that would cover one of `freiHalten` (a
// marker, top-down in the plot area) is left out.
pdf::ElementPtr diagrammFlaeche(const Wertebereich& bereich, DiagrammZeichner zeichner, double hoehe,
                                double unterrand, std::vector<QRectF> freiHalten = {});
void zeichneDiagrammRaster(DiagrammMaler& maler, double breite, const Wertebereich& bereich,
                           const std::function<double(double)>& y);
void zeichneMonatsMarken(DiagrammMaler& maler, double breite, double hoehe,
                         const std::vector<int>& jahresMarken, const std::vector<int>& quartalsMarken,
                         const std::function<double(int)>& x);
// The zero line of the line charts.
void zeichneNullLinie(DiagrammMaler& maler, double breite, double y0,
                      const QColor& farbe = diagrammFarbe::raster);

struct DiagrammLegendenEintrag
{
    std::optional<QColor> farbe;
    std::string text;
};
pdf::ElementPtr diagrammLegende(std::vector<DiagrammLegendenEintrag> eintraege);
// One cell of equal width per year, centred: the calendar year, or '26 from 8 years on.
pdf::ElementPtr jahresZeile(const std::vector<int>& jahre);

struct DiagrammReihe
{
    std::vector<double> werte; // one amount per month from January of the first plan year
    QColor farbe;
    std::string bezeichnung;
};

struct LinienOptionen
{
    double hoehe = 120;
    bool mitLegende = true;
    std::optional<std::string> hinweis;
};
// "Kontostand am Monatsende": one line per series over all plan months.
pdf::ElementPtr liniendiagramm(const Plan& plan, std::vector<DiagrammReihe> reihen,
                               LinienOptionen optionen = {});
void zeichneLiniendiagramm(DiagrammMaler& maler, double breite, double hoehe,
                           const std::vector<DiagrammReihe>& reihen, int planJahre,
                           const Wertebereich& bereich);

// The balance lines of the scenario variants (red, blue, teal, orange for what-if).
std::vector<DiagrammReihe> szenarioKontostandReihen(const Plan& plan);
pdf::ElementPtr szenarioKontostandDiagramm(const Plan& plan);

} // namespace kwx
