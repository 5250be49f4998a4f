#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kwx::pdf {

// The page-layout layer of the reports. Every size is in PDF points (1/72 inch); elements are
// immutable descriptions that are measured and painted as often as the layout needs.

struct TextStil
{
    double groesse = 10; // pt
    bool fett = false;
    QColor farbe = Qt::black;
};

enum class HAusrichtung { links, mitte, rechts };
enum class VAusrichtung { oben, mitte, unten };

// Measures texts for one output device. Text is laid out at the device's resolution, so small type
// keeps its exact advances.
class Messung
{
  public:
    Messung(QPaintDevice* geraet, QString schriftFamilie);

    QFont schrift(const TextStil& stil) const;
    double textBreite(const TextStil& stil, const QString& text) const;
    double zeilenHoehe(const TextStil& stil) const;
    double oberlaenge(const TextStil& stil) const;
    // Device pixels per point.
    double faktor() const { return faktor_; }
    QPaintDevice* geraet() const { return geraet_; }

  private:
    QPaintDevice* geraet_;
    QString familie_;
    double faktor_;
};

// A painter set up in points (y down, origin at the page's top left corner).
struct Zeichner
{
    QPainter& maler;
    const Messung& messung;
};

class Element;
using ElementPtr = std::shared_ptr<const Element>;

// A part of an element that the page flow places whole on one page.
struct FlussStueck
{
    double hoehe = 0;
    // Paints the piece with its top left corner at (x, y) and the given width.
    std::function<void(Zeichner&, double x, double y, double breite)> zeichne;
    bool seitenumbruch = false;
    bool abstand = false;      // a gap: dropped at the top of a page
    bool mitNaechstem = false; // never the last piece on a page while more follow
    // Table rows: the header rows to repeat above this piece on a continuation page.
    std::shared_ptr<const std::vector<FlussStueck>> kopf;
    bool istKopf = false;
};

class Element
{
  public:
    virtual ~Element() = default;
    // Width the element takes when nothing constrains it.
    virtual double natuerlicheBreite(const Messung& m) const = 0;
    virtual double hoehe(const Messung& m, double breite) const = 0;
    virtual void zeichne(Zeichner& z, const QRectF& rahmen) const = 0;
    // Share of the remaining space in a column or row; 0 = own size.
    virtual double flex() const { return 0; }
    // Pieces for a multi-page flow; by default the element is one piece.
    virtual void zerlege(const Messung& m, double breite, std::vector<FlussStueck>& stuecke) const;
};

// --- Building blocks -----------------------------------------------------------------------------

// One line of text that never wraps; text wider than its box is set smaller until it fits.
ElementPtr text(std::string inhalt, TextStil stil, HAusrichtung ausrichtung = HAusrichtung::links);

struct AbsatzOptionen
{
    bool blocksatz = false;
    double zeilenAbstand = 0; // extra space between lines
    double abstandDanach = 0;
};
// Wrapping paragraph; splits between lines across pages.
ElementPtr absatz(std::string inhalt, TextStil stil, AbsatzOptionen optionen = {});

// Vertical gap; in a flow dropped at the top of a page.
ElementPtr abstand(double hoehe);
// Fixed horizontal gap in a row.
ElementPtr breiteAbstand(double breite);
// Takes the remaining space of its column or row.
ElementPtr flexAbstand(double flex = 1);
ElementPtr seitenumbruch();
// A horizontal rule across the width.
ElementPtr linie(double staerke, QColor farbe);

struct Kind
{
    ElementPtr element;
    double flex = 0; // 0: the child's own flex
};

// Children one below the other, each given the column's full width (an element narrower than that
// sits at the left). With `mitNaechstem` a flow never ends a page after the column's last piece.
ElementPtr spalte(std::vector<ElementPtr> kinder, bool mitNaechstem = false);
// Children side by side; those with a flex share the width left by the others; vertically aligned.
ElementPtr zeile(std::vector<Kind> kinder, VAusrichtung ausrichtung = VAusrichtung::mitte);
// Gives the element a flex factor in its row or column.
ElementPtr mitFlex(ElementPtr element, double flex);

struct Rahmen
{
    double staerke = 0;
    QColor farbe;
};
struct BoxOptionen
{
    double links = 0, oben = 0, rechts = 0, unten = 0; // inner spacing
    std::optional<double> breite;                      // fixed outer width
    std::optional<double> hoehe;                       // fixed outer height
    std::optional<Rahmen> rahmen;
    std::optional<QColor> hintergrund;
};
ElementPtr box(ElementPtr kind, BoxOptionen optionen);
inline BoxOptionen innenAbstand(double l, double o, double r, double u)
{
    BoxOptionen b;
    b.links = l;
    b.oben = o;
    b.rechts = r;
    b.unten = u;
    return b;
}

// PNG image, `hoehe` high with its proportions kept; an unreadable image takes its space empty.
ElementPtr bild(QImage bild, double hoehe);

// Lays the child out `breite` wide and scales it down as a whole until it fits its box (never up),
// anchored top left.
ElementPtr verkleinertBisPassend(ElementPtr kind, double breite, double flex = 1);

// Children at offsets inside a fixed box, painted in order and clipped to the box.
struct Platzierung
{
    ElementPtr element;
    QRectF rahmen; // relative to the stack's top left corner
};
ElementPtr stapel(double breite, double hoehe, std::vector<Platzierung> kinder);

// Custom painting with y up: (0, 0) is the bottom left corner of the canvas.
class Leinwand
{
  public:
    Leinwand(QPainter& maler, double hoehe);
    void bewegeZu(double x, double y);
    void linieZu(double x, double y);
    void kurveZu(double x1, double y1, double x2, double y2, double x3, double y3);
    void schliesse();
    void strich();
    void fuelle();
    void linienBreite(double b);
    void farbe(QColor f);
    void strichMuster(std::vector<double> muster); // dash and gap lengths in pt; empty = solid
    void verbindung(Qt::PenJoinStyle art);
    void linienEnde(Qt::PenCapStyle art);

  private:
    QPainter& maler_;
    double hoehe_;
    QPainterPath pfad_;
    QPen stift_;
    QColor farbe_ = Qt::black;
    std::vector<double> muster_;
};
ElementPtr leinwand(double breite, double hoehe, std::function<void(Leinwand&)> malen);

// --- Tables --------------------------------------------------------------------------------------

struct TabellenSpalte
{
    double flex = 0; // 0: as wide as its widest cell
};
struct TabellenZelle
{
    ElementPtr inhalt;
    VAusrichtung vertikal = VAusrichtung::oben;
};
struct TabellenReihe
{
    std::vector<TabellenZelle> zellen;
    std::optional<QColor> hintergrund;
    bool kopf = false;         // repeated at the top of every page the table continues on
    bool mitNaechster = false; // never the last row on a page (a group heading)
};
struct TabellenOptionen
{
    std::optional<Rahmen> trennLinie; // between neighbouring rows
    // Columns sized by their content share out the width the table is given.
    bool breiteFuellen = false;
};
// Rows are never split; header rows repeat on continuation pages.
ElementPtr tabelle(std::vector<TabellenSpalte> spalten, std::vector<TabellenReihe> reihen,
                   TabellenOptionen optionen = {});

} // namespace kwx::pdf
