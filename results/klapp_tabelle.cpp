/*
 * Flattens a tree of result rows into the currently visible ones and shows them as a strip list or
 * a grid. baue() gets the visible rows from sichtbareZeilen() and makes one ZeilenZelle for each;
 * unless there is exactly one column, a Gitter sets a painted, sideways scrolling value area
 * beside those cells. A click runs schalte(), which changes the open paths in the shared state and
 * queues another baue(). The visible rows point into zeilen_, so that vector must stay unchanged
 * while the widgets live.
 */
#include "results/klapp_tabelle.h"

#include "core/formatierung.h"
#include "core/qt/symbole.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/rad_seitwaerts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kwx {

namespace {

// Label cells are widgets and value cells are painted, so the two halves of the grid line up only
// because both use these two heights. Five visible rows take 56 + 5 * 40 = 256 px.
constexpr int zeilenHoehe = 40;
constexpr int kopfHoehe = 56;
const QColor kopfHintergrund{0xDB, 0xEF, 0xF9};
const QColor kopfText{0x17, 0x40, 0x6D};
const QColor zellenRand{0xE3, 0xEC, 0xF3};
const QColor trennFarbe{0xD5, 0xE3, 0xEE};
const QColor pfeilFarbe{0x19, 0x7D, 0xD2};
const ZeilenStil detailStil{QColor(0xF7, 0xFB, 0xFE), QColor(0x5A, 0x6B, 0x78), 13, false};

// A size of 13.5 px becomes 10.125 pt. maleBetrag() relies on the size being set in points,
// because pointSizeF() returns -1 for a font that was set in pixels.
QFont schrift(double pixel, bool fett)
{
    QFont f;
    // Sizes are pixels on screen; Qt takes fractional sizes in points at 96 dpi.
    f.setPointSizeF(pixel * 0.75);
    f.setBold(fett);
    return f;
}

// Depth wins over kind: a sum or result row nested below another row gets the plain detail look.
ZeilenStil stilFuer(const SichtbareZeile& z)
{
    return z.tiefe > 0 ? detailStil : tabellenZeilenStil(z.eintrag->art);
}

// At most two lines, the second cut with an ellipsis.
void maleZweiZeilen(QPainter& p, const QRectF& feld, const QString& text)
{
    const QFontMetricsF fm(p.font());
    if (fm.horizontalAdvance(text) <= feld.width()) {
        p.drawText(feld, Qt::AlignVCenter | Qt::AlignLeft, text);
        return;
    }
    const QStringList woerter = text.split(QLatin1Char(' '));
    QString erste;
    int i = 0;
    // Fills the first line greedily with whole words. The first word is taken even when it is too
    // wide, so the line is never left blank for it; elidedText() then shortens it. Afterwards i is
    // the index of the first word that goes to the second line.
    for (; i < woerter.size(); ++i) {
        const QString versuch = erste.isEmpty() ? woerter[i] : erste + QLatin1Char(' ') + woerter[i];
        if (fm.horizontalAdvance(versuch) > feld.width() && !erste.isEmpty()) break;
        erste = versuch;
    }
    const QString rest = woerter.mid(i).join(QLatin1Char(' '));
    const double h = fm.height();
    // One line is centred on the middle of the field, two lines meet there. With a middle of 20
    // and a line height of 16 the text starts at 12 or at 4.
    const double oben = feld.center().y() - (rest.isEmpty() ? h / 2 : h);
    p.drawText(QRectF(feld.left(), oben, feld.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(erste, Qt::ElideRight, feld.width()));
    if (!rest.isEmpty())
        p.drawText(QRectF(feld.left(), oben + h, feld.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(rest, Qt::ElideRight, feld.width()));
}

// Right-aligned amount, scaled down (never up) to fit the cell.
void maleBetrag(QPainter& p, const QRectF& feld, const QString& text)
{
    const QFont grund = p.font();
    const double breite = QFontMetricsF(grund).horizontalAdvance(text);
    if (breite > feld.width() && breite > 0) {
        QFont klein = grund;
        // Text width grows roughly in step with the font size, so the ratio of the widths gives
        // the new size: 120 px of text in an 88 px cell turns 10.125 pt into 7.425 pt. The old
        // font is put back at the end so that the next text drawn with this painter starts at full
        // size.
        klein.setPointSizeF(grund.pointSizeF() * feld.width() / breite);
        p.setFont(klein);
    }
    p.drawText(feld, Qt::AlignRight | Qt::AlignVCenter, text);
    p.setFont(grund);
}

// A row label cell (grid) or a whole strip (list); tappable when the row has detail rows, checked
// while open so accessibility reports the expanded state.
class ZeilenZelle : public QAbstractButton
{
  public:
    ZeilenZelle(const SichtbareZeile& z, bool offen, std::optional<QString> betrag, int hoehe, double einzug,
                double pfeilGroesse, bool pfeilDavor)
        : stil_(stilFuer(z)), text_(QString::fromStdString(z.eintrag->bezeichnung)),
          betrag_(std::move(betrag)), hatKinder_(!z.eintrag->unterzeilen.empty()), einzug_(einzug),
          pfeil_(pfeilGroesse), davor_(pfeilDavor)
    {
        setFixedHeight(hoehe);
        setText(text_);
        setAccessibleName(text_);
        // Must come before setChecked(), which has no effect on a button that is not checkable. A
        // row without detail rows therefore stays unchecked and draws no arrow.
        setCheckable(hatKinder_);
        setChecked(offen);
        setEnabled(true);
        setFocusPolicy(hatKinder_ ? Qt::TabFocus : Qt::NoFocus);
        if (hatKinder_) setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), stil_.hintergrund);
        p.fillRect(QRectF(0, height() - 1, width(), 1), zellenRand);
        double x = einzug_;
        if (hatKinder_) {
            // With davor_ the arrow hangs to the left of the indent and the label stays put:
            // indent 40 and arrow 18 put it at 40 - 18 - 4 = 18. Otherwise the arrow sits at the
            // indent and pushes the label right, from 12 to 12 + 18 + 4 = 34.
            const double px = davor_ ? x - pfeil_ - 4 : x;
            maleSymbol(p, isChecked() ? Symbol::aufklappen : Symbol::chevronRechts,
                       QRectF(px, (height() - pfeil_) / 2.0, pfeil_, pfeil_), pfeilFarbe);
            if (!davor_) x += pfeil_ + 4;
        }
        p.setFont(schrift(stil_.pixel, stil_.fett));
        p.setPen(stil_.text);
        double rechts = width() - 12;
        if (betrag_) {
            // The amount takes the width it needs first and the label gets what is left, so a long
            // label wraps or is shortened but the amount is not. The extra pixel keeps rounding
            // from clipping the text.
            const double bw = QFontMetricsF(p.font()).horizontalAdvance(*betrag_);
            p.drawText(QRectF(rechts - bw, 0, bw + 1, height()), Qt::AlignRight | Qt::AlignVCenter, *betrag_);
            rechts -= bw + 12;
        }
        maleZweiZeilen(p, QRectF(x, 0, std::max(0.0, rechts - x), height()), text_);
        if (hasFocus()) {
            p.setPen(QPen(pfeilFarbe, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 1, width() - 2, height() - 3));
        }
    }
    void nextCheckState() override {} // the table rebuilds with the new state

  private:
    ZeilenStil stil_;
    QString text_;
    std::optional<QString> betrag_;
    bool hatKinder_;
    double einzug_;
    double pfeil_;
    bool davor_;
};

QString betragText(double v, bool mitSymbol)
{
    BetragOptionen o;
    o.mitSymbol = mitSymbol;
    return QString::fromStdString(formatiereBetrag(v, o));
}

// A path is the labels from the top row down, joined with "/". Siblings with the same label share
// a path and so open and close together. Closing a row removes only its own path: with "A" and
// "A/B" open, closing "A" hides everything below it, and opening it again shows "B" still open.
void sammle(const TabellenZeile& z, const std::string& pfad, int tiefe, const std::set<std::string>& offen,
            std::vector<SichtbareZeile>& aus)
{
    aus.push_back({pfad, tiefe, &z});
    if (z.unterzeilen.empty() || !offen.count(pfad)) return;
    for (const TabellenZeile& u : z.unterzeilen)
        sammle(u, pfad + "/" + u.bezeichnung, tiefe + 1, offen, aus);
}

} // namespace

