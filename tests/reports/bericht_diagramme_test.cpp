/*
 * Checks the report's charts without comparing pictures: a recording painter stands in for the PDF
 * output, and the tests read coordinates, colours and dash patterns from the paths it kept. Axis
 * mapping and labels come first, then the line, break-even, yearly comparison and ring charts. The
 * last tests render real reports and search the pages for text printed over text and for series
 * running through amounts. Coordinates handed to the painter count upwards from the chart's lower
 * edge, while label positions are measured from its top.
 */
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "reports/bericht.h"
#include "reports/bericht_diagramme.h"
#include "reports/diagramm_seite.h"
#include "tests/bildschirmfoto_ordner.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kwx {
namespace {

// Records the path operators; every stroke and fill keeps its path and the state it was made with.
class AufzeichnenderMaler : public DiagrammMaler
{
  public:
    // One finished stroke or fill. Tests find a path by colour and by filled or stroked, so these
    // two act as its key.
    struct Pfad
    {
        bool gefuellt = false;
        QColor farbe;
        double breite = 0;
        // Empty means a solid line; the tests use this to tell dashed marks from solid lines of
        // the same colour.
        std::vector<double> muster;
        bool rund = false;
        std::vector<QPointF> punkte; // moves, line ends and curve ends
        int kurven = 0;
        bool geschlossen = false;
    };
    // In painting order, so the last entry lies on top.
    std::vector<Pfad> pfade;

    void bewegeZu(double x, double y) override { aktuell_.punkte.emplace_back(x, y); }
    void linieZu(double x, double y) override { aktuell_.punkte.emplace_back(x, y); }
    // Control points are dropped and only the end point is kept; the count of curves is enough to
    // recognise a circle.
    void kurveZu(double, double, double, double, double x3, double y3) override
    {
        aktuell_.punkte.emplace_back(x3, y3);
        ++aktuell_.kurven;
    }
    void schliesse() override { aktuell_.geschlossen = true; }
    // A stroke takes the stroke colour and a fill the fill colour. Both end the current path, as
    // the painting operators of PDF do.
    void strich() override { schliesseAb(false, strich_); }
    void fuelle() override { schliesseAb(true, fuellung_); }
    void linienBreite(double b) override { breite_ = b; }
    void strichFarbe(const QColor& f) override { strich_ = f; }
    void fuellFarbe(const QColor& f) override { fuellung_ = f; }
    void strichMuster(std::vector<double> m) override { muster_ = std::move(m); }
    // There is no call to switch it off: once set, it holds for the paths that follow, just as
    // width, colours and dash pattern hold until they are set anew.
    void rundeVerbindungen() override { rund_ = true; }

    // Returns copies in painting order, so an index into the result also says which of the paths
    // was drawn first.
    std::vector<Pfad> mitFarbe(const QColor& farbe, bool gefuellt) const
    {
        std::vector<Pfad> t;
        for (const Pfad& p : pfade)
            if (p.farbe == farbe && p.gefuellt == gefuellt) t.push_back(p);
        return t;
    }

