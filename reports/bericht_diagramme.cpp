/*
 * Draws the report's charts and the elements around them: titles, axis labels, legend and year
 * row. The drawing functions know only the abstract chart operators and a y axis that points up,
 * while the page elements measure from the top. `diagrammY` is the one mapping from value to
 * height, used for curves, grid and labels alike, so these agree as long as they get the same
 * range, height and lower margin. For the scenarios, the series are collected first, share one
 * range, and are drawn only when the page is painted.
 */
#include "reports/bericht_diagramme.h"

#include "calc/kontostand.h"
#include "calc/szenarien.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "reports/bericht_tabellen.h"
#include "results/diagramm_skalen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kwx {

using namespace pdf;

namespace {

// The chart operators on the report's canvas; the canvas knows one colour, so each operation sets
// the colour of its kind first.
class LeinwandMaler : public DiagrammMaler
{
  public:
    // Keeps a reference only, so the canvas must outlive this object; both users create the two
    // for a single drawing call.
    explicit LeinwandMaler(Leinwand& leinwand) : l_(leinwand) {}
    void bewegeZu(double x, double y) override { l_.bewegeZu(x, y); }
    void linieZu(double x, double y) override { l_.linieZu(x, y); }
    void kurveZu(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        l_.kurveZu(x1, y1, x2, y2, x3, y3);
    }
    void schliesse() override { l_.schliesse(); }
    void strich() override
    {
        l_.farbe(strich_);
        l_.strich();
    }
    void fuelle() override
    {
        l_.farbe(fuellung_);
        l_.fuelle();
    }
    void linienBreite(double breite) override { l_.linienBreite(breite); }
    void strichFarbe(const QColor& farbe) override { strich_ = farbe; }
    void fuellFarbe(const QColor& farbe) override { fuellung_ = farbe; }
    void strichMuster(std::vector<double> muster) override { l_.strichMuster(std::move(muster)); }
    void rundeVerbindungen() override { l_.verbindung(Qt::RoundJoin); }

  private:
    Leinwand& l_;
    QColor strich_ = Qt::black;
    QColor fuellung_ = Qt::black;
};

// Used both to place a label and to size its field when drawing, so the two stay in step.
constexpr double beschriftungsHoehe = 9;

// A chart area that fills the width it is given. The labels can be worked out in the constructor
// because their heights depend only on range and height; their x position follows when drawing,
// once the width is known. They are painted after the chart and therefore lie on top of it.
class Flaeche : public Element
{
  public:
    Flaeche(Wertebereich bereich, DiagrammZeichner zeichner, double hoehe, double unterrand,
            std::vector<QRectF> freiHalten)
        : zeichner_(std::move(zeichner)), hoehe_(hoehe),
          beschriftungen_(achsenBeschriftungen(bereich, hoehe, unterrand)), freiHalten_(std::move(freiHalten))
    {
    }
    double natuerlicheBreite(const Messung&) const override { return 0; }
    double hoehe(const Messung&, double) const override { return hoehe_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const QRectF feld(r.left(), r.top(), r.width(), hoehe_);
        z.maler.save();
        // Intersecting keeps a clip that is already set on the painter in force.
        z.maler.setClipRect(feld, Qt::IntersectClip);
        // The inner save covers the shifted origin and whatever state the drawing leaves behind;
        // the labels below need page coordinates again but still the clip.
        z.maler.save();
        z.maler.translate(feld.topLeft());
        Leinwand leinwand(z.maler, hoehe_);
        LeinwandMaler maler(leinwand);
        zeichner_(maler, feld.width(), hoehe_);
        z.maler.restore();
        for (const AchsenBeschriftung& b : beschriftungen_) {
            const QRectF ort(feld.left() + 1, feld.top() + b.oben, feld.width() - 2, beschriftungsHoehe);
            const double w = z.messung.textBreite(achsenStil(), QString::fromStdString(b.text));
            const QRectF textFeld(b.rechts ? ort.right() - w : ort.left(), ort.top(), w, ort.height());
            // The kept-free rectangles are relative to the top left corner of the area, with y
            // pointing down, and are shifted to the page for the test. A label that touches one is
            // dropped, not moved.
            if (std::any_of(freiHalten_.begin(), freiHalten_.end(), [&](const QRectF& r) {
                    return r.translated(feld.topLeft()).intersects(textFeld);
                }))
                continue;    // the label yields to a marker drawn there
            // Bars reach the edges where the labels sit and lines cross them; a light ground keeps
            // them readable.
            z.maler.fillRect(textFeld.adjusted(-1, 0, 1, 0), QColor(255, 255, 255, 220));
            text(b.text, achsenStil(), b.rechts ? HAusrichtung::rechts : HAusrichtung::links)
                ->zeichne(z, ort);
        }
        z.maler.restore();
    }