// The result points into `zeilen`, so the caller has to keep that vector alive and unchanged for
// as long as it uses the rows. Paths in the set that match no row are ignored.
std::vector<SichtbareZeile> sichtbareZeilen(const std::vector<TabellenZeile>& zeilen,
                                            const std::set<std::string>& offenePfade)
{
    std::vector<SichtbareZeile> aus;
    for (const TabellenZeile& z : zeilen)
        sammle(z, z.bezeichnung, 0, offenePfade, aus);
    return aus;
}

ZeilenStil tabellenZeilenStil(ZeilenArt art)
{
    switch (art) {
    case ZeilenArt::gruppe:
        return {QColor(0xF4, 0xF8, 0xFB), QColor(0x17, 0x40, 0x6D), 13.5, true};
    case ZeilenArt::summe:
        return {QColor(0xEE, 0xF6, 0xFC), QColor(0x17, 0x40, 0x6D), 13.5, true};
    case ZeilenArt::ergebnis:
        return {QColor(0x17, 0x40, 0x6D), Qt::white, 13.5, true};
    // Normal rows leave the switch and take the final return, which also catches a value outside
    // the enum.
    case ZeilenArt::normal:
        break;
    }
    return {Qt::white, QColor(0x17, 0x26, 0x2F), 13.5, false};
}

