/*
 * Covers the report's money tables: how an amount becomes text and colour, when a table turns
 * narrow, how revenue rows are labelled and what an empty table adds. The cell rule is tested
 * twice, first on the function and then on painted pixels, so that a table which bypasses the rule
 * is noticed. Whether cents are shown is a shared setting, which the tests set before the calls
 * that depend on it.
 */
#include "reports/bericht_tabellen.h"

#include "core/sprache.h"
#include "core/waehrung.h"
#include "reports/bericht.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace kwx {
namespace {

const QColor schwarz = Qt::black;
const QColor weiss = Qt::white;

TEST(BerichtTabellen, BetragsZelleTextUndFarbe)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    // wert, art and ganze are passed to the call, whereas mitCent goes into the shared setting
    // first.
    struct Fall
    {
        double wert;
        bool mitCent;
        bool ganze;
        ZeilenArt art;
        const char* text;
        QColor farbe;
    };
    // A dash stands for an amount that rounds to nothing: below half a cent, or below half a euro
    // if ganze is set. Merely hiding the cents keeps the finer limit, so 0.006 shows "0" and not a
    // dash. Red follows the cents even where whole amounts are shown: -0.3 prints a dash, but in
    // red. A result row stays white when negative.
    const Fall faelle[] = {
        {0.004, true, false, ZeilenArt::normal, "-", schwarz},
        {0.006, true, false, ZeilenArt::normal, "0,01", schwarz},
        {0.006, false, false, ZeilenArt::normal, "0", schwarz},
        {0.49, true, true, ZeilenArt::normal, "-", schwarz},
        {0.5, true, true, ZeilenArt::normal, "1", schwarz},
        {-0.004, true, false, ZeilenArt::normal, "-", schwarz},
        {-0.006, true, false, ZeilenArt::normal, "\u22120,01", berichtFarbe::rot},
        {-0.3, true, true, ZeilenArt::normal, "-", berichtFarbe::rot},
        {-1234.5, true, false, ZeilenArt::summe, "\u22121.234,50", berichtFarbe::rot},
        {-1234.5, true, false, ZeilenArt::ergebnis, "\u22121.234,50", weiss},
        {1234.5, false, false, ZeilenArt::gruppe, "1.235", berichtFarbe::dunkelblau},
    };
    for (const Fall& f : faelle) {
        // Set inside the loop because the cases differ in it; it has to come before the cell is
        // formatted.
        setzeBerichtMitCent(f.mitCent);
        const BetragsText b = betragsZelle(f.wert, f.art, 8.5, f.ganze);
        EXPECT_EQ(b.text, f.text) << f.wert;
        EXPECT_EQ(b.stil.farbe, f.farbe) << f.wert;
        EXPECT_EQ(b.stil.fett, f.art != ZeilenArt::normal) << f.wert;
    }
}

// Whether a money table of one row paints any red: the table's cells must take the cell rule above.
bool maltRot(const TabellenZeile& zeile, bool ganzeBetraege)
{
    const auto tabelle =
        betragsTabelle({{"2026", 0, 12}, {"2027", 12, 24}}, {zeile}, {.ganzeBetraege = ganzeBetraege});
    // At four pixels to a point this is 400 by 100 points, enough for the table's 380 points of
    // width.
    QImage bild(1600, 400, QImage::Format_RGB32);
    bild.setDotsPerMeterX(11339); // 288 dpi: 4 pixels a point
    bild.setDotsPerMeterY(11339);
    bild.fill(Qt::white);
    const pdf::Messung messung(&bild, QStringLiteral("Liberation Sans"));
    QPainter maler(&bild);
    // The scale comes from the object that also measures the text, so the table can be laid out
    // and drawn in points.
    maler.scale(messung.faktor(), messung.faktor());
    pdf::Zeichner z{maler, messung};
    tabelle->zeichne(z, QRectF(0, 0, 380, tabelle->hoehe(messung, 380)));
    // Painting has to be finished before the pixels are read.
    maler.end();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            // Strong red with weak green and blue: white, black and blue pixels fail the test, and
            // so do pale edges of red letters.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
        }
    return false;
}

