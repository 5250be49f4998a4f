/*
 * Builds the charts page of the report: break-even, balance, yearly comparison and cost structure.
 * seiteGrafiken derives the figures from the plan and sets the four charts in two rows.
 * Break-even, yearly comparison and cost structure each pair a builder, which arranges title, plot
 * area and legend, with a painter that draws through DiagrammMaler; the balance chart hands its
 * series to liniendiagramm. Builders give their painters a copy of the data, because painting
 * happens after the builder has returned. In the first two pairs both sides work out the value
 * range separately and must agree on it and on the bottom margin, or value labels and drawing
 * drift apart.
 */
#include "reports/diagramm_seite.h"

#include "calc/kontostand.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "reports/bericht_tabellen.h"
#include "results/diagramm_maler.h"
#include "results/diagramm_skalen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace kwx {

using namespace pdf;

namespace {

// Centres its child vertically and horizontally in a fixed box.
class Mittig : public Element
{
  public:
    Mittig(ElementPtr kind, double breite, double hoehe) : kind_(std::move(kind)), b_(breite), h_(hoehe) {}
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung&, double) const override { return h_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        // The child's height is measured at the full width and the rest is split above and below:
        // 20 high in a box of 120 starts at 50. Horizontally the child gets the whole width, so
        // centring there relies on its texts being centred themselves.
        const double hk = kind_->hoehe(z.messung, b_);
        kind_->zeichne(z, QRectF(r.left(), r.top() + (h_ - hk) / 2, b_, hk));
    }

  private:
    ElementPtr kind_;
    double b_, h_;
};

// The month labels under the break-even chart, measured when painted.
class MonatsBand : public Element
{
  public:
    // Keeps its own copy of the data, since which labels fit is decided when the text widths can
    // be measured, at painting time.
    MonatsBand(BreakEvenDaten daten, int startJahr, double breite)
        : d_(std::move(daten)), startJahr_(startJahr), b_(breite)
    {
    }
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung&, double) const override { return 10; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const auto breite = [&](const std::string& t) {
            return z.messung.textBreite(achsenStil(), QString::fromStdString(t));
        };
        z.maler.save();
        // Cuts off what would stick out of the band; save and restore keep this clip from
        // affecting what is painted afterwards.
        z.maler.setClipRect(QRectF(r.left(), r.top(), b_, 10), Qt::IntersectClip);
        // The 50 wide box has to match the one breakEvenBeschriftungen places, which computes left
        // edges and text spans for exactly that width.
        for (const MonatsBeschriftung& b : breakEvenBeschriftungen(d_, startJahr_, b_, breite))
            text(b.text, achsenStil(), b.rechts ? HAusrichtung::rechts : HAusrichtung::mitte)
                ->zeichne(z, QRectF(r.left() + b.links, r.top(), 50, 10));
        z.maler.restore();
    }

  private:
    BreakEvenDaten d_;
    int startJahr_;
    double b_;
};

// A filled square of a colour.
ElementPtr quadrat(const QColor& farbe)
{
    // The box has no content of its own, so the fixed 8 by 8 size and the ground colour make the
    // square.
    BoxOptionen o;
    o.breite = 8;
    o.hoehe = 8;
    o.hintergrund = farbe;
    return box(abstand(0), o);
}

// Joins revenue and costs so that one value range covers both lines.
std::vector<double> verbunden(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> alle = a;
    alle.insert(alle.end(), b.begin(), b.end());
    return alle;
}

// A break-even in the start month itself gets no marker: with startIndex 3, month 3 gives false
// and month 4 true. Legend, painter and the space kept free of value labels share this test.
bool mitMarkierung(const BreakEvenDaten& d)
{
    return d.breakEvenMonat && *d.breakEvenMonat > d.startIndex;
}

} // namespace

