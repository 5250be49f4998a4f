/*
 * Builds the elements a page is composed of, from text and spacing to tables and free drawings,
 * and the measuring and canvas helpers they use. A parent asks a child for its natural width, then
 * for its height at a given width, and finally has it drawn into a rectangle, all in points. In a
 * flow, zerlege() instead cuts an element into pieces that can be placed on different pages.
 * Measuring, cutting and drawing repeat or share the same layout step, so their results agree.
 * Pieces may hold a plain pointer to their element, so the element tree has to outlive them.
 */
#include "reports/pdf_elemente.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace kwx::pdf {

namespace {

QString q(const std::string& s)
{
    // The length is passed along, so a NUL byte inside the string does not cut the text short.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Draws one line of text with its baseline at (x, y) in points, at the device's own resolution.
void zeichneText(Zeichner& z, const TextStil& stil, const QString& inhalt, double x, double y)
{
    const double f = z.messung.faktor();
    z.maler.save();
    z.maler.translate(x, y);
    // Cancels the page scale, so one unit is one device dot and the font has the size it was
    // measured at. The move to (x, y) has to come first, as it is given in points.
    z.maler.scale(1 / f, 1 / f);
    z.maler.setFont(z.messung.schrift(stil));
    z.maler.setPen(stil.farbe);
    z.maler.drawText(QPointF(0, 0), inhalt);
    z.maler.restore();
}

// A single line that shrinks rather than wraps. Its height therefore ignores the width on offer
// and stays that of the asked size, even when the text is drawn smaller.
class Text : public Element
{
  public:
    Text(QString inhalt, TextStil stil, HAusrichtung a) : inhalt_(std::move(inhalt)), stil_(stil), a_(a) {}
    double natuerlicheBreite(const Messung& m) const override { return m.textBreite(stil_, inhalt_); }
    double hoehe(const Messung& m, double) const override { return m.zeilenHoehe(stil_); }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        TextStil stil = stil_;
        double breite = z.messung.textBreite(stil, inhalt_);
        // Never a second line: a text too wide for its box is set smaller.
        if (breite > r.width() + 0.01 && r.width() > 0 && breite > 0) {
            // A text 120 wide in a box of 90 goes from size 10 to 7.5. The width is then measured
            // again, because right and centred alignment need the real one.
            stil.groesse *= r.width() / breite;
            breite = z.messung.textBreite(stil, inhalt_);
        }
        double x = r.left();
        if (a_ == HAusrichtung::rechts) x = r.right() - breite;
        if (a_ == HAusrichtung::mitte) x = r.left() + (r.width() - breite) / 2;
        // Baseline of the asked size, so shrunk text stays on the line of its neighbours.
        zeichneText(z, stil, inhalt_, x, r.top() + z.messung.oberlaenge(stil_));
    }

  private:
    QString inhalt_;
    TextStil stil_;
    HAusrichtung a_;
};

// Lines of a paragraph laid out at device resolution for one width.
struct AbsatzSatz
{
    std::unique_ptr<QTextLayout> layout;
    std::vector<double> hoehen; // per line, in points, with the spacing that follows the line
};

// Running text that wraps to the given width. Height, drawing and cutting go through setze(), so
// the same width gives the same line breaks in each of them.
class Absatz : public Element
{
  public:
    Absatz(QString inhalt, TextStil stil, AbsatzOptionen o) : inhalt_(std::move(inhalt)), stil_(stil), o_(o)
    {
    }
    // The width of the whole text unwrapped. In a row without flex a paragraph thus claims that
    // much and does not wrap.
    double natuerlicheBreite(const Messung& m) const override { return m.textBreite(stil_, inhalt_); }
    double hoehe(const Messung& m, double breite) const override
    {
        const auto satz = setze(m, breite);
        return std::accumulate(satz->hoehen.begin(), satz->hoehen.end(), 0.0);
    }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const auto satz = setze(z.messung, r.width());
        double y = r.top();
        for (int i = 0; i < satz->layout->lineCount(); ++i) {
            zeichneZeile(z, *satz, i, r.left(), y);
            y += satz->hoehen[static_cast<std::size_t>(i)];
        }
    }
    void zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const override
    {
        std::shared_ptr<const AbsatzSatz> satz = setze(m, breite);
        for (int i = 0; i < satz->layout->lineCount(); ++i) {
            FlussStueck s;
            s.hoehe = satz->hoehen[static_cast<std::size_t>(i)];
            // The lines share one layout, which lives as long as the last piece that uses it. The
            // width passed at drawing is ignored, since the breaks were already fixed for the
            // width given to zerlege().
            s.zeichne = [satz, i, this](Zeichner& z, double x, double y, double) {
                zeichneZeile(z, *satz, i, x, y);
            };
            stuecke.push_back(std::move(s));
        }
    }