GitterMasse gitterMasse(double breite, int spalten)
{
    GitterMasse m;
    // Width 800 with 4 columns: 304 is capped to 260, and (800 - 260 - 1) / 4 = 134.75 px each, no
    // scrolling. Width 400 with 3 columns: 152 for the first, and 82.3 px each would be too
    // narrow, so they get 108 and the grid scrolls. The 1 is the separator; the max() avoids
    // dividing by zero when there are no columns.
    m.erste = std::clamp(0.38 * breite, 130.0, 260.0);
    const double rest = (breite - m.erste - 1) / std::max(1, spalten);
    m.rollt = rest < 108;
    m.spalte = m.rollt ? 108 : rest;
    return m;
}

// The grid form: a fixed first column, a separator and value columns that scroll sideways.
class KlappTabelle::Gitter : public QWidget
{
  public:
    // Only builds the parts and sets the heights. The widths depend on the space available and are
    // set in resizeEvent(), so masse_ is zero until the first resize.
    Gitter(KlappTabelle& tabelle, std::vector<SichtbareZeile> sichtbar)
        : tabelle_(tabelle), sichtbar_(std::move(sichtbar))
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);

        erste_ = new QWidget;
        auto* el = new QVBoxLayout(erste_);
        el->setContentsMargins(0, 0, 0, 0);
        el->setSpacing(0);
        leiste_ = new QScrollBar(Qt::Horizontal);
        leiste_->setObjectName(QStringLiteral("tabelle_rollbalken"));
        // The hidden bar keeps its height, and the label column has a spacer of the same height on
        // top. Without either of them the labels would sit higher or lower than their values.
        QSizePolicy platz = leiste_->sizePolicy();
        platz.setRetainSizeWhenHidden(true);
        leiste_->setSizePolicy(platz);
        // The bar follows the value area's range, which stays 0 when every column fits.
        leiste_->setRange(0, 0);
        leiste_->setVisible(false);
        ersteAbstand_ = new QWidget;
        ersteAbstand_->setFixedHeight(leiste_->sizeHint().height());
        el->addWidget(ersteAbstand_);
        auto* kopf =
            new KopfZelle(QString::fromStdString(uebersetze("Position")), Qt::AlignLeft | Qt::AlignBottom);
        el->addWidget(kopf);
        for (const SichtbareZeile& z : sichtbar_) {
            const bool offen = tabelle_.zustand_->offenePfade.count(z.pfad) > 0;
            auto* zelle =
                new ZeilenZelle(z, offen, std::nullopt, zeilenHoehe, 12 + 16.0 * z.tiefe, 18, false);
            if (!z.eintrag->unterzeilen.empty()) {
                zelle->setObjectName(QString::fromStdString("klappen_" + z.pfad));
                // The handler gets its own copy of the path and the table's pointer, since it must
                // not depend on the loop variable. The table is also the context object, so the
                // connection ends with it.
                const std::string pfad = z.pfad;
                QObject::connect(zelle, &QAbstractButton::clicked, &tabelle_,
                                 [t = &tabelle_, pfad] { t->schalte(pfad); });
            }
            el->addWidget(zelle);
        }
        el->addStretch(1);
        l->addWidget(erste_);

        auto* trenn = new QWidget;
        trenn->setFixedWidth(1);
        trenn->setStyleSheet(QStringLiteral("background: %1;").arg(trennFarbe.name()));
        l->addWidget(trenn);

        auto* rechts = new QWidget;
        auto* rl = new QVBoxLayout(rechts);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        rl->addWidget(leiste_);
        flaeche_ = new QScrollArea;
        flaeche_->setFrameShape(QFrame::NoFrame);
        // The area's own bar stays hidden but still does the scrolling. leiste_ is the visible one
        // above the header: its value is passed down to the hidden bar, and the hidden bar's range
        // is passed up to it.
        flaeche_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        flaeche_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        werte_ = new WerteFlaeche(*this);
        flaeche_->setWidget(werte_);
        flaeche_->setWidgetResizable(false);
        radSeitwaerts(flaeche_, leiste_);
        rl->addWidget(flaeche_);
        l->addWidget(rechts, 1);

        QObject::connect(leiste_, &QScrollBar::valueChanged, this, [this](int v) {
            flaeche_->horizontalScrollBar()->setValue(v);
            // A clamp while the rebuilt grid is laid out is no move of the user's.
            if (!ordnetAn_) tabelle_.zustand_->scrollPosition = v;
        });
        QObject::connect(flaeche_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                         [this](int min, int max) {
                             // setRange() may clamp the value and setValue() changes it, and both
                             // emit valueChanged. The flag keeps those changes out of the stored
                             // position: with 300 stored and a range of 0 to 200 the bar goes to
                             // 200, but 300 is kept and comes back once the range allows it.
                             ordnetAn_ = true;
                             leiste_->setRange(min, max);
                             leiste_->setPageStep(flaeche_->horizontalScrollBar()->pageStep());
                             leiste_->setValue(std::clamp(tabelle_.zustand_->scrollPosition, min, max));
                             ordnetAn_ = false;
                             // No bar where nothing scrolls; its place stays so the rows do not move.
                             leiste_->setVisible(max > min);
                         });
        // The area is exactly as high as its content, so it needs no vertical scrolling and the
        // page can scroll the whole table.
        const int hoehe = kopfHoehe + zeilenHoehe * static_cast<int>(sichtbar_.size());
        flaeche_->setFixedHeight(hoehe);
        setFixedHeight(hoehe + leiste_->sizeHint().height());
    }

    GitterMasse masse() const { return masse_; }
    const std::vector<SichtbareZeile>& sichtbar() const { return sichtbar_; }
    const std::vector<Zeitraum>& spalten() const { return tabelle_.spalten_; }
    QScrollBar* leiste() const { return leiste_; }

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        masse_ = gitterMasse(width(), static_cast<int>(tabelle_.spalten_.size()));
        erste_->setFixedWidth(static_cast<int>(std::lround(masse_.erste)));
        // Resizing the value area changes the scroll range of flaeche_, which triggers the
        // rangeChanged handler and with it the restored position. Rounding up keeps the last
        // column from losing a fraction of a pixel.
        werte_->setFixedSize(
            static_cast<int>(std::ceil(masse_.spalte * static_cast<double>(tabelle_.spalten_.size()))),
            flaeche_->height());
        werte_->update();
    }

  private:
    class KopfZelle : public QWidget
    {
      public:
        KopfZelle(QString text, Qt::Alignment ausrichtung) : text_(std::move(text)), ausrichtung_(ausrichtung)
        {
            setFixedHeight(kopfHoehe);
        }

      protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), kopfHintergrund);
            p.fillRect(QRectF(0, height() - 1, width(), 1), zellenRand);
            p.setFont(schrift(13.5, true));
            p.setPen(kopfText);
            p.drawText(QRectF(12, 0, width() - 24, height() - 10), ausrichtung_, text_);
        }

      private:
        QString text_;
        Qt::Alignment ausrichtung_;
    };

    // Header and value cells of all columns, painted in one go; dragging scrolls sideways.
    class WerteFlaeche : public QWidget
    {
      public:
        explicit WerteFlaeche(Gitter& gitter) : gitter_(gitter) { setCursor(Qt::OpenHandCursor); }

      protected:
        void paintEvent(QPaintEvent* e) override
        {
            QPainter p(this);
            const auto& spalten = gitter_.spalten();
            const double s = gitter_.masse_.spalte;
            const QRectF sicht = e->rect();
            for (std::size_t c = 0; c < spalten.size(); ++c) {
                const double x = static_cast<double>(c) * s;
                // Columns outside the exposed strip are skipped, so the cost of scrolling follows
                // the visible columns and not the whole plan.
                if (x + s < sicht.left() || x > sicht.right()) continue;
                p.fillRect(QRectF(x, 0, s, kopfHoehe), kopfHintergrund);
                p.fillRect(QRectF(x, kopfHoehe - 1, s, 1), zellenRand);
                p.setFont(schrift(13.5, true));
                p.setPen(kopfText);
                p.drawText(QRectF(x + 8, 0, s - 20, kopfHoehe - 10), Qt::AlignRight | Qt::AlignBottom,
                           QString::fromStdString(spalten[c].bezeichnung));
                for (std::size_t r = 0; r < gitter_.sichtbar_.size(); ++r) {
                    const SichtbareZeile& z = gitter_.sichtbar_[r];
                    const ZeilenStil stil = stilFuer(z);
                    const QRectF zelle(x, kopfHoehe + static_cast<double>(r) * zeilenHoehe, s, zeilenHoehe);
                    p.fillRect(zelle, stil.hintergrund);
                    p.fillRect(QRectF(x, zelle.bottom() - 1, s, 1), zellenRand);
                    // A row without values, or with fewer values than there are columns, keeps its
                    // background and border but shows no amount.
                    if (!z.eintrag->werte || c >= z.eintrag->werte->size()) continue;
                    p.setFont(schrift(stil.pixel, stil.fett));
                    p.setPen(stil.text);
                    // The margins of 8 and 12 leave 88 px in a column of 108 and put the right
                    // edge of the amount under that of the header text.
                    maleBetrag(p, zelle.adjusted(8, 0, -12, 0), betragText((*z.eintrag->werte)[c], false));
                }
            }
        }
        void mousePressEvent(QMouseEvent* e) override
        {
            // Global coordinates are needed because this widget itself moves while it scrolls;
            // positions relative to it would shift with each step and make the drag jitter.
            zug_ = e->globalPosition().x();
            start_ = gitter_.leiste_->value();
            setCursor(Qt::ClosedHandCursor);
        }
        void mouseMoveEvent(QMouseEvent* e) override
        {
            if (zug_)
                gitter_.leiste_->setValue(start_ -
                                          static_cast<int>(std::lround(e->globalPosition().x() - *zug_)));
        }
        void mouseReleaseEvent(QMouseEvent*) override
        {
            zug_.reset();
            setCursor(Qt::OpenHandCursor);
        }

      private:
        Gitter& gitter_;
        std::optional<double> zug_;
        int start_ = 0;
    };

    KlappTabelle& tabelle_;
    std::vector<SichtbareZeile> sichtbar_;
    GitterMasse masse_;
    QWidget* erste_ = nullptr;
    QWidget* ersteAbstand_ = nullptr;
    QScrollBar* leiste_ = nullptr;
    QScrollArea* flaeche_ = nullptr;
    WerteFlaeche* werte_ = nullptr;
    bool ordnetAn_ = false;
};