  private:
    DiagrammZeichner zeichner_;
    double hoehe_;
    std::vector<AchsenBeschriftung> beschriftungen_;
    std::vector<QRectF> freiHalten_;
};

// Entries left to right, wrapping: 12 between entries, 2 between lines.
class Legende : public Element
{
  public:
    explicit Legende(std::vector<DiagrammLegendenEintrag> eintraege) : eintraege_(std::move(eintraege)) {}
    double natuerlicheBreite(const Messung& m) const override
    {
        double b = 0;
        // The width of all entries on one line, with the same gap of 12 that `ordne` uses; at this
        // width nothing wraps.
        for (std::size_t i = 0; i < eintraege_.size(); ++i)
            b += (i ? 12 : 0) + eintragBreite(m, eintraege_[i]);
        return b;
    }
    double hoehe(const Messung& m, double breite) const override
    {
        // The last entry stands on the last line. `ordne` returns at least one position, so
        // `back()` is valid even for an empty legend, whose height is then set to 0. Two lines of
        // height 10 need 2 * 10 + 2 = 22.
        const int zeilen = std::max(1, static_cast<int>(ordne(m, breite).back().second) + 1);
        return eintraege_.empty() ? 0 : zeilen * zeilenHoehe(m) + (zeilen - 1) * 2;
    }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const auto orte = ordne(z.messung, r.width());
        const double zh = zeilenHoehe(z.messung);
        for (std::size_t i = 0; i < eintraege_.size(); ++i) {
            const double x = r.left() + orte[i].first;
            const double y = r.top() + orte[i].second * (zh + 2);
            // An entry without a colour gets no square, but its text keeps the same indent.
            if (eintraege_[i].farbe)
                z.maler.fillRect(QRectF(x, y + (zh - 8) / 2, 8, 8), *eintraege_[i].farbe);
            const QString t = QString::fromStdString(eintraege_[i].text);
            text(eintraege_[i].text, legendenStil())
                ->zeichne(z, QRectF(x + 12, y + (zh - z.messung.zeilenHoehe(legendenStil())) / 2,
                                    z.messung.textBreite(legendenStil(), t) + 1, zh));
        }
    }

  private:
    double zeilenHoehe(const Messung& m) const { return std::max(8.0, m.zeilenHoehe(legendenStil())); }
    static double eintragBreite(const Messung& m, const DiagrammLegendenEintrag& e)
    {
        return 8 + 4 + m.textBreite(legendenStil(), QString::fromStdString(e.text));
    }
    // x and line of every entry (a single {0, 0} when there are none).
    std::vector<std::pair<double, double>> ordne(const Messung& m, double breite) const
    {
        std::vector<std::pair<double, double>> orte;
        double x = 0;
        int zeile = 0;
        for (const DiagrammLegendenEintrag& e : eintraege_) {
            const double b = eintragBreite(m, e);
            if (x > 0 && x + b > breite + 0.01) {
                x = 0;
                ++zeile;
            }
            orte.emplace_back(x, zeile);
            x += b + 12;
        }
        if (orte.empty()) orte.emplace_back(0, 0);
        return orte;
    }

    std::vector<DiagrammLegendenEintrag> eintraege_;
};

} // namespace

TextStil diagrammTitelStil()
{
    return berichtStil(10.5, true, diagrammFarbe::dunkelblau);
}
TextStil diagrammHinweisStil()
{
    return berichtStil(8.5, false, diagrammFarbe::grau);
}
TextStil achsenStil()
{
    return berichtStil(7.5, false, diagrammFarbe::grau);
}
TextStil legendenStil()
{
    return berichtStil(8, false, diagrammFarbe::dunkelblau);
}