  private:
    // Stamps the current state on the path, stores it and starts an empty one. Only the path is
    // reset, not the drawing state, so a second stroke keeps width and colour but does not inherit
    // points.
    void schliesseAb(bool gefuellt, const QColor& farbe)
    {
        aktuell_.gefuellt = gefuellt;
        aktuell_.farbe = farbe;
        aktuell_.breite = breite_;
        aktuell_.muster = muster_;
        aktuell_.rund = rund_;
        pfade.push_back(aktuell_);
        aktuell_ = Pfad();
    }
    Pfad aktuell_;
    QColor strich_, fuellung_;
    double breite_ = 1;
    std::vector<double> muster_;
    bool rund_ = false;
};

class DiagrammTest : public ::testing::Test
{
  protected:
    // Month names, number format and legend texts depend on the language.
    void SetUp() override { setzeAktuelleSprache(Sprache::de); }
};

TEST_F(DiagrammTest, SenkrechteAbbildungLaesstUntenDenRandUndObenZwoelfPunkte)
{
    // The maximum comes first, then the minimum. With height 130, 12 points free at the top and a
    // margin of 2 at the bottom, 116 points remain for 1,500 units of value.
    const Wertebereich b{1000, -500};
    EXPECT_DOUBLE_EQ(diagrammY(b, 130, 2, -500), 2);
    EXPECT_DOUBLE_EQ(diagrammY(b, 130, 2, 1000), 118);
    // Zero lies a third of the way up: 2 + 500 / 1500 * 116, about 40.7.
    EXPECT_DOUBLE_EQ(diagrammY(b, 130, 2, 0), 2 + 500.0 / 1500 * 116);
    // Without a margin the minimum sits on the lower edge, but the top still keeps its 12 points,
    // so the scale becomes 118 points.
    EXPECT_DOUBLE_EQ(diagrammY(b, 130, 0, -500), 0);
    EXPECT_DOUBLE_EQ(diagrammY(b, 130, 0, 1000), 118);
}

TEST_F(DiagrammTest, AchsenBeschriftungen)
{
    // All zero: the only tick, its label at the bottom.
    auto nur = achsenBeschriftungen(bereichUeber({0, 0, 0}), 120, 2);
    ASSERT_EQ(nur.size(), 1u);
    EXPECT_EQ(nur[0].text, "0\u00a0€");
    // Measured from the top: the value lies 2 points above the lower edge and the label starts 9
    // points above the value, so 120 - 11 = 109.
    EXPECT_DOUBLE_EQ(nur[0].oben, 120 - 11);

    // A small negative minimum: its exact value first, at the right edge.
    auto knapp = achsenBeschriftungen({30000, -812.4}, 120, 2);
    ASSERT_EQ(knapp.size(), 5u);
    EXPECT_EQ(knapp[0].text, "\u2212812\u00a0€");
    // The minimum lies less than 3 points below zero (812.4 of 30,812.4 on 106 points), far less
    // than a label's height. On the same side the two would collide, so the minimum moves to the
    // right.
    EXPECT_TRUE(knapp[0].rechts);
    EXPECT_EQ(knapp[1].text, "0\u00a0€");
    EXPECT_FALSE(knapp[1].rechts);
    EXPECT_EQ(knapp.back().text, "30.000\u00a0€");
    // The topmost label is kept at least 3 points below the chart's upper edge.
    for (const auto& b : knapp)
        EXPECT_GE(b.oben, 3.0) << b.text;

    // A deep minimum keeps its label on the left.
    auto tief = achsenBeschriftungen({10000, -10000}, 120, 2);
    // With zero halfway up the chart there is room for both labels on one side.
    EXPECT_FALSE(tief[0].rechts);
    EXPECT_DOUBLE_EQ(tief[0].oben, 120 - 2 - 9);
}

TEST_F(DiagrammTest, LiniendiagrammBeginntAufDerNulllinieUndSetztMarken)
{
    AufzeichnenderMaler m;
    const double W = 300, H = 120;
    // Two years, rising by 1,000 a month from zero, so positions can be worked out from the index.
    std::vector<double> werte(24, 0);
    for (int k = 0; k < 24; ++k)
        werte[static_cast<std::size_t>(k)] = 1000.0 * k;
    const Wertebereich b = bereichUeber(werte);
    // Both series have the same values on purpose: they cover each other exactly, and only their
    // colours show which was painted later.
    zeichneLiniendiagramm(
        m, W, H, {{werte, diagrammFarbe::blau, "Kontostand"}, {werte, diagrammFarbe::rot, "x"}}, 2, b);
    const auto jahre = m.mitFarbe(diagrammFarbe::jahr, false);
    ASSERT_EQ(jahre.size(), 1u); // none on the right edge
    // A year mark stands at the end of December, after 12 of 24 months, so in the middle. The
    // second year's would fall on the right edge and is left out.
    EXPECT_DOUBLE_EQ(jahre[0].punkte[0].x(), 12.0 / 24 * W);
    // The mark spans the plotting area: from the lower margin of 2 up to 12 points below the top.
    EXPECT_DOUBLE_EQ(jahre[0].punkte[0].y(), 2);
    EXPECT_DOUBLE_EQ(jahre[0].punkte[1].y(), H - 12);
    EXPECT_DOUBLE_EQ(jahre[0].breite, 0.9);
    // Raster colour: grid lines (0.4), the zero line (0.6) and the dashed quarter marks (0.5).
    std::vector<double> quartale;
    for (const auto& p : m.mitFarbe(diagrammFarbe::raster, false))
        if (!p.muster.empty()) {
            EXPECT_EQ(p.muster, (std::vector<double>{1.5, 4}));
            // Turns the position back into a month index: month k is drawn at (k + 1) / 24 of the
            // width, so the first mark at 3 / 24 yields 2, March.
            quartale.push_back(p.punkte[0].x() / W * 24 - 1);
        }
    ASSERT_EQ(quartale.size(), 6u); // 2, 5, 8, 14, 17, 20: no December
    // The fourth mark is month 14 and not 11, because December already has the year mark.
    EXPECT_NEAR(quartale[3], 14, 1e-9);

    const auto linien = m.mitFarbe(diagrammFarbe::blau, false);
    ASSERT_EQ(linien.size(), 1u);
    // 24 month ends plus the starting point on the zero line at the left edge.
    EXPECT_EQ(linien[0].punkte.size(), 25u);
    EXPECT_EQ(linien[0].punkte[0], QPointF(0, diagrammY(b, H, 2, 0)));
    // Balances belong to month ends, so the first value lies one month's width in and the last one
    // exactly on the right edge.
    EXPECT_DOUBLE_EQ(linien[0].punkte[1].x(), W / 24);
    EXPECT_DOUBLE_EQ(linien[0].punkte.back().x(), W);
    EXPECT_DOUBLE_EQ(linien[0].breite, 1.4);
    EXPECT_TRUE(linien[0].rund);
    // Later series on top.
    EXPECT_EQ(m.pfade.back().farbe, diagrammFarbe::rot);
}

// Builds a plan with constant costs of 2,000 and revenue of 1,000, which jumps to 3,000 from the
// break-even month on; without one it stays below the costs. Months are counted from January of
// the first year and entries from startIndex: (3, 2, 8) gives months 3 to 23, 21 entries, with the
// jump at entry 5.
BreakEvenDaten breakEvenDaten(int startIndex, int jahre, std::optional<int> breakEven)
{
    BreakEvenDaten d;
    d.startIndex = startIndex;
    for (int m = startIndex; m < jahre * 12; ++m) {
        const bool vorn = breakEven && m >= *breakEven;
        d.umsaetze.push_back(vorn ? 3000 : 1000);
        d.kosten.push_back(2000);
    }
    d.breakEvenMonat = breakEven;
    return d;
}

TEST_F(DiagrammTest, BreakEvenFlaechenMarkenUndMarkierung)
{
    const double W = 370, H = 130;
    const BreakEvenDaten d = breakEvenDaten(3, 2, 8); // April of year 1 to December of year 2
    // 24 months less the three before April.
    const int n = 21;
    // Here the entries span the full width, the first on the left edge and the last on the right.
    // That differs from the line chart, where the first value is set one month in.
    auto X = [&](int j) { return static_cast<double>(j) / (n - 1) * W; };
    AufzeichnenderMaler m;
    zeichneBreakEven(m, W, H, d);

    // Costs lead up to the segment 4-5 (entries 4 and 5 are months 7 and 8), revenue from it on.
    const auto kosten = m.mitFarbe(diagrammFarbe::kostenVorn, true);
    const auto umsatz = m.mitFarbe(diagrammFarbe::umsatzVorn, true);
    ASSERT_EQ(kosten.size(), 1u);
    ASSERT_EQ(umsatz.size(), 1u);
    EXPECT_TRUE(kosten[0].geschlossen);
    EXPECT_DOUBLE_EQ(kosten[0].punkte.front().x(), 0);
    // Both runs share the edge at the entry where the state changes.
    EXPECT_DOUBLE_EQ(umsatz[0].punkte.front().x(), kosten[0].punkte[kosten[0].punkte.size() / 2 - 1].x());
    // The areas change at entry 4, the last one with a loss, so the segment in which revenue
    // climbs above the costs already belongs to revenue.
    EXPECT_DOUBLE_EQ(umsatz[0].punkte.front().x(), X(4));

    const auto jahre = m.mitFarbe(diagrammFarbe::jahr, false);
    ASSERT_EQ(jahre.size(), 2u);
    // December is month 11, which is entry 8 because the plan starts at month 3.
    EXPECT_DOUBLE_EQ(jahre[0].punkte[0].x(), X(11 - 3));
    // The final December lies on the right edge itself; moving the mark in by half a point keeps
    // the stroke inside the chart.
    EXPECT_DOUBLE_EQ(jahre[1].punkte[0].x(), W - 0.5); // the last month, pulled in

    // The lines: costs first, revenue on top, not from the zero line.
    const auto umsatzLinie = m.mitFarbe(diagrammFarbe::blau, false);
    ASSERT_EQ(umsatzLinie.size(), 1u);
    EXPECT_EQ(umsatzLinie[0].punkte.size(), static_cast<std::size_t>(n));
    // The range reaches from zero to the highest value, 3,000, although no value falls below
    // 1,000. The line starts at the first month's revenue.
    EXPECT_DOUBLE_EQ(umsatzLinie[0].punkte[0].y(), diagrammY({3000, 0}, H, 2, 1000));

    // The marker: dashed green line and a dot of radius 2.6 on the revenue line.
    const auto gruen = m.mitFarbe(diagrammFarbe::gruen, false);
    ASSERT_EQ(gruen.size(), 1u);
    EXPECT_EQ(gruen[0].muster, (std::vector<double>{3, 2}));
    // The marker stands at the break-even month itself, 8 - 3 = entry 5, one entry right of where
    // the areas change.
    EXPECT_DOUBLE_EQ(gruen[0].punkte[0].x(), X(5));
    const auto punkt = m.mitFarbe(diagrammFarbe::gruen, true);
    ASSERT_EQ(punkt.size(), 1u);
    // The dot is a circle made of four Bézier curves. It starts at its rightmost point, which is
    // why the x below is the centre plus the radius.
    EXPECT_EQ(punkt[0].kurven, 4);
    EXPECT_NEAR(punkt[0].punkte[0].x(), X(5) + 2.6, 1e-9);
    EXPECT_NEAR(punkt[0].punkte[0].y(), diagrammY({3000, 0}, H, 2, 3000), 1e-9);
    // The third entry explains the marker and so depends on one being drawn.
    EXPECT_EQ(breakEvenLegende(d).size(), 3u);
    EXPECT_EQ(breakEvenLegende(d)[2].text, "Break-even");
}

TEST_F(DiagrammTest, BreakEvenOhneMarkierung)
{
    // Two reasons for no marker: a break-even in the very first month, 3 being the start index,
    // where no loss comes before it, and no break-even at all.
    for (const std::optional<int> monat : {std::optional<int>(3), std::optional<int>()}) {
        const BreakEvenDaten d = breakEvenDaten(3, 2, monat);
        AufzeichnenderMaler m;
        zeichneBreakEven(m, 370, 130, d);
        EXPECT_TRUE(m.mitFarbe(diagrammFarbe::gruen, false).empty());
        EXPECT_TRUE(m.mitFarbe(diagrammFarbe::gruen, true).empty());
        EXPECT_EQ(breakEvenLegende(d).size(), 2u);
    }
}

TEST_F(DiagrammTest, MonatsBeschriftungenDesBreakEven)
{
    // A made-up measure of 4 points per byte keeps the positions independent of installed fonts.
    const auto breite = [](const std::string& t) { return 4.0 * static_cast<double>(t.size()); };
    const auto sechs =
        breakEvenBeschriftungen(breakEvenDaten(0, 6, std::nullopt), 2026, grafikSpaltenBreite, breite);
    ASSERT_EQ(sechs.size(), 6u);
    EXPECT_EQ(sechs[0].text, "Dez 2026");
    EXPECT_FALSE(sechs[0].rechts);
    // January of the first year is entry 0 of 72, so December lies at 11 / 71 of the width. The
    // label's field is 50 wide and centred on it, hence the - 25.
    EXPECT_DOUBLE_EQ(sechs[0].links, 11.0 / 71 * grafikSpaltenBreite - 25);
    EXPECT_TRUE(sechs.back().rechts);
    // Centred, the last field would stick out by half, so it is pushed back to end at the right
    // edge and aligned right.
    EXPECT_DOUBLE_EQ(sechs.back().links, grafikSpaltenBreite - 50);

    const auto sieben =
        breakEvenBeschriftungen(breakEvenDaten(0, 7, std::nullopt), 2026, grafikSpaltenBreite, breite);
    // From seven years on the labels would become too crowded with the month, so the year stands
    // alone.
    ASSERT_EQ(sieben.size(), 7u);
    EXPECT_EQ(sieben[0].text, "2026");
    EXPECT_EQ(sieben.back().text, "2032");
}

TEST_F(DiagrammTest, JahresvergleichBalken)
{
    AufzeichnenderMaler m;
    const double W = 370, H = 130;
    // Year, revenue, costs, result. Costs are close to revenue in size, but just the first result
    // is negative, so the range needs room below zero.
    const std::vector<JahresErgebnis> jahre = {
        {2026, 100000, 120000, -20000}, {2027, 150000, 110000, 40000}, {2028, 200000, 120000, 80000}};
    zeichneJahresvergleich(m, W, H, jahre);
    const Wertebereich b{200000, -20000};
    const auto umsatz = m.mitFarbe(diagrammFarbe::blau, true);
    ASSERT_EQ(umsatz.size(), 3u);
    const double d = W / 3;
    // Each year gets a third of the width; its three bars of 12 points are centred there, leaving
    // u = (123.3 - 36) / 2, about 43.7, on either side.
    const double u = (d - 36) / 2;
    EXPECT_DOUBLE_EQ(umsatz[0].punkte[0].x(), u + 0.5);
    EXPECT_DOUBLE_EQ(umsatz[0].punkte[1].x() - umsatz[0].punkte[0].x(), 11); // 12 wide, drawn 11
    EXPECT_DOUBLE_EQ(umsatz[1].punkte[0].x(), d + u + 0.5);
    // The negative result hangs red below the zero line.
    const auto rot = m.mitFarbe(diagrammFarbe::rot, true);
    ASSERT_EQ(rot.size(), 1u);
    // The result is the third bar, hence two bar widths further right.
    EXPECT_DOUBLE_EQ(rot[0].punkte[0].x(), u + 2 * 12 + 0.5);
    // No lower margin here: the lowest value of the range sits on the edge itself, and the bar
    // reaches from there up to the zero line.
    EXPECT_DOUBLE_EQ(rot[0].punkte[0].y(), 0);
    EXPECT_DOUBLE_EQ(rot[0].punkte[2].y(), diagrammY(b, H, 0, 0));
    EXPECT_EQ(m.mitFarbe(diagrammFarbe::tuerkis, true).size(), 2u);
    // The zero line last, in grey.
    EXPECT_EQ(m.pfade.back().farbe, diagrammFarbe::grau);
    EXPECT_DOUBLE_EQ(m.pfade.back().punkte[0].y(), diagrammY(b, H, 0, 0));
}

TEST_F(DiagrammTest, KostenringMitLueckenUndUebrigenKosten)
{
    const double W = 120, H = 120;
    {
        AufzeichnenderMaler m;
        zeichneKostenstruktur(m, W, H, {{"Miete", 500}});
        ASSERT_EQ(m.pfade.size(), 1u);
        EXPECT_EQ(m.pfade[0].farbe, diagrammFarbe::dunkelblau);
        // A closed ring: starts and ends at twelve o'clock, no gap.
        const auto& p = m.pfade[0].punkte;
        EXPECT_NEAR(p.front().x(), 60, 1e-9);
        EXPECT_NEAR(p.front().y(), 120, 1e-9);
        // The outline follows the outer arc first and returns on the inner one, with equally many
        // points, so c is the last point of the outer arc.
        const std::size_t c = p.size() / 2 - 1;
        EXPECT_NEAR(p[c].x(), 60, 1e-9);
        EXPECT_NEAR(p[c].y(), 120, 1e-9);
        EXPECT_NEAR(p[c + 1].y(), 60 + 42, 1e-9); // inner radius 42
    }
    // Six named costs and the collected rest: the largest set with its own expectation here,
    // ending in the segment with the separate grey-blue colour.
    std::vector<Kostenanteil> sieben;
    for (int i = 0; i < 6; ++i)
        sieben.push_back({"Kosten " + std::to_string(i), 100.0 - i});
    sieben.push_back({"Übrige Kosten", 50});
    AufzeichnenderMaler m;
    zeichneKostenstruktur(m, W, H, sieben);
    ASSERT_EQ(m.pfade.size(), 7u);
    EXPECT_EQ(m.pfade[6].farbe, QColor(0x8F, 0xA9, 0xBF));
    // The first segment starts 0.012 rad clockwise of twelve o'clock.
    const double w = std::numbers::pi / 2 - 0.012;
    EXPECT_NEAR(m.pfade[0].punkte[0].x(), 60 + 60 * std::cos(w), 1e-9);
    EXPECT_NEAR(m.pfade[0].punkte[0].y(), 60 + 60 * std::sin(w), 1e-9);
    // Nothing without a total.
    AufzeichnenderMaler leer;
    zeichneKostenstruktur(leer, W, H, {});
    EXPECT_TRUE(leer.pfade.empty());
}

TEST_F(DiagrammTest, GrafikseiteEndetIhreSeiteOhneDoppeltenUmbruch)
{
    const BerichtRessourcen r = ladeBerichtRessourcen();
    const PlanPtr plan = test::musterPlan(); // three years
    BerichtOptionen o;
    o.grafiken = true;
    // One page exactly: the page break behind the charts must not leave an empty page when nothing
    // follows.
    auto nur = test::seitenTexte(erstelleBericht(plan, o, r));
    ASSERT_EQ(nur.size(), 1u);
    for (const char* t : {"Grafiken", "Break-even: Umsatz und Kosten je Monat", "Kontostand am Monatsende",
                          "Tiefster Kontostand:", "Jahresvergleich",
                          "Kostenstruktur im gesamten Planungszeitraum", "Summe", "Ergebnis vor Steuern"})
        EXPECT_TRUE(test::enthaelt(nur[0], t)) << t;

    // The options add up on the same object. With a following section the break is needed, but two
    // of them would give three pages here.
    o.guv = true;
    auto jahre = test::seitenTexte(erstelleBericht(plan, o, r));
    ASSERT_EQ(jahre.size(), 2u);
    EXPECT_FALSE(test::enthaelt(jahre[0], "Gewinn- und Verlustrechnung"));
    EXPECT_TRUE(test::enthaelt(jahre[1], "Gewinn- und Verlustrechnung"));

    o.monate = true;
    EXPECT_EQ(test::seitenTexte(erstelleBericht(plan, o, r)).size(), 4u);
}

// Pairs of characters on a page whose boxes overlap by more than a third of the smaller one: text
// printed over text. Neighbours within one word touch but never cover each other that far.
std::vector<std::string> ueberdruckteZeichen(const QByteArray& pdf)
{
    test::GelesenesPdf gelesen(pdf);
    // A reference into gelesen, which therefore has to stay alive as long as the document is used.
    QPdfDocument& dokument = gelesen.dokument;
    std::vector<std::string> funde;
    for (int seite = 0; seite < dokument.pageCount(); ++seite) {
        const QString text = dokument.getAllText(seite).text();
        std::vector<std::pair<QChar, QRectF>> zeichen;
        // The index into the page's text doubles as the index for the selection, so characters are
        // skipped but never removed from the text.
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isSpace()) continue;
            const QPdfSelection s = dokument.getSelectionAtIndex(seite, i, 1);
            if (s.bounds().isEmpty()) continue;
            zeichen.emplace_back(text[i], s.boundingRectangle());
        }
        // Starting b after a compares each pair once and no character with itself.
        for (std::size_t a = 0; a < zeichen.size(); ++a)
            for (std::size_t b = a + 1; b < zeichen.size(); ++b) {
                const QRectF schnitt = zeichen[a].second.intersected(zeichen[b].second);
                // Measuring against the smaller box also catches a small character lying inside a
                // large one, which would cover little of the latter.
                const double kleiner = std::min(zeichen[a].second.width() * zeichen[a].second.height(),
                                                zeichen[b].second.width() * zeichen[b].second.height());
                if (schnitt.isEmpty() || !(kleiner > 0)) continue;
                // A smaller box of 4 by 6 points has an area of 24, so a shared area of more than
                // 8 is reported.
                if (schnitt.width() * schnitt.height() > kleiner / 3)
                    funde.push_back("Seite " + std::to_string(seite + 1) + ": " +
                                    QString(zeichen[a].first).toStdString() + " über " +
                                    QString(zeichen[b].first).toStdString());
            }
    }
    return funde;
}