// Months count from January of the first plan year, so Decembers are 11, 23, 35 and so on. With
// startIndex 3 and 24 months the last month is 26 and the year marks are 11 and 23. Without data
// both lists stay empty.
BreakEvenMarken breakEvenMarken(const BreakEvenDaten& d)
{
    BreakEvenMarken marken;
    const int n = static_cast<int>(d.umsaetze.size());
    if (n == 0) return marken;
    const int letzter = d.startIndex + n - 1;
    for (int m = 11; m <= letzter; m += 12)
        if (m >= d.startIndex) marken.jahre.push_back(m);
    marken.quartale = quartalsMarken(d.startIndex, letzter);
    return marken;
}

// Works in two passes: first it places a label for each December and records the span of its text,
// then it keeps the labels that freieBeschriftungen leaves free of overlap. The text width comes
// in as a function, so the placing does not depend on a painter.
std::vector<MonatsBeschriftung>
breakEvenBeschriftungen(const BreakEvenDaten& d, int startJahr, double breite,
                        const std::function<double(const std::string&)>& textBreite)
{
    std::vector<MonatsBeschriftung> alle;
    const int n = static_cast<int>(d.umsaetze.size());
    const std::vector<int> jahre = breakEvenMarken(d).jahre;
    // Below 60 pt per year the month name is dropped: five Decembers on 240 pt show bare years,
    // four still show month and year.
    const bool nurJahre = breite < static_cast<double>(jahre.size()) * 60;
    const int letzter = d.startIndex + n - 1;
    std::vector<std::pair<double, double>> spannen;
    for (int m : jahre) {
        // A single month sits in the middle, which also avoids dividing by zero.
        const double f = n > 1 ? static_cast<double>(m - d.startIndex) / (n - 1) : 0.5;
        // The box is centred on its month and then held inside the band. On 240 pt with 36 months
        // from January, month 11 starts at about 50.4, and month 35 would start at 215 but is
        // moved to 190 and set right-aligned. The inner max keeps the clamp bounds in order when
        // the band is narrower than 50.
        MonatsBeschriftung b{std::clamp(f * breite - 25, 0.0, std::max(0.0, breite - 50)),
                             nurJahre ? std::to_string(startJahr + m / 12) : monatKurzMitJahr(startJahr, m),
                             m == letzter};
        const double w = std::min(50.0, textBreite(b.text));
        // Overlap is judged by the text, not by its box: a 20 wide text in the box at 190 spans
        // 220 to 240 when right-aligned, or 205 to 225 when centred.
        b.textLinks = b.rechts ? b.links + 50 - w : b.links + (50 - w) / 2;
        b.textRechts = b.textLinks + w;
        spannen.emplace_back(b.textLinks, b.textRechts);
        alle.push_back(std::move(b));
    }
    // A plan starting late in its first year puts its first December next to the left edge, where
    // the clamped box meets the next one.
    const std::vector<bool> frei = freieBeschriftungen(spannen, 6);
    // The answers in frei follow the order of alle, so the index links the two lists.
    std::vector<MonatsBeschriftung> ergebnis;
    for (std::size_t i = 0; i < alle.size(); ++i)
        if (frei[i]) ergebnis.push_back(std::move(alle[i]));
    return ergebnis;
}

std::vector<DiagrammLegendenEintrag> breakEvenLegende(const BreakEvenDaten& d)
{
    std::vector<DiagrammLegendenEintrag> legende{{diagrammFarbe::blau, uebersetze("Umsatz")},
                                                 {diagrammFarbe::orange, uebersetze("Kosten")}};
    if (mitMarkierung(d)) legende.push_back({diagrammFarbe::gruen, uebersetze("Break-even")});
    return legende;
}