  private:
    std::shared_ptr<AbsatzSatz> setze(const Messung& m, double breite) const
    {
        auto satz = std::make_shared<AbsatzSatz>();
        // The layout is made for the output device, so line widths and positions are in device
        // units here; only the heights handed out are turned into points.
        satz->layout = std::make_unique<QTextLayout>(inhalt_, m.schrift(stil_), m.geraet());
        QTextOption option;
        // A word longer than a whole line is split instead of running out of the box.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(o_.blocksatz ? Qt::AlignJustify : Qt::AlignLeft);
        satz->layout->setTextOption(option);
        const double f = m.faktor();
        satz->layout->beginLayout();
        double y = 0;
        while (true) {
            QTextLine zeile = satz->layout->createLine();
            if (!zeile.isValid()) break;
            // Each line needs its width before the next one is created, as that decides where the
            // next begins. The lower limit keeps a width of zero from reaching the layout.
            zeile.setLineWidth(std::max(1.0, breite * f));
            zeile.setPosition(QPointF(0, y));
            y += zeile.height();
        }
        satz->layout->endLayout();
        const int n = satz->layout->lineCount();
        // The gap belongs to the line before it. Two lines of 12 with a line gap of 2 and 6 after
        // the paragraph give 14 and 18, together 32.
        for (int i = 0; i < n; ++i)
            satz->hoehen.push_back(satz->layout->lineAt(i).height() / f +
                                   (i + 1 < n ? o_.zeilenAbstand : o_.abstandDanach));
        // Without a line the gap after the paragraph still counts as its height.
        if (n == 0) satz->hoehen.push_back(o_.abstandDanach);
        return satz;
    }
    void zeichneZeile(Zeichner& z, const AbsatzSatz& satz, int i, double x, double y) const
    {
        if (i >= satz.layout->lineCount()) return;
        const double f = z.messung.faktor();
        const QTextLine zeile = satz.layout->lineAt(i);
        z.maler.save();
        z.maler.translate(x, y);
        z.maler.scale(1 / f, 1 / f);
        z.maler.setPen(stil_.farbe);
        // A line draws itself at its place within the paragraph. Taking its own y off puts it at
        // the translated origin, so it can stand on any page.
        zeile.draw(&z.maler, QPointF(0, -zeile.y()));
        z.maler.restore();
    }

    QString inhalt_;
    TextStil stil_;
    AbsatzOptionen o_;
};

// One class for vertical gaps, horizontal gaps, flexible gaps and page breaks; the factory
// functions choose which by the values they set.
class Abstand : public Element
{
  public:
    Abstand(double b, double h, double flex, bool umbruch) : b_(b), h_(h), flex_(flex), umbruch_(umbruch) {}
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung&, double) const override { return h_; }
    void zeichne(Zeichner&, const QRectF&) const override {}
    double flex() const override { return flex_; }
    void zerlege(const Messung&, double, std::vector<FlussStueck>& stuecke) const override
    {
        // A flow has no fixed height whose rest could be shared out, so a flexible gap disappears
        // there.
        if (flex_ > 0) return;
        FlussStueck s;
        s.hoehe = h_;
        s.seitenumbruch = umbruch_;
        // Marks the piece as one the flow may drop at the top of a page. A page break is handled
        // by its own flag.
        s.abstand = !umbruch_;
        // Placed pieces are drawn without a check, and calling an empty std::function would throw.
        s.zeichne = [](Zeichner&, double, double, double) {};
        stuecke.push_back(std::move(s));
    }

  private:
    double b_, h_, flex_;
    bool umbruch_;
};

// A horizontal rule as wide as the rectangle it gets. Its natural width is 0, so in a row it needs
// flex to be visible, while a column gives it the full width.
class Linie : public Element
{
  public:
    Linie(double staerke, QColor farbe) : staerke_(staerke), farbe_(farbe) {}
    double natuerlicheBreite(const Messung&) const override { return 0; }
    double hoehe(const Messung&, double) const override { return staerke_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        // Filled instead of stroked, so the rule lies exactly within the height it reports; a pen
        // would spread to both sides of the edge.
        z.maler.fillRect(QRectF(r.left(), r.top(), r.width(), staerke_), farbe_);
    }

  private:
    double staerke_;
    QColor farbe_;
};

// Gives an element a share of the free space without changing it; apart from flex() each call goes
// on to the child.
class MitFlex : public Element
{
  public:
    MitFlex(ElementPtr kind, double flex) : kind_(std::move(kind)), flex_(flex) {}
    double natuerlicheBreite(const Messung& m) const override { return kind_->natuerlicheBreite(m); }
    double hoehe(const Messung& m, double b) const override { return kind_->hoehe(m, b); }
    void zeichne(Zeichner& z, const QRectF& r) const override { kind_->zeichne(z, r); }
    double flex() const override { return flex_; }
    void zerlege(const Messung& m, double b, std::vector<FlussStueck>& s) const override
    {
        kind_->zerlege(m, b, s);
    }

  private:
    ElementPtr kind_;
    double flex_;
};

