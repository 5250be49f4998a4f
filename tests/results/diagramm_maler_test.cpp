/*
 * Paints the result charts into images and checks them by pixel colour, and checks the chart
 * widgets by their legends, labels and accessible names. Painter tests hand a drawing lambda to
 * male, which supplies a white canvas, and then count pixels with zaehle or read single ones at
 * positions worked out from the chart's geometry. The painters hold their data through shared
 * pointers, and one test covers how a change of pointer leads to repainting. The last test puts
 * the widgets for a sample plan into one window, saves a picture of it and checks that each chart
 * is visible and coloured. Tests that compare German text set the language first, because it is
 * global state.
 */
#include "results/diagramm_ansichten.h"
#include "results/diagramm_maler.h"

#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "calc/kennzahlen.h"
#include "calc/kontostand.h"
#include "calc/rechenergebnis.h"
#include "core/json.h"
#include "core/plan.h"
#include "core/plan_migration.h"
#include "core/sprache.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace kwx {
namespace {

// Passes the painter and the canvas size to `malen`, so a painter's drawing method can be tested
// without a widget. The white background is what the later checks for gaps and empty areas compare
// with.
template <typename Malen> QImage male(int breite, int hoehe, Malen malen)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    malen(p, QSizeF(breite, hoehe));
    return bild;
}

// Pixels whose colour is close to `farbe`.
int zaehle(const QImage& bild, const QColor& farbe, int toleranz = 24)
{
    return test::pixelInFarbe(bild, bild.rect(), farbe, toleranz);
}

TEST(Diagrammskala, YAbbildung)
{
    // The arguments are height, largest value and smallest value. The largest lands at y = 16 and
    // the smallest at y = 100, so 84 px cover a span of 500, and the value 0 comes out at 100 -
    // 16.8 = 83.2.
    const auto y = wertZuYFunktion(100, 400, -100);
    EXPECT_DOUBLE_EQ(y(400), 16);
    EXPECT_DOUBLE_EQ(y(-100), 100);
    EXPECT_DOUBLE_EQ(y(0), 100 - 100.0 / 500 * 84);
}

TEST(UmsatzKostenMaler, MarkerNurNachDemErstenMonat)
{
    auto daten = std::make_shared<BreakEvenDaten>();
    daten->startIndex = 0;
    daten->umsaetze = {100, 300, 500, 700};
    daten->kosten = {400, 400, 400, 400};
    daten->breakEvenMonat = 2;
    const auto mit = male(300, 170, [&](QPainter& p, QSizeF g) {
        UmsatzKostenMaler{daten, {}, {}}.zeichneUmsatzKosten(p, g);
    });
    EXPECT_GT(zaehle(mit, diagrammfarbe::breakEven, 10), 20);

    // Changing the shared data is harmless to the first image, which is already painted. Month 0
    // equals startIndex, so costs are covered from the start and no marker is drawn.
    daten->breakEvenMonat = 0;
    const auto ohne = male(300, 170, [&](QPainter& p, QSizeF g) {
        UmsatzKostenMaler{daten, {}, {}}.zeichneUmsatzKosten(p, g);
    });
    EXPECT_EQ(zaehle(ohne, diagrammfarbe::breakEven, 10), 0);
}

TEST(UmsatzKostenMaler, EinMonatLiegtInDerMitte)
{
    auto daten = std::make_shared<BreakEvenDaten>();
    daten->umsaetze = {500};
    daten->kosten = {200};
    daten->breakEvenMonat = 0;
    const auto bild = male(200, 170, [&](QPainter& p, QSizeF g) {
        UmsatzKostenMaler{daten, {}, {}}.zeichneUmsatzKosten(p, g);
    });
    // A single point draws no line, no shading and no marker: only the zero line and the axis.
    EXPECT_EQ(zaehle(bild, diagrammfarbe::breakEven, 10), 0);
    EXPECT_EQ(zaehle(bild, diagrammfarbe::umsatz, 10), 0);
}