// Paints from back to front: fills, grid, lines, marker. A different order would let the fills
// cover the grid or the lines.
void zeichneBreakEven(DiagrammMaler& m, double breite, double hoehe, const BreakEvenDaten& d)
{
    // The shorter series sets the number of months, so both can be read at each index below n.
    const int n = static_cast<int>(std::min(d.umsaetze.size(), d.kosten.size()));
    if (n == 0) return;
    const Wertebereich b = bereichUeber(verbunden(d.umsaetze, d.kosten));
    // The bottom margin of 2 must equal the one diagrammBreakEven passes to diagrammFlaeche,
    // otherwise the value labels no longer fit the lines.
    auto y = [&](double v) { return diagrammY(b, hoehe, 2, v); };
    // The first month lies on the left edge and the last on the right; a lone month is centred.
    auto X = [&](int j) { return n > 1 ? static_cast<double>(j) / (n - 1) * breite : breite / 2; };
    auto u = [&](int j) { return d.umsaetze[static_cast<std::size_t>(j)]; };
    auto k = [&](int j) { return d.kosten[static_cast<std::size_t>(j)]; };

    // 1. the fills between the lines, one per run of segments with the same leader
    auto umsatzVorn = [&](int i) { return u(i) + u(i + 1) >= k(i) + k(i + 1); };
    // A segment belongs to the series with the larger sum at its two ends, a tie going to revenue:
    // revenue 10 and 30 against costs 20 and 15 is 40 to 35, so revenue leads. Runs share their
    // border month: with five months and leaders cost, cost, revenue, revenue the runs are 0 to 2
    // and 2 to 4, leaving no gap. A single month has no segment and no fill.
    for (int s = 0; s < n - 1;) {
        int e = s + 1;
        // The bound comes first because umsatzVorn(e) also reads month e + 1.
        while (e < n - 1 && umsatzVorn(e) == umsatzVorn(s))
            ++e;
        m.fuellFarbe(umsatzVorn(s) ? diagrammFarbe::umsatzVorn : diagrammFarbe::kostenVorn);
        m.bewegeZu(X(s), y(u(s)));
        for (int j = s + 1; j <= e; ++j)
            m.linieZu(X(j), y(u(j)));
        // Returns along the cost line from right to left, so the path encloses the area between
        // both lines.
        for (int j = e; j >= s; --j)
            m.linieZu(X(j), y(k(j)));
        m.schliesse();
        m.fuelle();
        s = e;
    }

    // 2. grid, zero line, month marks
    zeichneDiagrammRaster(m, breite, b, y);
    zeichneNullLinie(m, breite, y(0));
    const BreakEvenMarken marken = breakEvenMarken(d);
    // Marks are plan months, while X expects a position in the series, hence the subtraction of
    // startIndex.
    zeichneMonatsMarken(m, breite, hoehe, marken.jahre, marken.quartale,
                        [&](int monat) { return X(monat - d.startIndex); });

    // 3. the lines, revenue on top
    auto linie = [&](const std::vector<double>& werte, const QColor& farbe) {
        m.strichFarbe(farbe);
        m.linienBreite(1.4);
        m.rundeVerbindungen();
        m.bewegeZu(X(0), y(werte[0]));
        for (int j = 1; j < n; ++j)
            m.linieZu(X(j), y(werte[static_cast<std::size_t>(j)]));
        m.strich();
    };
    linie(d.kosten, diagrammFarbe::orange);
    linie(d.umsaetze, diagrammFarbe::blau);

    // 4. the break-even marker
    if (mitMarkierung(d) && *d.breakEvenMonat - d.startIndex < n) {
        // Turns the plan month into a position in the series, which the condition above has shown
        // to lie between 1 and n - 1.
        const int j = *d.breakEvenMonat - d.startIndex;
        const double xb = X(j);
        m.strichFarbe(diagrammFarbe::gruen);
        m.linienBreite(0.9);
        m.strichMuster({3, 2});
        // Runs from 2 to 12 below the top, the heights diagrammY gives the lowest and the highest
        // value.
        m.bewegeZu(xb, 2);
        m.linieZu(xb, hoehe - 12);
        m.strich();
        // The dash pattern stays set on the painter, so it is put back to solid for later strokes.
        m.strichMuster({});
        m.fuellFarbe(diagrammFarbe::gruen);
        fuelleKreis(m, xb, y(u(j)), 2.6);
    }
}