// Stacks its children from top to bottom, each over the full width. Flexible children share the
// height left over in zeichne(), but hoehe() still counts them with their natural height.
class Spalte : public Element
{
  public:
    Spalte(std::vector<ElementPtr> kinder, bool mitNaechstem)
        : kinder_(std::move(kinder)), mitNaechstem_(mitNaechstem)
    {
    }
    double natuerlicheBreite(const Messung& m) const override
    {
        double b = 0;
        for (const auto& k : kinder_)
            b = std::max(b, k->natuerlicheBreite(m));
        return b;
    }
    double hoehe(const Messung& m, double breite) const override
    {
        double h = 0;
        for (const auto& k : kinder_)
            h += k->hoehe(m, breite);
        return h;
    }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        std::vector<double> hoehen;
        double fest = 0, flexSumme = 0;
        for (const auto& k : kinder_) {
            // Flexible children take part with 0 here, so that fest holds just the space that is
            // already spoken for.
            hoehen.push_back(k->flex() > 0 ? 0 : k->hoehe(z.messung, r.width()));
            fest += hoehen.back();
            flexSumme += k->flex();
        }
        // If the fixed children alone are too tall, the flexible ones get nothing and the fixed
        // ones run past the bottom of the rectangle.
        const double rest = std::max(0.0, r.height() - fest);
        double y = r.top();
        for (std::size_t i = 0; i < kinder_.size(); ++i) {
            const double f = kinder_[i]->flex();
            // In a height of 200 with fixed children of 80, flex values of 1 and 2 share the
            // remaining 120 as 40 and 80.
            const double h = f > 0 ? rest * f / flexSumme : hoehen[i];
            kinder_[i]->zeichne(z, QRectF(r.left(), y, r.width(), h));
            y += h;
        }
    }
    void zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const override
    {
        // The list may already hold pieces of earlier elements, which must not be marked below.
        const std::size_t anfang = stuecke.size();
        for (const auto& k : kinder_)
            k->zerlege(m, breite, stuecke);
        // The last piece is marked as well, so the column stays with whatever follows it, as a
        // heading needs. Flags the children have set themselves are kept.
        if (mitNaechstem_)
            for (std::size_t i = anfang; i < stuecke.size(); ++i)
                stuecke[i].mitNaechstem = true;
    }

  private:
    std::vector<ElementPtr> kinder_;
    bool mitNaechstem_;
};

// Places its children side by side. It has no zerlege() of its own, so a row enters a flow as one
// piece and is not split over pages.
class Zeile : public Element
{
  public:
    Zeile(std::vector<Kind> kinder, VAusrichtung a) : kinder_(std::move(kinder)), a_(a) {}
    double natuerlicheBreite(const Messung& m) const override
    {
        double b = 0;
        for (const auto& k : kinder_)
            b += k.element->natuerlicheBreite(m);
        return b;
    }
    double hoehe(const Messung& m, double breite) const override
    {
        // The widths have to be known first, because the height of a wrapping child depends on its
        // width.
        const auto breiten = verteile(m, breite);
        double h = 0;
        for (std::size_t i = 0; i < kinder_.size(); ++i)
            h = std::max(h, kinder_[i].element->hoehe(m, breiten[i]));
        return h;
    }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const auto breiten = verteile(z.messung, r.width());
        double x = r.left();
        for (std::size_t i = 0; i < kinder_.size(); ++i) {
            // Each child is drawn in its own height, not in that of the row; the difference is
            // what vertical alignment distributes. A child of 10 in a row of 40 starts 15 lower
            // when centred and 30 lower at the bottom.
            const double h = kinder_[i].element->hoehe(z.messung, breiten[i]);
            double y = r.top();
            if (a_ == VAusrichtung::mitte) y += (r.height() - h) / 2;
            if (a_ == VAusrichtung::unten) y += r.height() - h;
            kinder_[i].element->zeichne(z, QRectF(x, y, breiten[i], h));
            x += breiten[i];
        }
    }

  private:
    // A flex value given with the row entry takes precedence over the one the element has itself.
    double flexVon(const Kind& k) const { return k.flex > 0 ? k.flex : k.element->flex(); }
    // Fixed children get their natural width first, and flexible ones divide the rest. In a width
    // of 500 with fixed children of 120 and 80, flex 1 and 3 get 75 and 225. Fixed children are
    // not compressed, so if they are too wide the row runs over on the right.
    std::vector<double> verteile(const Messung& m, double breite) const
    {
        std::vector<double> b(kinder_.size(), 0.0);
        double fest = 0, flexSumme = 0;
        for (std::size_t i = 0; i < kinder_.size(); ++i) {
            if (flexVon(kinder_[i]) > 0) {
                flexSumme += flexVon(kinder_[i]);
            } else {
                b[i] = kinder_[i].element->natuerlicheBreite(m);
                fest += b[i];
            }
        }
        const double rest = std::max(0.0, breite - fest);
        for (std::size_t i = 0; i < kinder_.size(); ++i)
            if (flexVon(kinder_[i]) > 0) b[i] = rest * flexVon(kinder_[i]) / flexSumme;
        return b;
    }

    std::vector<Kind> kinder_;
    VAusrichtung a_;
};