// Without a shared state the table makes its own, and open rows and scroll position then last only
// as long as this widget. baue() comes last because it reads all three members.
KlappTabelle::KlappTabelle(std::vector<Zeitraum> spalten, std::vector<TabellenZeile> zeilen,
                           std::shared_ptr<KlappTabelleZustand> zustand, const QString& schluessel,
                           QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(0, 0, 0, 0), eltern), spalten_(std::move(spalten)),
      zeilen_(std::move(zeilen)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<KlappTabelleZustand>())
{
    setObjectName(schluessel.isEmpty() ? QStringLiteral("klapp_tabelle") : schluessel);
    baue();
}

KlappTabelle::~KlappTabelle() = default;

GitterMasse KlappTabelle::masse() const
{
    return gitter_ ? gitter_->masse() : GitterMasse{};
}

void KlappTabelle::schalte(const std::string& pfad)
{
    auto& offen = zustand_->offenePfade;
    // erase() returns 0 when the path was not open, and only then is it inserted, so one call
    // toggles either way. The state changes at once, the widgets only when the timer fires.
    if (!offen.erase(pfad)) offen.insert(pfad);
    QPointer<KlappTabelle> selbst(this);
    QTimer::singleShot(0, this, [selbst] {
        if (selbst) selbst->baue();
    });
}