ElementPtr diagrammBreakEven(const BreakEvenDaten& d, int startJahr, double breite)
{
    // Takes in the same values as zeichneBreakEven, so the labels made from this range match the
    // painted lines.
    const Wertebereich bereich = bereichUeber(verbunden(d.umsaetze, d.kosten));
    // The marker's dot, where the painter puts it: no value label on top of it.
    std::vector<QRectF> punkt;
    const int n = static_cast<int>(std::min(d.umsaetze.size(), d.kosten.size()));
    if (mitMarkierung(d) && *d.breakEvenMonat - d.startIndex < n) {
        const int j = *d.breakEvenMonat - d.startIndex;
        const double x = n > 1 ? static_cast<double>(j) / (n - 1) * breite : breite / 2;
        // diagrammY measures upward from the bottom, while the areas to keep free count from the
        // top, so the height is subtracted from 130. The 130 and the 2 must stay equal to the
        // values given to diagrammFlaeche below.
        const double y = 130 - diagrammY(bereich, 130, 2, d.umsaetze[static_cast<std::size_t>(j)]);
        // An 8 by 8 square around the centre leaves some air around the dot of radius 2.6.
        punkt.push_back(QRectF(x - 4, y - 4, 8, 8));
    }
    return spalte({diagrammTitel(uebersetze("Break-even: Umsatz und Kosten je Monat")),
                   text(breakEvenText(d, startJahr), diagrammHinweisStil()), abstand(6),
                   diagrammFlaeche(
                       bereich, [d](DiagrammMaler& m, double b, double h) { zeichneBreakEven(m, b, h, d); },
                       130, 2, std::move(punkt)),
                   abstand(3), std::make_shared<MonatsBand>(d, startJahr, breite), abstand(4),
                   diagrammLegende(breakEvenLegende(d))});
}

// Draws one series and therefore drops the legend; the lowest balance and its month go into the
// hint instead.
ElementPtr diagrammKontostand(const Plan& plan)
{
    const auto [monat, stand] = tiefsterKontostand(plan);
    LinienOptionen o;
    o.hoehe = 130;
    o.mitLegende = false;
    o.hinweis = uebersetze("Tiefster Kontostand: {0} ({1})",
                           {formatiereBetrag(stand), monatKurzMitJahr(plan.planStartJahr(), monat)});
    return liniendiagramm(
        plan, {{kontostaendeMonatsende(plan), diagrammFarbe::blau, uebersetze("Kontostand am Monatsende")}},
        o);
}

void zeichneJahresvergleich(DiagrammMaler& m, double breite, double hoehe,
                            const std::vector<JahresErgebnis>& jahre)
{
    // Leaves before the width is divided by the number of years.
    if (jahre.empty()) return;
    std::vector<double> alle;
    for (const JahresErgebnis& j : jahre)
        alle.insert(alle.end(), {j.umsatz, j.kosten, j.ergebnisVorSteuern});
    const Wertebereich b = bereichUeber(alle);
    auto y = [&](double v) { return diagrammY(b, hoehe, 0, v); };
    zeichneDiagrammRaster(m, breite, b, y);
    // Each year gets an equal slot, with three bars on at most 80 % of it and no bar step above
    // 12. On 240 pt three years give slots of 80, steps of 12 and a group starting 22 into the
    // slot; ten years give slots of 24 and steps of 6.4.
    const double d = breite / static_cast<double>(jahre.size());
    const double e = std::min(0.8 * d / 3, 12.0);
    for (std::size_t j = 0; j < jahre.size(); ++j) {
        const double u = static_cast<double>(j) * d + (d - 3 * e) / 2;
        const JahresErgebnis& r = jahre[j];
        // The result bar changes colour with its sign; a result of exactly 0 counts as positive.
        const std::pair<double, QColor> balken[] = {
            {r.umsatz, diagrammFarbe::blau},
            {r.kosten, diagrammFarbe::orange},
            {r.ergebnisVorSteuern, r.ergebnisVorSteuern >= 0 ? diagrammFarbe::tuerkis : diagrammFarbe::rot}};
        for (int k = 0; k < 3; ++k) {
            // Half a point is taken off both sides of a bar, so neighbours stand 1 pt apart.
            const double links = u + k * e + 0.5;
            // Bars grow from the zero line, so a negative value reaches below it; min and max keep
            // the lower edge below the upper one in both cases.
            const double unten = std::min(y(balken[k].first), y(0));
            const double oben = std::max(y(balken[k].first), y(0));
            m.fuellFarbe(balken[k].second);
            m.bewegeZu(links, unten);
            m.linieZu(links + e - 1, unten);
            m.linieZu(links + e - 1, oben);
            m.linieZu(links, oben);
            m.schliesse();
            m.fuelle();
        }
    }
    // Drawn last so that the bars, which begin on this line, do not cover it.
    zeichneNullLinie(m, breite, y(0), diagrammFarbe::grau);
}