// Surrounds an optional child with padding, background and frame. A fixed width or height is the
// outer size and includes the padding; without a child the box is just a coloured area or an empty
// space.
class Box : public Element
{
  public:
    Box(ElementPtr kind, BoxOptionen o) : kind_(std::move(kind)), o_(o) {}
    double natuerlicheBreite(const Messung& m) const override
    {
        if (o_.breite) return *o_.breite;
        return (kind_ ? kind_->natuerlicheBreite(m) : 0) + o_.links + o_.rechts;
    }
    double hoehe(const Messung& m, double breite) const override
    {
        if (o_.hoehe) return *o_.hoehe;
        return (kind_ ? kind_->hoehe(m, innenBreite(breite)) : 0) + o_.oben + o_.unten;
    }
    // A fixed width rules out a share of the free space, so the flex of the child is passed on
    // only without one.
    double flex() const override { return kind_ && !o_.breite ? kind_->flex() : 0; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const double b = aussenBreite(r.width());
        const double h = o_.hoehe ? *o_.hoehe : r.height();
        const QRectF aussen(r.left(), r.top(), b, h);
        // Background, child and frame are painted in this order, so the frame stays visible over a
        // child that fills the box.
        if (o_.hintergrund) z.maler.fillRect(aussen, *o_.hintergrund);
        if (kind_)
            kind_->zeichne(z, QRectF(r.left() + o_.links, r.top() + o_.oben, innenBreite(r.width()),
                                     std::max(0.0, h - o_.oben - o_.unten)));
        if (o_.rahmen && o_.rahmen->staerke > 0) {
            const double s = o_.rahmen->staerke;
            QPen stift(o_.rahmen->farbe, s);
            stift.setJoinStyle(Qt::MiterJoin);
            z.maler.save();
            z.maler.setPen(stift);
            z.maler.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so moving the path in by half its thickness keeps
            // the frame inside the box. With a thickness of 2 and a width of 100 the path runs
            // from 1 to 99 and the ink from 0 to 100.
            z.maler.drawRect(aussen.adjusted(s / 2, s / 2, -s / 2, -s / 2));
            z.maler.restore();
        }
    }
    void zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const override
    {
        // Only plain spacing boxes follow their child over pages; framed or filled ones stay whole.
        if (o_.hoehe || o_.rahmen || o_.hintergrund || !kind_) return Element::zerlege(m, breite, stuecke);
        if (o_.oben > 0) stuecke.push_back(leer(o_.oben));
        // Collected separately, so that only the child's pieces are shifted and not those already
        // in the list.
        std::vector<FlussStueck> innen;
        kind_->zerlege(m, innenBreite(breite), innen);
        const double links = o_.links, b = innenBreite(breite);
        // Wraps the drawing function of a piece: it moves right by the left padding and gets the
        // inner width in place of the one passed by the flow.
        auto versetze = [links, b](FlussStueck& s) {
            if (s.zeichne)
                s.zeichne = [f = std::move(s.zeichne), links, b](Zeichner& z, double x, double y, double) {
                    f(z, x + links, y, b);
                };
        };
        // Repeated header rows move with the rows they head.
        std::shared_ptr<const std::vector<FlussStueck>> alterKopf, neuerKopf;
        for (FlussStueck& s : innen) {
            versetze(s);
            if (s.kopf) {
                // The rows of a table share one header, recognised by its address. It is copied
                // and shifted once, and the following rows use the same copy.
                if (s.kopf != alterKopf) {
                    alterKopf = s.kopf;
                    // The shift is done on a copy, because the original rows are shared and
                    // shifting them in place would add the padding again for other users.
                    auto kopf = std::make_shared<std::vector<FlussStueck>>(*s.kopf);
                    for (FlussStueck& k : *kopf)
                        versetze(k);
                    neuerKopf = kopf;
                }
                s.kopf = neuerKopf;
            }
            stuecke.push_back(std::move(s));
        }
        if (o_.unten > 0) stuecke.push_back(leer(o_.unten));
    }

  private:
    // Padding as a piece of its own. Unlike Abstand it does not set the gap flag, so the flow does
    // not drop it as a gap at the top of a page.
    static FlussStueck leer(double h)
    {
        FlussStueck s;
        s.hoehe = h;
        s.zeichne = [](Zeichner&, double, double, double) {};
        return s;
    }
    double aussenBreite(double verfuegbar) const
    {
        // A fixed width is a wish that gives way when less is available.
        return o_.breite ? std::min(*o_.breite, verfuegbar) : verfuegbar;
    }
    double innenBreite(double verfuegbar) const
    {
        return std::max(0.0, aussenBreite(verfuegbar) - o_.links - o_.rechts);
    }

    ElementPtr kind_;
    BoxOptionen o_;
};

