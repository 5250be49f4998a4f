/*
 * Turns the chart painters into widgets with texts, axes and legends. A painter is a value that
 * holds its data through shared pointers to const; `MalFlaeche` keeps it together with the member
 * function to call and runs that on each paint event. The chart constructors derive texts and
 * marks first, then move the data into the painter, so that order matters. The two monthly charts
 * compute mark positions as fractions of the width, which stay valid when the widget is resized.
 * Each chart also sets a spoken description as its accessible name.
 */
#include "results/diagramm_ansichten.h"

#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "shell/start/plan_karte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kwx {

// Calls the stored member function on the stored painter with the widget's current size, so
// nothing here depends on an earlier size.
template <typename Maler> void MalFlaeche<Maler>::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    (maler_.*zeichnen_)(p, QSizeF(size()));
}

// The body of `paintEvent` is visible only in this source file. Each painter type used with
// `MalFlaeche` needs its instantiation here, otherwise the program does not link.
template class MalFlaeche<JahresAchsenMaler>;
template class MalFlaeche<UmsatzKostenMaler>;
template class MalFlaeche<JahresBalkenMaler>;
template class MalFlaeche<KostenDonutMaler>;
template class MalFlaeche<KontostandMaler>;

namespace {

QLabel* textLabel(const std::string& text, int pixel, const QColor& farbe, QWidget* eltern)
{
    auto* l = new QLabel(QString::fromStdString(text), eltern);
    // Keeps Qt from interpreting markup in the text, which its automatic format detection could
    // do.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(pixel);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    return l;
}

// Without margins and spacing, the stacked parts share the same left and right edges, so marks in
// a chart and on the axis below it line up. Gaps are added explicitly by the callers.
QVBoxLayout* spalte(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

std::string betrag(double v)
{
    return formatiereBetrag(v);
}

} // namespace

FarbQuadrat::FarbQuadrat(QColor farbe, QWidget* eltern) : QWidget(eltern), farbe_(farbe)
{
    // Must match the 12 by 12 rectangle drawn in `paintEvent`.
    setFixedSize(12, 12);
}

void FarbQuadrat::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe_);
    p.drawRoundedRect(QRectF(0, 0, 12, 12), 3, 3);
}

DiagrammLegende::DiagrammLegende(std::vector<LegendenEintrag> eintraege, QWidget* eltern)
    : QWidget(eltern), eintraege_(std::move(eintraege))
{
    auto* fluss = new UmbruchLayout(this, 16, 4, false);
    fluss->setContentsMargins(0, 0, 0, 0);
    // Reads the member, because the parameter has already been moved from.
    for (const LegendenEintrag& e : eintraege_) {
        auto* eintrag = new QWidget(this);
        auto* zeile = new QHBoxLayout(eintrag);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(6);
        zeile->addWidget(new FarbQuadrat(e.farbe, eintrag), 0, Qt::AlignVCenter);
        zeile->addWidget(textLabel(e.text, 12, diagrammfarbe::legendenText, eintrag));
        fluss->addWidget(eintrag);
    }
}

// Index 11 picks the twelfth short month name, matching marks that stand for year ends.
JahresAchse::JahresAchse(std::vector<JahresendMarke> marken, QWidget* eltern)
    : MalFlaeche<JahresAchsenMaler>(
          JahresAchsenMaler{std::make_shared<const std::vector<JahresendMarke>>(std::move(marken)),
                            std::string(kurzeMonatsnamen()[11])},
          &JahresAchsenMaler::zeichneJahresAchse, 16, eltern)
{
}

UmsatzKostenDiagramm::UmsatzKostenDiagramm(BreakEvenDaten daten, int startJahr, QWidget* eltern)
    : QWidget(eltern)
{
    const int n = static_cast<int>(daten.umsaetze.size());
    const int erster = daten.startIndex;
    const int letzter = daten.startIndex + n - 1;
    // Spreads the months from edge to edge: with start index 3 and 10 values, month 3 lies at 0,
    // month 11 at 8/9 and month 12 at 1. A single value sits in the middle, which also avoids
    // dividing by zero.
    const auto position = [&](int m) {
        return n == 1 ? 0.5 : static_cast<double>(m - daten.startIndex) / (n - 1);
    };
    jahresenden_ = jahresendMarken(startJahr, erster, letzter, position);
    for (int q : quartalsMarken(erster, letzter))
        quartale_.push_back(position(q));

    // Built while `daten` is still intact; it is moved into the painter further down.
    const std::string urteil = breakEvenText(daten, startJahr);
    // A break-even in the first month shown gets no legend entry: with start index 3, month 3
    // gives none and month 4 does. The text colour depends only on whether there is a break-even
    // month at all.
    const bool mitMarke = daten.breakEvenMonat && *daten.breakEvenMonat > daten.startIndex;
    auto* l = spalte(this);
    auto* text = textLabel(urteil, 13,
                           daten.breakEvenMonat ? QColor(0x0B, 0x5E, 0x4D) : QColor(0x7A, 0x4A, 0x00), this);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("break_even_text"));
    l->addWidget(text);
    l->addSpacing(10);
    l->addWidget(new MalFlaeche<UmsatzKostenMaler>(
        UmsatzKostenMaler{std::make_shared<const BreakEvenDaten>(std::move(daten)), jahresenden_, quartale_},
        &UmsatzKostenMaler::zeichneUmsatzKosten, 170, this));
    l->addSpacing(4);
    // The axis gets the same marks as the drawing above it, so both place the year ends alike.
    l->addWidget(new JahresAchse(jahresenden_, this));
    l->addSpacing(8);
    std::vector<LegendenEintrag> eintraege{{diagrammfarbe::umsatz, uebersetze("Umsatz")},
                                           {diagrammfarbe::kosten, uebersetze("Kosten")}};
    if (mitMarke) eintraege.push_back({diagrammfarbe::breakEven, uebersetze("Break-even")});
    legende_ = new DiagrammLegende(std::move(eintraege), this);
    l->addWidget(legende_);
    setAccessibleName(QString::fromStdString(urteil));
}