ElementPtr diagrammJahresvergleich(const std::vector<JahresErgebnis>& jahre)
{
    // Collects the same three values per year as the painter does, which keeps the value labels in
    // line with the bars. The year row below has one equal cell per year, like the painter's
    // slots, so kalender must keep the order of jahre.
    std::vector<double> alle;
    std::vector<int> kalender;
    for (const JahresErgebnis& j : jahre) {
        alle.insert(alle.end(), {j.umsatz, j.kosten, j.ergebnisVorSteuern});
        kalender.push_back(j.jahr);
    }
    return spalte(
        {diagrammTitel(uebersetze("Jahresvergleich")),
         diagrammFlaeche(
             bereichUeber(alle),
             [jahre](DiagrammMaler& m, double b, double h) { zeichneJahresvergleich(m, b, h, jahre); }, 130,
             0),
         abstand(3), jahresZeile(kalender), abstand(4),
         diagrammLegende({{diagrammFarbe::blau, uebersetze("Umsatz")},
                          {diagrammFarbe::orange, uebersetze("Kosten")},
                          {diagrammFarbe::tuerkis, uebersetze("Ergebnis vor Steuern")}})});
}

// The palette starts over when there are more shares than colours. Ring and list both ask here by
// index, so a share has the same colour in both.
QColor kostenFarbe(std::size_t i)
{
    // The ring of the result screens, so both show a share in the same colour.
    return diagrammfarbe::donut[i % std::size(diagrammfarbe::donut)];
}

// Draws each share as a closed ring piece made of short straight lines, starting at the top and
// going clockwise.
void zeichneKostenstruktur(DiagrammMaler& m, double breite, double hoehe,
                           const std::vector<Kostenanteil>& anteile)
{
    double summe = 0;
    for (const Kostenanteil& a : anteile)
        summe += a.betrag;
    // Written as a negation so that a sum that is not a number also ends here, before it is used
    // as a divisor.
    if (!(summe > 0)) return;
    const double cx = breite / 2, cy = hoehe / 2;
    const double r = std::min(breite / 2, hoehe / 2);
    // The ring is 18 wide: on the 120 by 120 canvas it runs from radius 42 to 60.
    const double innen = r - 18;
    // With two or more shares, each piece starts and ends 0.012 rad inside its slice, leaving a
    // gap of 0.024 rad, about 1.4 pt at radius 60. A single share has no neighbour and closes the
    // full circle.
    const double g = anteile.size() >= 2 ? 0.012 : 0;
    double a = std::numbers::pi / 2;
    for (std::size_t i = 0; i < anteile.size(); ++i) {
        // The slice's angle also sets the number of line steps, one per 0.05 rad begun: a quarter
        // is about 1.571 rad and gets 32 steps, the full circle 126.
        const double s = anteile[i].betrag / summe * 2 * std::numbers::pi;
        // Finite and at most 2π / 0.05 + 1 here, so the cast is safe.
        const int c = std::max(static_cast<int>(std::ceil(std::clamp(s, 0.0, 7.0) / 0.05)), 2);
        m.fuellFarbe(kostenFarbe(i));
        // The angle runs from a - g at k = 0 to a + g - s at k = c, falling as k rises, which is
        // clockwise because y points upward.
        for (int k = 0; k <= c; ++k) {
            const double w = a - g + k * (2 * g - s) / c;
            if (k == 0)
                m.bewegeZu(cx + r * std::cos(w), cy + r * std::sin(w));
            else
                m.linieZu(cx + r * std::cos(w), cy + r * std::sin(w));
        }
        // Goes back over the same angles on the inner radius, so that closing the path joins the
        // two arcs at the start.
        for (int k = c; k >= 0; --k) {
            const double w = a - g + k * (2 * g - s) / c;
            m.linieZu(cx + innen * std::cos(w), cy + innen * std::sin(w));
        }
        m.schliesse();
        m.fuelle();
        // Moves on by the full slice without the gap, so the slices still add up to one turn.
        a -= s;
    }
}