// An image at a given height with its proportions kept. A null image has no width and draws
// nothing, but its height stays reserved.
class Bild : public Element
{
  public:
    Bild(QImage bild, double hoehe) : bild_(std::move(bild)), hoehe_(hoehe) {}
    double natuerlicheBreite(const Messung&) const override
    {
        if (bild_.isNull() || bild_.height() == 0) return 0;
        // An image of 300 by 100 pixels at a height of 40 is 120 wide.
        return hoehe_ * bild_.width() / bild_.height();
    }
    double hoehe(const Messung&, double) const override { return hoehe_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        if (bild_.isNull() || bild_.height() == 0) return;
        const double seitenVerhaeltnis = static_cast<double>(bild_.width()) / bild_.height();
        // A rectangle without height means no limit, not an invisible image.
        double h = std::min(hoehe_, r.height() > 0 ? r.height() : hoehe_);
        double b = h * seitenVerhaeltnis;
        // If the width is the tighter limit, the height follows it: 120 by 40 in a width of 90
        // becomes 90 by 30.
        if (b > r.width() && r.width() > 0) {
            b = r.width();
            h = b / seitenVerhaeltnis;
        }
        z.maler.save();
        // PNG stays PNG: without this hint the PDF engine stores the image as JPEG.
        z.maler.setRenderHint(QPainter::LosslessImageRendering, true);
        z.maler.setRenderHint(QPainter::SmoothPixmapTransform, true);
        z.maler.drawImage(QRectF(r.left(), r.top(), b, h), bild_);
        z.maler.restore();
    }

  private:
    QImage bild_;
    double hoehe_;
};

// Lays out its child at a fixed width and scales the finished drawing down to fit; it is not
// enlarged. Line breaks thus stay the same at any scale. The fixed width is used as a divisor and
// has to be above zero.
class Verkleinert : public Element
{
  public:
    Verkleinert(ElementPtr kind, double breite, double flex) : kind_(std::move(kind)), b_(breite), flex_(flex)
    {
    }
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung& m, double breite) const override
    {
        // A child 200 high at its width of 400 takes 150 when 300 are available.
        return kind_->hoehe(m, b_) * std::min(1.0, breite / b_);
    }
    double flex() const override { return flex_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const double h = kind_->hoehe(z.messung, b_);
        double s = std::min(1.0, r.width() / b_);
        // The height can limit further than hoehe() assumed: the same child in a rectangle of 300
        // by 100 is scaled by 0.5, not 0.75.
        if (h > 0) s = std::min(s, r.height() / h);
        if (s <= 0) return;
        z.maler.save();
        // Moving comes before scaling, since the corner is given in the coordinates of the parent.
        z.maler.translate(r.topLeft());
        z.maler.scale(s, s);
        kind_->zeichne(z, QRectF(0, 0, b_, h));
        z.maler.restore();
    }

  private:
    ElementPtr kind_;
    double b_, flex_;
};

// Places children freely on an area of fixed size, in rectangles relative to its top left corner.
// Later children cover earlier ones.
class Stapel : public Element
{
  public:
    Stapel(double b, double h, std::vector<Platzierung> kinder) : b_(b), h_(h), kinder_(std::move(kinder)) {}
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung&, double) const override { return h_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        z.maler.save();
        // Cuts off what sticks out of the area. Intersecting keeps the clip of an enclosing stack
        // in force.
        z.maler.setClipRect(QRectF(r.left(), r.top(), b_, h_), Qt::IntersectClip);
        for (const Platzierung& p : kinder_)
            p.element->zeichne(z, p.rahmen.translated(r.topLeft()));
        z.maler.restore();
    }

  private:
    double b_, h_;
    std::vector<Platzierung> kinder_;
};

// Lets a function draw on a canvas of fixed size. The function is kept and runs again at each
// drawing, so it has to give the same picture every time.
class LeinwandElement : public Element
{
  public:
    LeinwandElement(double b, double h, std::function<void(Leinwand&)> malen)
        : b_(b), h_(h), malen_(std::move(malen))
    {
    }
    double natuerlicheBreite(const Messung&) const override { return b_; }
    double hoehe(const Messung&, double) const override { return h_; }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        z.maler.save();
        z.maler.translate(r.topLeft());
        z.maler.setRenderHint(QPainter::Antialiasing, true);
        // The canvas needs the height to turn its upward y axis into the downward one of the
        // painter.
        Leinwand l(z.maler, h_);
        malen_(l);
        z.maler.restore();
    }

  private:
    double b_, h_;
    std::function<void(Leinwand&)> malen_;
};

// The table layout for one total width; the indexes match the columns and rows of the table.
struct TabellenSatz
{
    std::vector<double> spaltenBreiten;
    std::vector<double> reihenHoehen;
};