// The pixels inside an amount (digits up to "€") on the page that carry a line's or bar's colour:
// an amount crossed by a series.
int reihenFarbeInBetraegen(const QByteArray& pdf, int seite)
{
    test::GelesenesPdf gelesen(pdf);
    QPdfDocument& dokument = gelesen.dokument;
    // Four pixels to a point, so that thin lines come out as solid pixels of their own colour.
    constexpr double faktor = 4;
    const QSizeF punkte = dokument.pagePointSize(seite);
    const QImage bild = dokument.render(seite, (punkte * faktor).toSize());
    const QString text = dokument.getAllText(seite).text();
    // Adds up the differences of the three channels and allows less than 60, since smoothed edges
    // mix the series colour with the ground.
    const auto reiheFarbe = [](QColor c) {
        for (const QColor& f : {diagrammFarbe::blau, diagrammFarbe::orange})
            if (std::abs(c.red() - f.red()) + std::abs(c.green() - f.green()) +
                    std::abs(c.blue() - f.blue()) <
                60)
                return true;
        return false;
    };
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        // 0x20AC is the euro sign. It ends an amount, so the search starts there and walks back
        // over digits, separators, spaces and signs to the beginning.
        if (text[i] != QChar(0x20AC)) continue;
        int anfang = i;
        while (anfang > 0 &&
               (text[anfang - 1].isDigit() || QStringLiteral(".,\u00a0 \u2212-").contains(text[anfang - 1])))
            --anfang;
        const QRectF feld = dokument.getSelectionAtIndex(seite, anfang, i + 1 - anfang).boundingRectangle();
        // Points become pixels, and the field is drawn in by 2 pixels, half a point, on each side,
        // so a line merely touching its edge does not count.
        const QRect pixel =
            QRectF(feld.topLeft() * faktor, feld.size() * faktor).toRect().adjusted(2, 2, -2, -2);
        // The bounds are tested before the colour is read, because a field may reach beyond the
        // picture.
        for (int y = pixel.top(); y <= pixel.bottom(); ++y)
            for (int x = pixel.left(); x <= pixel.right(); ++x)
                n += bild.rect().contains(x, y) && reiheFarbe(bild.pixelColor(x, y));
    }
    return n;
}