TEST(KostenDonutMaler, RingFarbenUndLuecken)
{
    const auto ring = [](std::vector<double> b) {
        auto betraege = std::make_shared<const std::vector<double>>(std::move(b));
        return male(200, 200,
                    [&](QPainter& p, QSizeF g) { KostenDonutMaler{betraege}.zeichneKostenDonut(p, g); });
    };
    // The ring's outer edge touches the shorter side: radius 89, 22 px wide.
    const QImage eins = ring({10});
    int blau = 0;
    for (int k = 0; k < 360; ++k) {
        // Angles run in whole degrees along the middle of the ring, at radius 89, so a gap left
        // where the single share begins and ends would lower the count below 360.
        const double a = k * M_PI / 180;
        const QColor c = eins.pixelColor(static_cast<int>(100 + 89 * std::cos(a)),
                                         static_cast<int>(100 + 89 * std::sin(a)));
        blau += c == diagrammfarbe::donut[0] ? 1 : 0;
    }
    EXPECT_EQ(blau, 360) << "one share is a closed ring";
    EXPECT_EQ(eins.pixelColor(100, 100), QColor(Qt::white));
    // This point is 95 px above the centre, inside the ring, which reaches from 78 to 100 px. The
    // centre itself stays white.
    EXPECT_EQ(eins.pixelColor(100, 5), diagrammfarbe::donut[0]);

    EXPECT_EQ(zaehle(ring({0, 0}), QColor(Qt::white), 0), 200 * 200) << "a sum of 0 draws nothing";

    // Shares run clockwise from twelve o'clock: the first quarter of a 1:3 split is on the right.
    const QImage zwei = ring({1, 3});
    // Three o'clock is the border between the two shares, so the check accepts either the second
    // colour exactly there or the first colour a little above it.
    EXPECT_EQ(zwei.pixelColor(189, 100).rgb() == diagrammfarbe::donut[1].rgb() ||
                  zwei.pixelColor(185, 60) == diagrammfarbe::donut[0],
              true);
    // 60 px right of and 63 px above the centre is a radius of 87, halfway through the first
    // quarter. The next point lies at the lower left, well inside the three-quarter share.
    EXPECT_EQ(zwei.pixelColor(160, 37), diagrammfarbe::donut[0]);
    EXPECT_EQ(zwei.pixelColor(40, 160), diagrammfarbe::donut[1]);
    // Eight shares: the eighth takes the first colour again.
    EXPECT_GT(zaehle(ring({1, 1, 1, 1, 1, 1, 1, 1}), diagrammfarbe::donut[6], 0), 100);
}

TEST(JahresBalkenMaler, BalkenbreiteUndFarben)
{
    // The results are +200 and -200, so one picture has to show both the positive and the negative
    // colour.
    auto jahre = std::make_shared<const std::vector<JahresErgebnis>>(
        std::vector<JahresErgebnis>{{2026, 1000, 800, 200}, {2027, 1000, 1200, -200}});
    const auto bild =
        male(400, 170, [&](QPainter& p, QSizeF g) { JahresBalkenMaler{jahre}.zeichneJahresBalken(p, g); });
    // Slot 200, bar 18 wide (0.8 * 200 / 3 is larger), group from 73; revenue bar x 74..90.
    const int yMitte = 120;
    // Three bars of 18 px make a group of 54 px centred in the first slot: 100 - 27 = 73. The bars
    // therefore meet at 91 and 109, which puts x = 82 and x = 100 in the middle of the first two
    // and x = 91 in the gap.
    EXPECT_EQ(bild.pixelColor(82, yMitte), diagrammfarbe::umsatz);
    EXPECT_EQ(bild.pixelColor(100, yMitte), diagrammfarbe::kosten);
    EXPECT_EQ(bild.pixelColor(91, yMitte), QColor(Qt::white)) << "2 px gap between bars";
    EXPECT_GT(zaehle(bild, diagrammfarbe::negativ, 0), 50);
    EXPECT_GT(zaehle(bild, diagrammfarbe::positiv, 0), 50);
}

TEST(Maler, NeuZeichnenNachIdentitaet)
{
    auto salden = std::make_shared<const std::vector<double>>(std::vector<double>{1, 2});
    const KontostandMaler a{salden, {}, nullptr, {}};
    KontostandMaler b{salden, {}, nullptr, {}};
    // Both painters hold the same list, so comparing the pointers is enough to rule out a repaint.
    EXPECT_FALSE(b.mussNeuZeichnen(a));
    b.salden = std::make_shared<const std::vector<double>>(*salden);
    EXPECT_TRUE(b.mussNeuZeichnen(a)) << "another list with the same values";
    // The label, unlike the list, counts by its text: a change of language alone has to cause a
    // repaint. The inner parentheses are needed because the macro would otherwise split its
    // argument at the commas within the braces.
    EXPECT_TRUE((JahresAchsenMaler{nullptr, "Dec"}.mussNeuZeichnen(JahresAchsenMaler{nullptr, "Dez"})));
}

TEST(Diagrammansichten, LegendenUndBeschriftungen)
{
    setzeAktuelleSprache(Sprache::de);
    BreakEvenDaten d;
    d.umsaetze = {1, 2, 3};
    d.kosten = {0, 0, 0};
    d.breakEvenMonat = 0;
    const UmsatzKostenDiagramm erstMonat(d, 2026);
    // A break-even in the first month draws no marker, so the legend lists just two entries. With
    // month 1 the marker gets a third.
    EXPECT_EQ(erstMonat.legende()->eintraege().size(), 2u);
    EXPECT_EQ(erstMonat.accessibleName().toStdString(), "Die Umsätze decken die Kosten in jedem Monat.");
    d.breakEvenMonat = 1;
    EXPECT_EQ(UmsatzKostenDiagramm(d, 2026).legende()->eintraege().size(), 3u);

    std::vector<JahresErgebnis> acht;
    for (int j = 0; j < 8; ++j)
        acht.push_back({2026 + j, 0, 0, 0});
    const JahresvergleichDiagramm vergleich(acht);
    EXPECT_EQ(vergleich.jahresLabels().front(), "\u201926");
    EXPECT_EQ(vergleich.jahresLabels().back(), "\u201933");
    // Eight years, 2026 to 2033, use the short labels; dropping one brings the full year numbers
    // back.
    acht.pop_back();
    EXPECT_EQ(JahresvergleichDiagramm(acht).jahresLabels().back(), "2032");

    const KontostandDiagramm konto(std::vector<double>(36, 100.0), 2026);
    ASSERT_EQ(konto.jahresenden().size(), 3u);
    // 36 monthly balances make three years. The first year ends after 12 of 36 months, and the
    // last coincides with the right edge at 1.0.
    EXPECT_DOUBLE_EQ(konto.jahresenden()[0].xAnteil, 12.0 / 36);
    EXPECT_DOUBLE_EQ(konto.jahresenden()[2].xAnteil, 1.0);
    EXPECT_EQ(konto.accessibleName().toStdString(), "Kontostand von 2026 bis 2028, am Ende 100\u00a0€");
}