// Arranges cells in columns of common width. setze() computes the layout for measuring, drawing
// and cutting; in a flow each row becomes one piece that knows the header rows to repeat above it.
class Tabelle : public Element
{
  public:
    Tabelle(std::vector<TabellenSpalte> s, std::vector<TabellenReihe> r, TabellenOptionen o)
        : spalten_(std::move(s)), reihen_(std::move(r)), o_(o)
    {
    }
    double natuerlicheBreite(const Messung& m) const override
    {
        const auto b = natuerlicheSpaltenBreiten(m);
        return std::accumulate(b.begin(), b.end(), 0.0);
    }
    double hoehe(const Messung& m, double breite) const override
    {
        const TabellenSatz satz = setze(m, breite);
        return std::accumulate(satz.reihenHoehen.begin(), satz.reihenHoehen.end(), 0.0);
    }
    void zeichne(Zeichner& z, const QRectF& r) const override
    {
        const TabellenSatz satz = setze(z.messung, r.width());
        double y = r.top();
        for (std::size_t i = 0; i < reihen_.size(); ++i) {
            // The separator belongs to the top of a row, so the first row has none.
            zeichneReihe(z, satz, i, r.left(), y, r.width(), i > 0);
            y += satz.reihenHoehen[i];
        }
    }
    void zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const override
    {
        auto satz = std::make_shared<const TabellenSatz>(setze(m, breite));
        auto kopf = std::make_shared<std::vector<FlussStueck>>();
        // Only the unbroken run of header rows at the start is repeated. A header row after the
        // first body row is treated as body.
        bool kopfBereich = true;
        for (std::size_t i = 0; i < reihen_.size(); ++i) {
            FlussStueck s;
            s.hoehe = satz->reihenHoehen[i];
            const bool linie = i > 0;
            s.zeichne = [this, satz, i, linie](Zeichner& z, double x, double y, double b) {
                zeichneReihe(z, *satz, i, x, y, b, linie);
            };
            if (kopfBereich && reihen_[i].kopf) {
                s.istKopf = true;
                // Keeps the header from standing alone at the bottom of a page.
                s.mitNaechstem = true;
                kopf->push_back(s);
            } else {
                kopfBereich = false;
                // Body rows share one list of header rows. It is complete by now, since the header
                // run ends before the first body row.
                if (!kopf->empty()) s.kopf = kopf;
                s.mitNaechstem = reihen_[i].mitNaechster;
            }
            stuecke.push_back(std::move(s));
        }
        // Index of the first body piece in the common list. With 5 pieces from earlier elements, 1
        // header row and 20 body rows it is 26 - 20 = 6.
        halteZusammen(stuecke, stuecke.size() - (reihen_.size() - kopf->size()));
    }

  private:
    // Which body rows move to the next page together, so a break strands no small piece: a short
    // table stays whole; else a heading keeps its first rows, the last rows (the totals) keep the
    // rows above them, and a group heading keeps its rows. The flow gives up a chain that does not
    // fit a page.
    void halteZusammen(std::vector<FlussStueck>& stuecke, std::size_t erste) const
    {
        // The body rows of this table are the last pieces in the list, so the rest of it from
        // erste on is their number.
        const std::size_t n = stuecke.size() - erste;
        if (n == 0) return;
        const std::size_t kopfReihen = reihen_.size() - n;
        // The flag ties a row to its successor, so row bis itself is not marked and the chain can
        // end there. Indexes past the last row are ignored.
        auto kette = [&](std::size_t von, std::size_t bis) { // body rows [von, bis]
            for (std::size_t i = von; i < bis && i < n; ++i)
                stuecke[erste + i].mitNaechstem = true;
        };
        if (n <= kurzeTabelle) return kette(0, n - 1);
        // With 20 body rows this ties rows 0 to 2 together and the next line rows 17 to 19. At
        // least 16 rows are left at this point, so the subtraction cannot wrap around.
        kette(0, randReihen - 1);
        kette(n - randReihen, n - 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (!reihen_[kopfReihen + i].mitNaechster) continue;
            // Finds the last row before the next group heading. With headings at 4 and 10 the
            // first group ends at 9; its 6 rows are few enough to stay together. A group of more
            // than 15 rows, heading included, keeps just its first three.
            std::size_t ende = i + 1;
            while (ende + 1 < n && !reihen_[kopfReihen + ende + 1].mitNaechster)
                ++ende;
            kette(i, ende - i + 1 <= kurzeTabelle ? ende : i + randReihen - 1);
        }
    }
    static constexpr std::size_t kurzeTabelle = 15;
    static constexpr std::size_t randReihen = 3;

