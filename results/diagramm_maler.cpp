/*
 * Paints the result charts with QPainter into whatever size the caller passes. Missing or empty
 * data ends a chart's method before it touches the painter. Charts with a value axis derive a
 * range that includes 0, turn it into one amount-to-y function and pass that function on to the
 * shared axis code, so marks, grid and labels agree. Drawing order is stacking order: guides go
 * under the lines, amount labels come last. The year strip and the donut work from mark positions
 * and angles instead. Repaint decisions rest on comparing shared pointers.
 */
#include "results/diagramm_maler.h"

#include "core/formatierung.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwx {

namespace {

QFont schrift(double pixel)
{
    // A pixel size keeps the text in step with the pixel offsets used around it; the cast drops
    // any fraction.
    QFont f;
    f.setPixelSize(static_cast<int>(pixel));
    return f;
}

QPen stift(const QColor& farbe, double breite, double deckkraft = 1.0)
{
    QColor c = farbe;
    // The given opacity replaces any alpha the colour brought along.
    c.setAlphaF(static_cast<float>(deckkraft));
    QPen pen(c, breite);
    // Qt's default square cap would lengthen a stroke by half its width at both ends, closing the
    // gaps between donut shares and stretching the dashes.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void waagrechteLinie(QPainter& p, double breite, double y, const QPen& pen)
{
    p.setPen(pen);
    p.drawLine(QPointF(0, y), QPointF(breite, y));
}

// Position of month i of n along the width; a single month sits in the middle.
double monatsX(int i, int n, double breite)
{
    // n months span n - 1 intervals, so the last one touches the right edge; with n = 1 the
    // quotient would be 0 / 0.
    return n == 1 ? breite / 2 : static_cast<double>(i) / (n - 1) * breite;
}

} // namespace

std::function<double(double)> wertZuYFunktion(double unten, double max, double min)
{
    // Linear: min lands on `unten`, max on y 16. With unten 216, max 300 and min -100, amount 0
    // gives 216 - 100 / 400 * 200 = 166. max and min must differ, or this divides by zero. The
    // lambda copies its inputs and so may outlive the call.
    return [=](double v) { return unten - (v - min) / (max - min) * (unten - diagrammObenAbstand); };
}

void zeichneWerteAchse(QPainter& p, QSizeF groesse, const std::function<double(double)>& wertZuY, double min,
                       double max, const std::vector<QRectF>& freiHalten)
{
    const QFont f = schrift(10);
    const QFontMetricsF fm(f);
    p.save();
    p.setFont(f);
    const double nullY = wertZuY(0);
    for (double t : achsenWerte(min, max)) {
        const double y = wertZuY(t);
        // The zero line is left to the callers, which draw it in their own colour.
        if (t != 0) waagrechteLinie(p, groesse.width(), y, stift(diagrammfarbe::hilfslinie, 0.8, 0.7));
        const QString text = QString::fromStdString(formatiereBetrag(t));
        const double hoehe = fm.height();
        const double breite = fm.horizontalAdvance(text);
        double x = 2;
        // A negative tick close to zero would print over the 0 label on the left, so its text
        // moves to the right edge. With a text height of 12 that happens when the two lines are
        // less than 14 px apart.
        if (t < 0 && std::abs(y - nullY) < hoehe + 2) x = groesse.width() - breite - 2;
        // The label sits just above its line but stays inside the canvas. std::clamp needs ordered
        // bounds, so the inner max keeps the upper one at 0 when the canvas is lower than the
        // text.
        const double oben = std::clamp(y - hoehe - 1, 0.0, std::max(0.0, groesse.height() - hoehe));
        const QRectF feld(x, oben, breite + 1, hoehe);
        if (std::any_of(freiHalten.begin(), freiHalten.end(),
                        [&](const QRectF& r) { return r.intersects(feld); }))
            continue; // the label yields to a mark drawn there
        // Set again for each label, because drawing the grid line changed the pen.
        p.setPen(diagrammfarbe::beschriftung);
        p.drawText(feld, Qt::AlignLeft | Qt::AlignTop, text);
    }
    p.restore();
}

void zeichneHilfslinien(QPainter& p, QSizeF groesse, const std::vector<JahresendMarke>& jahresenden,
                        const std::vector<double>& quartale, double untenAbstand)
{
    const double breite = groesse.width();
    const double unten = groesse.height() - untenAbstand;
    p.save();
    // std::clamp needs its lower bound not above the upper one, so a canvas narrower than 1 px
    // gets no quarter guides. The half-pixel inset keeps a 1 px stroke at either edge from being
    // cut in half.
    if (breite - 0.5 >= 0.5) {
        p.setPen(stift(diagrammfarbe::hilfslinie, 1.0));
        for (double q : quartale) {
            const double x = std::clamp(q * breite, 0.5, breite - 0.5);
            // Dashes of 3 px every 6 px, the last one cut at `unten`: with unten 24 they run from
            // 16 to 19 and from 22 to 24.
            for (double y = diagrammObenAbstand; y < unten; y += 6)
                p.drawLine(QPointF(x, y), QPointF(x, std::min(y + 3, unten)));
        }
    }
    // The same guard and inset for the wider pen: 0.7 is just over half of 1.3.
    if (breite - 0.7 >= 0.7) {
        p.setPen(stift(diagrammfarbe::beschriftung, 1.3, 0.55));
        for (const JahresendMarke& m : jahresenden) {
            const double x = std::clamp(m.xAnteil * breite, 0.7, breite - 0.7);
            p.drawLine(QPointF(x, diagrammObenAbstand), QPointF(x, unten));
        }
    }
    p.restore();
}

// Narrows the labels in stages: month and year if the tightest gap allows it, else the bare year,
// then every nth mark, and finally without those that collide after being pushed in from the
// edges.
void JahresAchsenMaler::zeichneJahresAchse(QPainter& p, QSizeF groesse) const
{
    if (!marken || marken->empty()) return;
    const auto& m = *marken;
    const double breite = groesse.width();
    // Starts at the full width, which is what a single mark has to itself. The marks are expected
    // in ascending order, since the gap is measured to the previous one.
    double abstand = breite;
    for (std::size_t i = 1; i < m.size(); ++i)
        abstand = std::min(abstand, (m[i].xAnteil - m[i - 1].xAnteil) * breite);

    const QFont f = schrift(11);
    const QFontMetricsF fm(f);
    auto breitestes = [&](const std::vector<QString>& texte) {
        double w = 0;
        for (const QString& t : texte)
            w = std::max(w, fm.horizontalAdvance(t));
        return w;
    };
    std::vector<QString> texte;
    for (const JahresendMarke& marke : m)
        texte.push_back(QString::fromStdString(dezemberKuerzel + " " + std::to_string(marke.jahr)));
    double w = breitestes(texte);
    if (!(abstand >= w + 8)) {
        texte.clear();
        for (const JahresendMarke& marke : m)
            texte.push_back(QString::number(marke.jahr));
        w = breitestes(texte);
    }
    // Marks that coincide leave no room at all: then only the newest year is labelled.
    const double schrittGenau = abstand > 0 ? std::ceil((w + 8) / abstand) : static_cast<double>(m.size());
    // Years 25 px wide on marks 20 px apart give ceil(33 / 20) = 2, so every second year is a
    // candidate. Clamping before the cast keeps the step between 1 and the number of marks; a step
    // of 0 would break the modulo below.
    const std::size_t schritt =
        static_cast<std::size_t>(std::clamp(schrittGenau, 1.0, static_cast<double>(m.size())));

    // Clamping pulls the labels at the edges inwards, onto their neighbours; those yield.
    std::vector<std::size_t> gewaehlt;
    // Entry i here, and in `frei` later, belongs to mark gewaehlt[i], not to mark i.
    std::vector<std::pair<double, double>> spannen;
    for (std::size_t k = 0; k < m.size(); ++k) {
        // Counted from the end, so the newest mark is always chosen: 5 marks with step 2 give
        // indexes 0, 2 and 4.
        if ((m.size() - 1 - k) % schritt != 0) continue;
        const double lw = fm.horizontalAdvance(texte[k]);
        const double links = std::clamp(m[k].xAnteil * breite - lw / 2, 0.0, std::max(0.0, breite - lw));
        gewaehlt.push_back(k);
        spannen.emplace_back(links, links + lw);
    }
    const std::vector<bool> frei = freieBeschriftungen(spannen, 8);
    p.save();
    p.setFont(f);
    p.setPen(diagrammfarbe::beschriftung);
    for (std::size_t i = 0; i < gewaehlt.size(); ++i)
        if (frei[i])
            p.drawText(QRectF(spannen[i].first, 2, spannen[i].second - spannen[i].first + 1, fm.height()),
                       Qt::AlignLeft | Qt::AlignTop, texte[gewaehlt[i]]);
    p.restore();
}

// The list is compared by pointer: a new list with equal contents counts as changed, while an edit
// behind the same pointer goes unnoticed. The month prefix is compared by value.
bool JahresAchsenMaler::mussNeuZeichnen(const JahresAchsenMaler& vorher) const
{
    return marken != vorher.marken || dezemberKuerzel != vorher.dezemberKuerzel;
}

void UmsatzKostenMaler::zeichneUmsatzKosten(QPainter& p, QSizeF groesse) const
{
    if (!daten || daten->umsaetze.empty()) return;
    const auto& umsatz = daten->umsaetze;
    const auto& kosten = daten->kosten;
    // The shorter list sets the length, so a month without a counterpart affects neither the lines
    // nor the range.
    const int n = static_cast<int>(std::min(umsatz.size(), kosten.size()));
    if (n == 0) return;
    std::vector<double> alle(umsatz.begin(), umsatz.begin() + n);
    alle.insert(alle.end(), kosten.begin(), kosten.begin() + n);
    const auto [max, min] = wertebereichMitNull(alle);
    const double breite = groesse.width();
    const double hoehe = groesse.height();
    // The bottom margin of 4 recurs in the call to zeichneHilfslinien and in the break-even line;
    // the three have to change together.
    const auto y = wertZuYFunktion(hoehe - 4, max, min);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    waagrechteLinie(p, breite, y(0), stift(diagrammfarbe::hilfslinie, 1.0));
    zeichneHilfslinien(p, groesse, jahresenden, quartale, 4);

    // Runs of month intervals with the same coverage, each filled between the two lines.
    auto gedeckt = [&](int k) { return umsatz[k] + umsatz[k + 1] >= kosten[k] + kosten[k + 1]; };
    p.setPen(Qt::NoPen);
    // Interval k joins months k and k + 1 and counts as covered when revenue summed over both ends
    // reaches the costs, ties included. Revenue 10, 30 against costs 20, 20 gives 40 >= 40, so the
    // whole interval takes the covered colour although the lines cross inside it.
    for (int a = 0; a < n - 1;) {
        const bool klasse = gedeckt(a);
        int b = a + 1;
        while (b < n - 1 && gedeckt(b) == klasse)
            ++b;
        QPainterPath flaeche;
        flaeche.moveTo(monatsX(a, n, breite), y(umsatz[a]));
        for (int i = a + 1; i <= b; ++i)
            flaeche.lineTo(monatsX(i, n, breite), y(umsatz[i]));
        for (int i = b; i >= a; --i)
            flaeche.lineTo(monatsX(i, n, breite), y(kosten[i]));
        flaeche.closeSubpath();
        QColor c = klasse ? diagrammfarbe::positiv : diagrammfarbe::kosten;
        c.setAlphaF(0.16f);
        p.fillPath(flaeche, c);
        // The next run begins at the month where this one ended, so neighbouring areas meet
        // without a gap.
        a = b;
    }

    auto linienzug = [&](const std::vector<double>& werte, const QColor& farbe) {
        QPainterPath pfad;
        pfad.moveTo(monatsX(0, n, breite), y(werte[0]));
        for (int i = 1; i < n; ++i)
            pfad.lineTo(monatsX(i, n, breite), y(werte[static_cast<std::size_t>(i)]));
        QPen pen = stift(farbe, 2.2);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(pfad);
    };
    // Costs go first, so revenue stays visible where the two lines coincide.
    linienzug(kosten, diagrammfarbe::kosten);
    linienzug(umsatz, diagrammfarbe::umsatz);

    std::vector<QRectF> punkt;
    // Subtracting startIndex turns the plan month into a list position: start 3 and break-even 8
    // give position 5. A break-even in the first month gets no marker, nor does one beyond the
    // drawn months.
    if (daten->breakEvenMonat && daten->startIndex < *daten->breakEvenMonat &&
        *daten->breakEvenMonat - daten->startIndex < n) {
        const int pos = *daten->breakEvenMonat - daten->startIndex;
        const double x = monatsX(pos, n, breite);
        p.setPen(stift(diagrammfarbe::breakEven, 1.5));
        for (double yy = diagrammObenAbstand; yy < hoehe - 4; yy += 7)
            p.drawLine(QPointF(x, yy), QPointF(x, std::min(yy + 4, hoehe - 4)));
        p.setPen(Qt::NoPen);
        p.setBrush(diagrammfarbe::breakEven);
        const QPointF mitte(x, y(umsatz[static_cast<std::size_t>(pos)]));
        p.drawEllipse(mitte, 4.5, 4.5);
        // The square leaves 1.5 px around the dot of radius 4.5. The axis is drawn afterwards
        // because it needs this area to leave out a label there.
        punkt.push_back(QRectF(mitte - QPointF(6, 6), QSizeF(12, 12)));
    }
    zeichneWerteAchse(p, groesse, y, min, max, punkt);
    p.restore();
}

bool UmsatzKostenMaler::mussNeuZeichnen(const UmsatzKostenMaler& vorher) const
{
    return daten != vorher.daten;
}

void JahresBalkenMaler::zeichneJahresBalken(QPainter& p, QSizeF groesse) const
{
    if (!jahre || jahre->empty()) return;
    std::vector<double> alle;
    for (const JahresErgebnis& j : *jahre) {
        alle.push_back(j.umsatz);
        alle.push_back(j.kosten);
        alle.push_back(j.ergebnisVorSteuern);
    }
    // All three figures share one range, so bars of different kinds compare directly; a loss pulls
    // min below 0.
    const auto [max, min] = wertebereichMitNull(alle);
    const double breite = groesse.width();
    const auto y = wertZuYFunktion(groesse.height(), max, min);
    const double slot = breite / static_cast<double>(jahre->size());
    // Three bars take at most 80 % of a year's slot, and a bar at most 18 px. Width 500 with 5
    // years gives a slot of 100; 26.7 is capped to 18, and the group of 54 starts 23 px into its
    // slot.
    const double b = std::min(0.8 * slot / 3, 18.0);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (std::size_t j = 0; j < jahre->size(); ++j) {
        const JahresErgebnis& e = (*jahre)[j];
        const double g = static_cast<double>(j) * slot + (slot - 3 * b) / 2;
        const double werte[3] = {e.umsatz, e.kosten, e.ergebnisVorSteuern};
        const QColor farben[3] = {diagrammfarbe::umsatz, diagrammfarbe::kosten,
                                  e.ergebnisVorSteuern >= 0 ? diagrammfarbe::positiv
                                                            : diagrammfarbe::negativ};
        for (int k = 0; k < 3; ++k) {
            // Trimming 1 px from both sides leaves 2 px between neighbouring bars; the width is
            // floored at 0 below for bars narrower than that.
            const double links = g + k * b + 1;
            const double rechts = g + (k + 1) * b - 1;
            const double y1 = y(werte[k]);
            const double y0 = y(0);
            // Taking the smaller y as top and the absolute difference as height lets a negative
            // amount hang below the zero line as a valid rectangle.
            const QRectF balken(links, std::min(y0, y1), std::max(0.0, rechts - links), std::abs(y0 - y1));
            p.setBrush(farben[k]);
            p.drawRoundedRect(balken, 2, 2);
        }
    }
    // Follows the bars so that they do not cover it.
    waagrechteLinie(p, breite, y(0), stift(diagrammfarbe::beschriftung, 1.0));
    zeichneWerteAchse(p, groesse, y, min, max);
    p.restore();
}

bool JahresBalkenMaler::mussNeuZeichnen(const JahresBalkenMaler& vorher) const
{
    return jahre != vorher.jahre;
}

void KostenDonutMaler::zeichneKostenDonut(QPainter& p, QSizeF groesse) const
{
    if (!betraege) return;
    double summe = 0;
    for (double b : *betraege)
        summe += b;
    // The negated comparison also stops on a NaN sum, before anything is divided by it.
    if (!(summe > 0)) return;
    // The 22 px pen straddles the arc, so 11 px less than half the smaller side puts the ring's
    // outer edge on the canvas border.
    const double radius = std::min(groesse.width(), groesse.height()) / 2 - 11;
    if (radius <= 0) return;
    const QPointF mitte(groesse.width() / 2, groesse.height() / 2);
    const QRectF kreis(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);
    // Radians, about 1.15°; a single share closes the ring without a gap.
    const double luecke = betraege->size() == 1 ? 0.0 : 0.02;
    constexpr double gradProRad = 180.0 / std::numbers::pi;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise from three o'clock: twelve o'clock is 90°, clockwise negative.
    double start = 90.0;
    for (std::size_t j = 0; j < betraege->size(); ++j) {
        // Amounts 30 and 90: the first share is a quarter turn, drawn about 88.9° clockwise from
        // twelve o'clock, and the second starts at 0°, three o'clock.
        const double winkel = (*betraege)[j] / summe * 2 * std::numbers::pi;
        const double bogen = std::max(0.0, winkel - luecke);
        // A share of 0.02 rad or less, roughly 0.3 % of the sum, draws nothing but still uses up
        // its colour and its angle.
        if (bogen > 0) {
            QPainterPath pfad;
            pfad.arcMoveTo(kreis, start);
            pfad.arcTo(kreis, start, -bogen * gradProRad);
            p.setPen(stift(diagrammfarbe::donut[j % 7], 22));
            p.drawPath(pfad);
        }
        // Moves on by the full angle, not the shortened arc, so the gaps stay between the shares
        // instead of adding up at the end.
        start -= winkel * gradProRad;
    }
    p.restore();
}

bool KostenDonutMaler::mussNeuZeichnen(const KostenDonutMaler& vorher) const
{
    return betraege != vorher.betraege;
}

void KontostandMaler::zeichneKontostandVerlauf(QPainter& p, QSizeF groesse) const
{
    if (!salden || salden->empty()) return;
    // Starting both at 0 keeps the zero line inside the chart; the further lines count too, so
    // none leaves the plot area.
    double max = 0;
    double min = 0;
    auto erfasse = [&](const std::vector<double>& werte) {
        for (double v : werte) {
            max = std::max(max, v);
            min = std::min(min, v);
        }
    };
    erfasse(*salden);
    if (zusatzreihen)
        for (const Zusatzreihe& z : *zusatzreihen)
            erfasse(z.werte);
    // With all balances at 0 the range is empty, and 1 avoids dividing 0 by 0; the line then lies
    // on the zero line.
    const double spanne = max - min == 0 ? 1.0 : max - min;
    const double breite = groesse.width();
    const double hoehe = groesse.height();
    // min lands 8 px above the bottom and max at y 16, as hoehe - 8 - (hoehe - 24) = 16. The 8
    // matches the margin given to zeichneHilfslinien.
    const auto y = [&](double v) { return hoehe - 8 - (v - min) / spanne * (hoehe - 24); };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    waagrechteLinie(p, breite, y(0), stift(diagrammfarbe::hilfslinie, 1.0));
    zeichneHilfslinien(p, groesse, jahresenden, quartale, 8);

    auto linie = [&](const std::vector<double>& werte) {
        QPainterPath pfad;
        // The line starts at amount 0 on the left edge, and value k follows at (k + 1) / m: of 12
        // balances the first sits at 1/12 of the width, the last on the right edge. m is the
        // series' own length, so a shorter series also spans the full width.
        pfad.moveTo(0, y(0));
        const double m = static_cast<double>(werte.size());
        for (std::size_t k = 0; k < werte.size(); ++k)
            pfad.lineTo(static_cast<double>(k + 1) / m * breite, y(werte[k]));
        return pfad;
    };
    const QPainterPath saldo = linie(*salden);
    // A copy is closed down to the zero line for the fill, while `saldo` stays open so that its
    // stroke does not run along the edges.
    QPainterPath flaeche = saldo;
    flaeche.lineTo(breite, y(0));
    flaeche.lineTo(0, y(0));
    flaeche.closeSubpath();
    p.fillPath(flaeche, diagrammfarbe::flaeche);
    QPen pen = stift(diagrammfarbe::umsatz, 2.5);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(saldo);
    if (zusatzreihen)
        for (const Zusatzreihe& z : *zusatzreihen) {
            if (z.werte.empty()) continue;
            QPen zpen = stift(z.farbe, 2.0);
            zpen.setJoinStyle(Qt::RoundJoin);
            p.setPen(zpen);
            p.drawPath(linie(z.werte));
        }
    zeichneWerteAchse(p, groesse, y, min, max);
    p.restore();
}

// Both lists are compared by pointer, as in the other painters; the year marks and quarter guides
// do not take part.
bool KontostandMaler::mussNeuZeichnen(const KontostandMaler& vorher) const
{
    return salden != vorher.salden || zusatzreihen != vorher.zusatzreihen;
}

} // namespace kwx