// Labels clamped into the chart meet their neighbours: the older one yields, so nothing on the
// charts page prints over other text, for a plan starting late in its year as for the sample.
TEST_F(DiagrammTest, GrafikseiteOhneUeberdruckteBeschriftungen)
{
    const BerichtRessourcen r = ladeBerichtRessourcen();
    BerichtOptionen o;
    o.grafiken = true;
    // Starting in November leaves two months in the first year, so its December label is pressed
    // against the left edge.
    Json spaet = test::vollerPlan(14);
    spaet["startDate"] = "2026-11-01";
    int nr = 0;
    for (const auto& [name, plan] : {std::pair{"Muster", test::musterPlan()},
                                     std::pair{"14 Jahre ab März", test::planAus(test::vollerPlan(14))},
                                     std::pair{"14 Jahre ab November", test::planAus(spaet)}}) {
        const QByteArray pdf = erstelleBericht(plan, o, r);
        // Kept in the run's picture folder for a look at the page.
        QFile datei(test::bildschirmfotoOrdner() + QStringLiteral("/grafiken_%1.pdf").arg(nr++));
        // Saving is a by-product: if the file cannot be opened, the checks still run on the bytes
        // in memory.
        if (datei.open(QIODevice::WriteOnly)) datei.write(pdf);
        const auto funde = ueberdruckteZeichen(pdf);
        EXPECT_TRUE(funde.empty()) << name << ": " << (funde.empty() ? "" : funde.front());
        // Nor does a line or bar run through a value label: each lies on a light ground.
        EXPECT_EQ(reihenFarbeInBetraegen(pdf, 0), 0) << name;
    }

    // The newest December keeps its label; the one squeezed against the left edge yields.
    const auto breite = [](const std::string& t) { return 4.2 * static_cast<double>(t.size()); };
    // Start index 10 puts the first December at entry 1 of 158, practically on the left edge,
    // where its label would meet the next one.
    const auto b =
        breakEvenBeschriftungen(breakEvenDaten(10, 14, std::nullopt), 2026, grafikSpaltenBreite, breite);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.back().text, "2039");
    EXPECT_NE(b.front().text, "2026");
    // The labels come from left to right, so comparing neighbours is enough to rule out overlaps
    // between those further apart.
    for (std::size_t i = 1; i < b.size(); ++i)
        EXPECT_LE(b[i - 1].textRechts, b[i].textLinks) << b[i - 1].text << " / " << b[i].text;
}

} // namespace
} // namespace kwx