    // The widest cell decides for each column. Cells beyond the defined columns are ignored, and a
    // column without content gets 0.
    std::vector<double> natuerlicheSpaltenBreiten(const Messung& m) const
    {
        std::vector<double> b(spalten_.size(), 0.0);
        for (const auto& reihe : reihen_)
            for (std::size_t k = 0; k < reihe.zellen.size() && k < b.size(); ++k)
                if (reihe.zellen[k].inhalt)
                    b[k] = std::max(b[k], reihe.zellen[k].inhalt->natuerlicheBreite(m));
        return b;
    }
    TabellenSatz setze(const Messung& m, double breite) const
    {
        TabellenSatz satz;
        satz.spaltenBreiten.assign(spalten_.size(), 0.0);
        double flexSumme = 0, fest = 0;
        bool eigeneBreiten = false;
        for (const auto& s : spalten_) {
            flexSumme += s.flex;
            if (s.flex <= 0) eigeneBreiten = true;
        }
        // If all columns are flexible, their natural widths are not needed and measuring each cell
        // is saved.
        const std::vector<double> natuerlich =
            eigeneBreiten ? natuerlicheSpaltenBreiten(m) : std::vector<double>(spalten_.size(), 0.0);
        for (std::size_t k = 0; k < spalten_.size(); ++k)
            if (spalten_[k].flex <= 0) fest += natuerlich[k];
        // Columns without flex are compressed in proportion if they do not fit: 600 in a width of
        // 500 gives a factor of about 0.83, and nothing remains for flexible columns.
        double stauchen = fest > breite && fest > 0 ? breite / fest : 1.0;
        // Without flexible columns the fixed ones can also be stretched to fill the width: 400 in
        // 500 gives 1.25.
        if (o_.breiteFuellen && flexSumme <= 0 && fest > 0) stauchen = breite / fest;
        const double rest = std::max(0.0, breite - fest * stauchen);
        for (std::size_t k = 0; k < spalten_.size(); ++k)
            satz.spaltenBreiten[k] =
                spalten_[k].flex > 0 ? rest * spalten_[k].flex / flexSumme : natuerlich[k] * stauchen;
        // Comes after the widths, because wrapping cells get their height from them. The tallest
        // cell sets the height of the row; a row without content gets 0.
        for (const auto& reihe : reihen_) {
            double h = 0;
            for (std::size_t k = 0; k < reihe.zellen.size() && k < spalten_.size(); ++k)
                if (reihe.zellen[k].inhalt)
                    h = std::max(h, reihe.zellen[k].inhalt->hoehe(m, satz.spaltenBreiten[k]));
            satz.reihenHoehen.push_back(h);
        }
        return satz;
    }
    void zeichneReihe(Zeichner& z, const TabellenSatz& satz, std::size_t i, double x, double y, double breite,
                      bool linie) const
    {
        const TabellenReihe& reihe = reihen_[i];
        const double h = satz.reihenHoehen[i];
        // Covers the width that was passed in, even where the columns together are narrower.
        if (reihe.hintergrund) z.maler.fillRect(QRectF(x, y, breite, h), *reihe.hintergrund);
        double cx = x;
        for (std::size_t k = 0; k < spalten_.size(); ++k) {
            const double b = satz.spaltenBreiten[k];
            // A row may have fewer cells than there are columns; the position still moves on, so
            // what follows stays in its column.
            if (k < reihe.zellen.size() && reihe.zellen[k].inhalt) {
                const auto& zelle = reihe.zellen[k];
                const double ch = zelle.inhalt->hoehe(z.messung, b);
                double cy = y;
                if (zelle.vertikal == VAusrichtung::mitte) cy += (h - ch) / 2;
                if (zelle.vertikal == VAusrichtung::unten) cy += h - ch;
                zelle.inhalt->zeichne(z, QRectF(cx, cy, b, ch));
            }
            cx += b;
        }
        if (linie && o_.trennLinie && o_.trennLinie->staerke > 0) {
            const double s = o_.trennLinie->staerke;
            // Centred on the border between two rows and painted after the background, which would
            // otherwise cover its lower half.
            z.maler.fillRect(QRectF(x, y - s / 2, breite, s), o_.trennLinie->farbe);
        }
    }

    std::vector<TabellenSpalte> spalten_;
    std::vector<TabellenReihe> reihen_;
    TabellenOptionen o_;
};

} // namespace

// Measures text for one device and converts to points. The device is not owned and has to outlive
// this object. Its resolution is read once here, so a later change would make the factor wrong.
Messung::Messung(QPaintDevice* geraet, QString schriftFamilie)
    : geraet_(geraet), familie_(std::move(schriftFamilie)), faktor_(geraet->logicalDpiX() / 72.0)
{
}