// Joins one entry per year with "; " and gives an empty text for an empty list. It puts into words
// what the bars show only as a picture.
std::string jahresvergleichBeschreibung(const std::vector<JahresErgebnis>& jahre)
{
    std::string text;
    for (const JahresErgebnis& j : jahre) {
        if (!text.empty()) text += "; ";
        text += std::to_string(j.jahr) + ": " + uebersetze("Umsatz") + " " + betrag(j.umsatz) + ", " +
                uebersetze("Kosten") + " " + betrag(j.kosten) + ", " + uebersetze("Ergebnis vor Steuern") +
                " " + betrag(j.ergebnisVorSteuern);
    }
    return text;
}

JahresvergleichDiagramm::JahresvergleichDiagramm(std::vector<JahresErgebnis> jahre, QWidget* eltern)
    : QWidget(eltern)
{
    // Description and labels come first: both read `jahre`, which is empty once moved into the
    // painter.
    const std::string beschreibung = jahresvergleichBeschreibung(jahre);
    for (const JahresErgebnis& j : jahre)
        labels_.push_back(jahresKurzLabel(j.jahr, static_cast<int>(jahre.size())));
    auto* l = spalte(this);
    l->addWidget(new MalFlaeche<JahresBalkenMaler>(
        JahresBalkenMaler{std::make_shared<const std::vector<JahresErgebnis>>(std::move(jahre))},
        &JahresBalkenMaler::zeichneJahresBalken, 170, this));
    l->addSpacing(6);
    auto* reihe = new QHBoxLayout;
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    for (const std::string& label : labels_) {
        auto* zelle = textLabel(label, 11, diagrammfarbe::beschriftung, this);
        zelle->setAlignment(Qt::AlignHCenter);
        // Equal cells whatever their text, so each label sits under its slot.
        zelle->setMinimumWidth(1);
        // `Ignored` makes the layout disregard the text's preferred width, so the equal stretch
        // alone decides: four years give each label a quarter of the row.
        zelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        reihe->addWidget(zelle, 1);
    }
    l->addLayout(reihe);
    l->addSpacing(8);
    l->addWidget(new DiagrammLegende({{diagrammfarbe::umsatz, uebersetze("Umsatz")},
                                      {diagrammfarbe::kosten, uebersetze("Kosten")},
                                      {diagrammfarbe::positiv, uebersetze("Ergebnis vor Steuern")}},
                                     this));
    setAccessibleName(QString::fromStdString(beschreibung));
}

// The last year comes from whole years of 12 balances: 36 balances from 2026 give 2026 + 3 - 1 =
// 2028. The amount falls back to 0 without balances, since `back()` on an empty vector is
// undefined.
std::string kontostandBeschreibung(const std::vector<double>& salden, int startJahr)
{
    const int n = static_cast<int>(salden.size());
    return uebersetze("Kontostand von {0} bis {1}, am Ende {2}",
                      std::vector<std::string>{std::to_string(startJahr),
                                               std::to_string(startJahr + n / 12 - 1),
                                               betrag(salden.empty() ? 0.0 : salden.back())});
}

KontostandDiagramm::KontostandDiagramm(std::vector<double> salden, int startJahr,
                                       std::vector<Zusatzreihe> zusatzreihen, const QString& schluessel,
                                       QWidget* eltern)
    : QWidget(eltern)
{
    const int n = static_cast<int>(salden.size());
    // Balances belong to the end of a month, so month 0 lies one step in from the left edge,
    // unlike in the revenue chart. With 36 values, month 11 lies at 12/36, a third of the width,
    // and month 35 at 1.
    const auto position = [n](int m) { return static_cast<double>(m + 1) / n; };
    jahresenden_ = jahresendMarken(startJahr, 0, n - 1, position);
    std::vector<double> quartale;
    for (int q : quartalsMarken(0, n - 1))
        quartale.push_back(position(q));
    // Needs the balances, so it is built before they are moved into the painter.
    const std::string beschreibung = kontostandBeschreibung(salden, startJahr);
    if (!schluessel.isEmpty()) setObjectName(schluessel);
    auto* l = spalte(this);
    l->addWidget(new MalFlaeche<KontostandMaler>(
        KontostandMaler{std::make_shared<const std::vector<double>>(std::move(salden)), jahresenden_,
                        std::make_shared<const std::vector<Zusatzreihe>>(std::move(zusatzreihen)), quartale},
        &KontostandMaler::zeichneKontostandVerlauf, 150, this));
    l->addSpacing(4);
    l->addWidget(new JahresAchse(jahresenden_, this));
    setAccessibleName(QString::fromStdString(beschreibung));
}

} // namespace kwx