TEST(BerichtTabellen, BetragsTabelleMaltNegativeBetraegeRot)
{
    setzeAktuelleSprache(Sprache::de);
    setzeAktuelleWaehrung(Waehrung::eur);
    setzeBerichtMitCent(true);
    struct Fall
    {
        ZeilenArt art;
        std::vector<double> werte;
        bool ganze;
        bool rot;
    };
    // One negative value in either column is enough. The pairs around half a cent repeat the cell
    // rule, -0.006 being red and -0.004 not; -0.3 in whole amounts paints just a red dash. The
    // result row has two negative values and still no red.
    const Fall faelle[] = {
        {ZeilenArt::normal, {120, 5}, false, false},  {ZeilenArt::normal, {120, -5}, false, true},
        {ZeilenArt::summe, {-0.006, 0}, false, true}, {ZeilenArt::normal, {-0.004, 0}, false, false},
        {ZeilenArt::normal, {-0.3, 0}, true, true},   {ZeilenArt::ergebnis, {-5, -7}, false, false},
    };
    for (const Fall& f : faelle) {
        TabellenZeile zeile;
        zeile.bezeichnung = "Ergebnis";
        zeile.art = f.art;
        zeile.werte = f.werte;
        EXPECT_EQ(maltRot(zeile, f.ganze), f.rot) << f.werte[0] << " " << f.werte[1];
    }
}

TEST(BerichtTabellen, SchmalerModusAbElfSpaltenMitCent)
{
    struct Fall
    {
        std::size_t spalten;
        bool mitCent;
        bool ganze;
        double verlangt;
        bool schmal;
        double groesse;
    };
    // Narrow needs both: at least 11 columns and visible cents. Whole amounts cancel the cents, so
    // 14 columns stay normal. A narrow table caps the size at 6.5 but does not enlarge a smaller
    // one: 8.5 becomes 6.5, 6.0 stays.
    const Fall faelle[] = {
        {10, true, false, 8.5, false, 8.5},  {11, true, false, 8.5, true, 6.5},
        {11, true, false, 6.0, true, 6.0},   {13, true, false, 8.0, true, 6.5},
        {13, false, false, 8.0, false, 8.0}, {14, true, true, 7.5, false, 7.5},
    };
    for (const Fall& f : faelle) {
        setzeBerichtMitCent(f.mitCent);
        BetragsTabellenOptionen o;
        o.schriftGroesse = f.verlangt;
        o.ganzeBetraege = f.ganze;
        // Exact comparison is fine, since the sizes used are multiples of a half and are passed
        // through or replaced, not calculated.
        EXPECT_EQ(betragsTabellenSchrift(f.spalten, o), f.groesse) << f.spalten;
        EXPECT_EQ(istSchmaleTabelle(f.spalten, f.ganze), f.schmal) << f.spalten;
    }
}

TEST(BerichtTabellen, PositionsZeilenBeschriftungUndLeereMengen)
{
    // Quantity and price are constant over 24 months, so a year's revenue is 12 * menge * preis.
    auto position = [](std::string name, std::string gruppe, double menge, double preis) {
        ErloesPosition p;
        p.name = std::move(name);
        p.gruppe = std::move(gruppe);
        p.menge = Reihe(std::vector<double>(24, menge));
        p.preis = Reihe(std::vector<double>(24, preis));
        return p;
    };
    // Four label cases: the group is put in front; it is left out where the name already contains
    // it; a position without quantity gives no row despite its price; a group of blanks counts as
    // none.
    const GeteilteListe<ErloesPosition> positionen(std::vector<ErloesPosition>{
        position("Beratung", "Service", 2, 50), position("Service Beratung", "Service", 1, 10),
        position("Ohne Menge", "", 0, 99), position("Einzeln", "  ", 1, 1.5)});
    const std::vector<Zeitraum> spalten{{"2026", 0, 12}, {"2027", 12, 24}};
    const auto zeilen = berichtPositionsZeilen(positionen, spalten);
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0].bezeichnung, "Service \u2013 Beratung");
    EXPECT_EQ(zeilen[1].bezeichnung, "Service Beratung");
    EXPECT_EQ(zeilen[2].bezeichnung, "Einzeln");
    // 12 months of 2 * 50 give 1,200 in both years; the single item below gives 12 * 1.5 = 18.
    EXPECT_EQ(*zeilen[0].werte, (std::vector<double>{1200, 1200}));
    EXPECT_EQ(*zeilen[2].werte, (std::vector<double>{18, 18}));
}

TEST(BerichtTabellen, TabelleMitTitelOhneZeilenFuegtNichtsHinzu)
{
    std::vector<pdf::ElementPtr> inhalt;
    // Without rows the title must not be added either, or it would stand alone on the page.
    betragsTabelleMitTitel(inhalt, "Titel", {}, {{"2026", 0, 12}}, 3);
    EXPECT_TRUE(inhalt.empty());
    TabellenZeile z;
    z.bezeichnung = "A";
    z.werte = std::vector<double>{1};
    betragsTabelleMitTitel(inhalt, "Titel", {z}, {{"2026", 0, 12}}, 3);
    // The same list is used again, and since it was still empty, the three elements all come from
    // this second call.
    EXPECT_EQ(inhalt.size(), 3u);
}

} // namespace
} // namespace kwx