QFont Messung::schrift(const TextStil& stil) const
{
    QFont f(familie_);
    f.setPointSizeF(stil.groesse);
    f.setBold(stil.fett);
    // Hinting would fit the glyphs to the dot grid; without it their widths follow the font size
    // more evenly, which shrinking a text to its box relies on.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double Messung::textBreite(const TextStil& stil, const QString& text) const
{
    // The metrics are those of the output device and come in its dots, so they are divided back
    // into points.
    return QFontMetricsF(schrift(stil), geraet_).horizontalAdvance(text) / faktor_;
}

double Messung::zeilenHoehe(const TextStil& stil) const
{
    return QFontMetricsF(schrift(stil), geraet_).height() / faktor_;
}

double Messung::oberlaenge(const TextStil& stil) const
{
    return QFontMetricsF(schrift(stil), geraet_).ascent() / faktor_;
}

// Default for elements that cannot be split: the whole element becomes one piece with the height
// measured here. The piece refers to the element without owning it.
void Element::zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const
{
    FlussStueck s;
    s.hoehe = hoehe(m, breite);
    s.zeichne = [this, h = s.hoehe](Zeichner& z, double x, double y, double b) {
        zeichne(z, QRectF(x, y, b, h));
    };
    stuecke.push_back(std::move(s));
}

ElementPtr text(std::string inhalt, TextStil stil, HAusrichtung ausrichtung)
{
    return std::make_shared<Text>(q(inhalt), stil, ausrichtung);
}

ElementPtr absatz(std::string inhalt, TextStil stil, AbsatzOptionen optionen)
{
    return std::make_shared<Absatz>(q(inhalt), stil, optionen);
}

ElementPtr abstand(double hoehe)
{
    return std::make_shared<Abstand>(0, hoehe, 0, false);
}

// Has an effect in rows; in a column it takes no height.
ElementPtr breiteAbstand(double breite)
{
    return std::make_shared<Abstand>(breite, 0, 0, false);
}

// Takes its share of the free space in a row or column that is drawn into a given rectangle.
ElementPtr flexAbstand(double flex)
{
    return std::make_shared<Abstand>(0, 0, flex, false);
}

ElementPtr seitenumbruch()
{
    return std::make_shared<Abstand>(0, 0, 0, true);
}

ElementPtr linie(double staerke, QColor farbe)
{
    return std::make_shared<Linie>(staerke, farbe);
}

ElementPtr spalte(std::vector<ElementPtr> kinder, bool mitNaechstem)
{
    return std::make_shared<Spalte>(std::move(kinder), mitNaechstem);
}

ElementPtr zeile(std::vector<Kind> kinder, VAusrichtung ausrichtung)
{
    return std::make_shared<Zeile>(std::move(kinder), ausrichtung);
}

ElementPtr mitFlex(ElementPtr element, double flex)
{
    return std::make_shared<MitFlex>(std::move(element), flex);
}

ElementPtr box(ElementPtr kind, BoxOptionen optionen)
{
    return std::make_shared<Box>(std::move(kind), optionen);
}

ElementPtr bild(QImage b, double hoehe)
{
    return std::make_shared<Bild>(std::move(b), hoehe);
}

ElementPtr verkleinertBisPassend(ElementPtr kind, double breite, double flex)
{
    return std::make_shared<Verkleinert>(std::move(kind), breite, flex);
}

ElementPtr stapel(double breite, double hoehe, std::vector<Platzierung> kinder)
{
    return std::make_shared<Stapel>(breite, hoehe, std::move(kinder));
}

ElementPtr leinwand(double breite, double hoehe, std::function<void(Leinwand&)> malen)
{
    return std::make_shared<LeinwandElement>(breite, hoehe, std::move(malen));
}

ElementPtr tabelle(std::vector<TabellenSpalte> spalten, std::vector<TabellenReihe> reihen,
                   TabellenOptionen optionen)
{
    return std::make_shared<Tabelle>(std::move(spalten), std::move(reihen), optionen);
}

// A drawing surface with its origin at the bottom left and y pointing up. Path calls collect an
// outline that strich() or fuelle() then paints and discards; pen, colour and dash settings stay
// until they are changed.
Leinwand::Leinwand(QPainter& maler, double hoehe) : maler_(maler), hoehe_(hoehe)
{
    stift_.setWidthF(1);
    stift_.setCapStyle(Qt::FlatCap);
    stift_.setJoinStyle(Qt::MiterJoin);
    pfad_.setFillRule(Qt::WindingFill);
}

void Leinwand::bewegeZu(double x, double y)
{
    // At a height of 100, y = 30 lies 70 below the top edge. The other path calls convert in the
    // same way.
    pfad_.moveTo(x, hoehe_ - y);
}

void Leinwand::linieZu(double x, double y)
{
    pfad_.lineTo(x, hoehe_ - y);
}

void Leinwand::kurveZu(double x1, double y1, double x2, double y2, double x3, double y3)
{
    pfad_.cubicTo(x1, hoehe_ - y1, x2, hoehe_ - y2, x3, hoehe_ - y3);
}

void Leinwand::schliesse()
{
    pfad_.closeSubpath();
}

void Leinwand::strich()
{
    // Works on a copy, so that colour and dashes are applied just for this stroke and stift_ keeps
    // the plain settings.
    QPen stift = stift_;
    stift.setColor(farbe_);
    if (!muster_.empty()) {
        // Qt counts dash lengths in pen widths.
        const double b = stift.widthF() > 0 ? stift.widthF() : 1.0;
        // Lengths of 6 and 3 at a line width of 2 become 3 and 1.5, so the dashes keep their
        // length when the width changes.
        QList<qreal> muster;
        for (double m : muster_)
            muster.push_back(m / b);
        stift.setDashPattern(muster);
    }
    maler_.strokePath(pfad_, stift);
    // Starts the next outline empty. The fill rule has to be set again, since a new path begins
    // with the odd-even rule.
    pfad_ = QPainterPath();
    pfad_.setFillRule(Qt::WindingFill);
}

// Uses the same colour as strich() and also discards the outline, so a shape that is to be filled
// and stroked has to be built twice.
void Leinwand::fuelle()
{
    maler_.fillPath(pfad_, farbe_);
    pfad_ = QPainterPath();
    pfad_.setFillRule(Qt::WindingFill);
}

void Leinwand::linienBreite(double b)
{
    stift_.setWidthF(b);
}

void Leinwand::farbe(QColor f)
{
    farbe_ = f;
}

// Lengths are in canvas units, not in pen widths; an empty pattern brings back the solid line.
void Leinwand::strichMuster(std::vector<double> muster)
{
    muster_ = std::move(muster);
}

void Leinwand::verbindung(Qt::PenJoinStyle art)
{
    stift_.setJoinStyle(art);
}

void Leinwand::linienEnde(Qt::PenCapStyle art)
{
    stift_.setCapStyle(art);
}

} // namespace kwx::pdf