void KlappTabelle::baue()
{
    if (inhalt_) {
        // Deletion waits for the event loop, so the old content is hidden first; the layout
        // ignores hidden widgets, and the old and new content do not share the card in the
        // meantime. Clearing gitter_ stops masse() from reading a grid that is about to go.
        inhalt_->hide();
        inhalt_->deleteLater();
        gitter_ = nullptr;
    }
    const auto sichtbar = sichtbareZeilen(zeilen_, zustand_->offenePfade);
    // Only exactly one column gives the list; no columns at all give a grid with just the labels.
    if (!istListe()) {
        gitter_ = new Gitter(*this, sichtbar);
        inhalt_ = gitter_;
        layout()->addWidget(inhalt_);
        return;
    }
    inhalt_ = new QWidget;
    auto* l = new QVBoxLayout(inhalt_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const SichtbareZeile& z : sichtbar) {
        const bool offen = zustand_->offenePfade.count(z.pfad) > 0;
        std::optional<QString> betrag;
        // A row without values gets no amount, which leaves its label the full width. An amount of
        // zero is still shown.
        if (z.eintrag->werte && !z.eintrag->werte->empty())
            betrag = betragText(z.eintrag->werte->front(), true);
        // Detail labels start at 40 px, 20 more per level; their arrow hangs in front of the label.
        const bool detail = z.tiefe > 0;
        const double einzug = detail ? 40.0 + 20.0 * (z.tiefe - 1) : 16.0;
        auto* streifen =
            new ZeilenZelle(z, offen, betrag, detail ? 36 : 44, einzug, detail ? 18 : 20, detail);
        if (detail) streifen->setObjectName(QString::fromStdString("posten_" + z.pfad));
        if (!z.eintrag->unterzeilen.empty()) {
            const std::string pfad = z.pfad;
            QObject::connect(streifen, &QAbstractButton::clicked, this, [this, pfad] { schalte(pfad); });
        }
        l->addWidget(streifen);
    }
    layout()->addWidget(inhalt_);
}

} // namespace kwx