// Images of every chart for the sample plan, to look at.
TEST(Diagrammansichten, BilderDesMusterplans)
{
    setzeAktuelleSprache(Sprache::de);
    std::ifstream datei(std::string(KWX_ASSETS_QUELLE) + "/musterdaten.json");
    auto dokument = std::make_shared<Json>(Json::parse(datei));
    std::vector<Json> vorlagen;
    const PlanPtr plan = oeffnePlanEintrag("muster", dokument, vorlagen);
    const QString ordner = test::bildschirmfotoOrdner();

    std::vector<double> salden;
    // One balance for each month of the plan, with m counted from 0 at the plan's start.
    for (int m = 0; m < plan->planJahre() * 12; ++m)
        salden.push_back(kontostandMonatsende(*plan, m));
    std::vector<double> betraege;
    for (const Kostenanteil& k : kostenStruktur(*plan))
        betraege.push_back(k.betrag);

    QWidget fenster;
    fenster.setStyleSheet(QStringLiteral("background: white"));
    // The layout hands the added widgets to the window as their parent, so the window deletes them
    // when it goes out of scope, and the raw pointers below stay valid until then.
    auto* l = new QVBoxLayout(&fenster);
    auto* umsatzKosten = new UmsatzKostenDiagramm(berechneBreakEven(*plan), plan->planStartJahr());
    l->addWidget(umsatzKosten);
    l->addSpacing(20);
    auto* jahre = new JahresvergleichDiagramm(jahresVergleich(*plan));
    l->addWidget(jahre);
    l->addSpacing(20);
    auto* kontostand =
        new KontostandDiagramm(salden, plan->planStartJahr(),
                               {{diagrammfarbe::kosten, std::vector<double>(salden.size(), 20000.0)}});
    l->addWidget(kontostand);
    auto* donut = new MalFlaeche<KostenDonutMaler>(
        KostenDonutMaler{std::make_shared<const std::vector<double>>(betraege)},
        &KostenDonutMaler::zeichneKostenDonut, 160);
    l->addWidget(donut);
    fenster.resize(640, 900);
    fenster.show();
    // Lets pending layout and paint events run, so the charts have their final positions before
    // the window is grabbed.
    QApplication::processEvents();
    const QImage bild = fenster.grab().toImage();
    EXPECT_TRUE(bild.save(ordner + QStringLiteral("/diagramme_muster.png")));
    // Every chart is shown whole and draws its series, with more of each colour than a legend's
    // square: the revenue and cost lines, the three bars of each year, the balance with its thin
    // extra line (no legend), every share of the donut.
    struct Erwartung
    {
        QWidget* diagramm;
        std::vector<std::pair<QColor, int>> farben; // colour, at least so many pixels of it
    };
    std::vector<std::pair<QColor, int>> anteile;
    for (const QColor& farbe : diagrammfarbe::donut)
        anteile.emplace_back(farbe, 150);
    const Erwartung erwartungen[] = {
        {umsatzKosten, {{diagrammfarbe::umsatz, 500}, {diagrammfarbe::kosten, 500}}},
        {jahre, {{diagrammfarbe::umsatz, 500}, {diagrammfarbe::kosten, 500}, {diagrammfarbe::positiv, 500}}},
        {kontostand, {{diagrammfarbe::umsatz, 500}, {diagrammfarbe::kosten, 30}}},
        {donut, anteile},
    };
    // Every donut colour is expected below, which can only hold if the plan yields one share per
    // colour. With fewer shares the colour checks would fail for a misleading reason.
    ASSERT_EQ(betraege.size(), std::size(diagrammfarbe::donut));
    for (const Erwartung& e : erwartungen) {
        EXPECT_TRUE(test::ganzSichtbar(&fenster, e.diagramm));
        for (const auto& [farbe, mindestens] : e.farben)
            EXPECT_GT(test::pixelInFarbe(bild, test::rechteckIn(&fenster, e.diagramm), farbe, 40), mindestens)
                << farbe.name().toStdString();
    }
}

} // namespace
} // namespace kwx