ElementPtr diagrammKostenstruktur(const std::vector<Kostenanteil>& anteile)
{
    double summe = 0;
    for (const Kostenanteil& a : anteile)
        summe += a.betrag;
    std::vector<ElementPtr> teile{diagrammTitel(uebersetze("Kostenstruktur im gesamten Planungszeitraum"))};
    // Without shares the chart shrinks to its title and a note.
    if (anteile.empty()) {
        teile.push_back(text(uebersetze("Es sind keine Kosten geplant."), diagrammHinweisStil()));
        return spalte(std::move(teile));
    }
    const ElementPtr ring = diagrammLeinwand(120, 120, [anteile](DiagrammMaler& m, double b, double h) {
        zeichneKostenstruktur(m, b, h, anteile);
    });
    // The total is laid over the hole of the ring, in a box as large as the ring's canvas so that
    // both share a centre.
    const ElementPtr mitte = std::make_shared<Mittig>(
        spalte({text(uebersetze("Summe"), achsenStil(), HAusrichtung::mitte),
                text(formatiereBetrag(summe), berichtStil(8.5, true, diagrammFarbe::dunkelblau),
                     HAusrichtung::mitte)}),
        120, 120);
    BoxOptionen feld;
    feld.breite = 120;
    feld.hoehe = 120;
    std::vector<ElementPtr> zeilen;
    for (std::size_t i = 0; i < anteile.size(); ++i) {
        // A fixed width for the amounts lines them up in a column, whatever the length of the
        // percentage or the name.
        BoxOptionen betrag;
        betrag.breite = 62;
        zeilen.push_back(
            box(zeile({{quadrat(kostenFarbe(i))},
                       {breiteAbstand(5)},
                       {text(anteile[i].bezeichnung, legendenStil()), 1},
                       {text(formatiereDezimal(1, anteile[i].betrag / summe * 100) + " %",
                             berichtStil(8, true, diagrammFarbe::dunkelblau), HAusrichtung::rechts)},
                       {box(text(formatiereBetrag(anteile[i].betrag), achsenStil(), HAusrichtung::rechts),
                            betrag)}}),
                innenAbstand(0, 1.6, 0, 1.6)));
    }
    // The ring and the total occupy the same square in the stack, and the surrounding box gives it
    // a fixed size beside the list.
    teile.push_back(zeile(
        {{box(stapel(120, 120, {{ring, QRectF(0, 0, 120, 120)}, {mitte, QRectF(0, 0, 120, 120)}}), feld)},
         {breiteAbstand(14)},
         {spalte(std::move(zeilen)), 1}}));
    return spalte(std::move(teile));
}

std::vector<ElementPtr> seiteGrafiken(const Plan& plan)
{
    // The figures are computed once here, so the chart builders below receive finished data; the
    // balance chart alone reads the plan itself.
    const BreakEvenDaten breakEven = berechneBreakEven(plan);
    const std::vector<JahresErgebnis> jahre = jahresVergleich(plan);
    const std::vector<Kostenanteil> anteile = kostenStruktur(plan, std::nullopt);
    // Two charts of equal width with 28 pt between them, aligned at the top because their heights
    // can differ.
    auto reihe = [](ElementPtr links, ElementPtr rechts) {
        return zeile({{std::move(links), 1}, {breiteAbstand(28)}, {std::move(rechts), 1}},
                     VAusrichtung::oben);
    };
    return {
        spalte({text(uebersetze("Grafiken"), berichtStil(13, true, diagrammFarbe::dunkelblau)), abstand(6)}),
        reihe(diagrammBreakEven(breakEven, plan.planStartJahr(), grafikSpaltenBreite),
              diagrammKontostand(plan)),
        abstand(14), reihe(diagrammJahresvergleich(jahre), diagrammKostenstruktur(anteile))};
}

} // namespace kwx