// Four curves run from the rightmost point once around the centre; the fill uses the colour last
// set with `fuellFarbe`.
void fuelleKreis(DiagrammMaler& m, double cx, double cy, double r)
{
    // Control points of a quarter circle.
    const double k = 0.5522847498 * r;
    m.bewegeZu(cx + r, cy);
    m.kurveZu(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    m.kurveZu(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    m.kurveZu(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    m.kurveZu(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    m.schliesse();
    m.fuelle();
}

Wertebereich bereichUeber(const std::vector<double>& werte)
{
    const auto [max, min] = wertebereichMitNull(werte);
    return {max, min};
}

double diagrammY(const Wertebereich& b, double hoehe, double unterrand, double wert)
{
    // Leaves 12 free at the top and `unterrand` at the bottom. For a range of -100 to 300, height
    // 150 and margin 2, the value 0 lies at 2 + 100 / 400 * 136 = 36 and 300 at 138. The range
    // must not be empty, since its span is the divisor.
    return unterrand + (wert - b.min) / (b.max - b.min) * (hoehe - 12 - unterrand);
}

std::vector<AchsenBeschriftung> achsenBeschriftungen(const Wertebereich& b, double h, double unterrand)
{
    std::vector<AchsenBeschriftung> ergebnis;
    const double null = diagrammY(b, h, unterrand, 0);
    for (double t : achsenWerte(b.min, b.max)) {
        const double y = diagrammY(b, h, unterrand, t);
        // The label stands on its grid line: with height 150 and y = 36 its top is at 150 - 36 - 9
        // = 105, so it ends at 114, where the line runs. The clamp keeps labels at the edges
        // inside the area and needs a height of at least 9. A negative value less than 10 below
        // the zero line moves to the right edge, because its label would otherwise run into that
        // of zero.
        ergebnis.push_back({formatiereBetrag(t),
                            std::clamp(h - y - beschriftungsHoehe, 0.0, h - beschriftungsHoehe),
                            t < 0 && null - y < 10});
    }
    return ergebnis;
}

ElementPtr diagrammTitel(const std::string& inhalt)
{
    return spalte({text(inhalt, diagrammTitelStil()), abstand(4)});
}

ElementPtr diagrammLeinwand(double breite, double hoehe, DiagrammZeichner zeichner)
{
    // The size and the drawing function are captured by value, because the canvas calls this only
    // when the page is painted.
    return leinwand(breite, hoehe, [breite, hoehe, zeichner = std::move(zeichner)](Leinwand& l) {
        LeinwandMaler maler(l);
        zeichner(maler, breite, hoehe);
    });
}

ElementPtr diagrammFlaeche(const Wertebereich& bereich, DiagrammZeichner zeichner, double hoehe,
                           double unterrand, std::vector<QRectF> freiHalten)
{
    return std::make_shared<Flaeche>(bereich, std::move(zeichner), hoehe, unterrand, std::move(freiHalten));
}

void zeichneDiagrammRaster(DiagrammMaler& m, double breite, const Wertebereich& b,
                           const std::function<double(double)>& y)
{
    m.strichFarbe(diagrammFarbe::raster);
    m.linienBreite(0.4);
    for (double t : achsenWerte(b.min, b.max)) {
        // Zero has its own line from `zeichneNullLinie`, which the caller draws.
        if (t == 0) continue;
        m.bewegeZu(0, y(t));
        m.linieZu(breite, y(t));
        m.strich();
    }
}

void zeichneMonatsMarken(DiagrammMaler& m, double breite, double hoehe, const std::vector<int>& jahresMarken,
                         const std::vector<int>& quartalsMarken, const std::function<double(int)>& x)
{
    m.strichFarbe(diagrammFarbe::raster);
    m.linienBreite(0.5);
    m.strichMuster({1.5, 4});
    for (int monat : quartalsMarken) {
        // Keeps the full stroke inside the area for a month at the very edge. The inner maximum
        // stops the upper bound from falling below the lower one in a very narrow area, which
        // `std::clamp` does not allow.
        const double px = std::clamp(x(monat), 0.3, std::max(0.3, breite - 0.3));
        m.bewegeZu(px, 2);
        m.linieZu(px, hoehe - 12);
        m.strich();
    }
    // The pattern stays set until it is replaced; without this reset the year marks and the curves
    // after them would be dashed too. The year marks come second, so they cover a quarter mark in
    // the same month.
    m.strichMuster({});
    m.strichFarbe(diagrammFarbe::jahr);
    m.linienBreite(0.9);
    for (int monat : jahresMarken) {
        const double px = std::clamp(x(monat), 0.5, std::max(0.5, breite - 0.5));
        m.bewegeZu(px, 2);
        m.linieZu(px, hoehe - 12);
        m.strich();
    }
}

void zeichneNullLinie(DiagrammMaler& m, double breite, double y0, const QColor& farbe)
{
    m.strichFarbe(farbe);
    m.linienBreite(0.6);
    m.bewegeZu(0, y0);
    m.linieZu(breite, y0);
    m.strich();
}

ElementPtr diagrammLegende(std::vector<DiagrammLegendenEintrag> eintraege)
{
    return std::make_shared<Legende>(std::move(eintraege));
}

ElementPtr jahresZeile(const std::vector<int>& jahre)
{
    std::vector<Kind> zellen;
    // Equal shares of the width put each label in the middle of its twelve months, provided the
    // row is as wide as the chart above it.
    for (int jahr : jahre)
        zellen.push_back({text(jahresKurzLabel(jahr, static_cast<int>(jahre.size()), "'"), achsenStil(),
                               HAusrichtung::mitte),
                          1});
    return zeile(std::move(zellen));
}

void zeichneLiniendiagramm(DiagrammMaler& m, double breite, double hoehe,
                           const std::vector<DiagrammReihe>& reihen, int planJahre, const Wertebereich& b)
{
    const int n = planJahre * 12;
    // Without plan years the month positions below would divide by zero.
    if (n <= 0) return;
    auto y = [&](double v) { return diagrammY(b, hoehe, 2, v); };
    // Values belong to the end of a month: for two years on a width of 480, month 0 lies at 20,
    // month 11 at 240 and month 23 on the right edge at 480.
    auto x = [&](int monat) { return (monat + 1.0) / n * breite; };
    zeichneDiagrammRaster(m, breite, b, y);
    zeichneNullLinie(m, breite, y(0));
    std::vector<int> jahresMarken;
    // Marks the end of every year but the last, which coincides with the right edge: three years
    // give months 11 and 23.
    for (int j = 1; j < planJahre; ++j)
        jahresMarken.push_back(12 * j - 1);
    zeichneMonatsMarken(m, breite, hoehe, jahresMarken, quartalsMarken(0, n - 1), x);
    for (const DiagrammReihe& r : reihen) {
        m.strichFarbe(r.farbe);
        m.linienBreite(1.4);
        m.rundeVerbindungen();
        // Every curve begins at zero on the left edge, one step before the end of the first month.
        // A series shorter than the plan simply ends early, and surplus values are not drawn.
        m.bewegeZu(0, y(0));
        for (int k = 0; k < n && k < static_cast<int>(r.werte.size()); ++k)
            m.linieZu(x(k), y(r.werte[static_cast<std::size_t>(k)]));
        m.strich();
    }
}

ElementPtr liniendiagramm(const Plan& plan, std::vector<DiagrammReihe> reihen, LinienOptionen o)
{
    std::vector<double> alle;
    for (const DiagrammReihe& r : reihen)
        alle.insert(alle.end(), r.werte.begin(), r.werte.end());
    // One range over all series puts the curves on a common scale.
    const Wertebereich bereich = bereichUeber(alle);
    const int planJahre = plan.modell().years;
    std::vector<ElementPtr> teile{diagrammTitel(uebersetze("Kontostand am Monatsende"))};
    if (o.hinweis) {
        teile.push_back(text(*o.hinweis, diagrammHinweisStil()));
        teile.push_back(abstand(6));
    }
    // Filled before the series are moved into the drawing function below; afterwards `reihen` no
    // longer holds them.
    std::vector<DiagrammLegendenEintrag> legende;
    for (const DiagrammReihe& r : reihen)
        legende.push_back({r.farbe, r.bezeichnung});
    // The labels are placed from this range and the lower margin of 2, the curves from the
    // captured copy and the 2 inside `zeichneLiniendiagramm`. Both pairs must stay equal, or the
    // labels no longer match the lines.
    teile.push_back(diagrammFlaeche(
        bereich,
        [reihen = std::move(reihen), planJahre, bereich](DiagrammMaler& m, double b, double h) {
            zeichneLiniendiagramm(m, b, h, reihen, planJahre, bereich);
        },
        o.hoehe, 2));
    teile.push_back(abstand(3));
    std::vector<int> jahre;
    for (int k = 0; k < planJahre; ++k)
        jahre.push_back(plan.planStartJahr() + k);
    teile.push_back(jahresZeile(jahre));
    if (o.mitLegende) {
        teile.push_back(abstand(4));
        teile.push_back(diagrammLegende(std::move(legende)));
    }
    return spalte(std::move(teile));
}

std::vector<DiagrammReihe> szenarioKontostandReihen(const Plan& plan)
{
    // Colours go by the position of the variant; from the fourth on, all share the last one.
    static const QColor farben[] = {diagrammFarbe::rot, diagrammFarbe::blau, diagrammFarbe::tuerkis,
                                    diagrammFarbe::orange};
    std::vector<DiagrammReihe> reihen;
    std::size_t i = 0;
    for (const SzenarioVariante& v : szenarioVarianten(plan))
        reihen.push_back(
            {kontostaendeMonatsende(*v.plan), farben[std::min<std::size_t>(i++, 3)], v.bezeichnung});
    return reihen;
}

ElementPtr szenarioKontostandDiagramm(const Plan& plan)
{
    return liniendiagramm(plan, szenarioKontostandReihen(plan));
}

} // namespace kwx
