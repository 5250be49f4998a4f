/*
 * Builds small documents with the PDF writer, reads the finished bytes back and checks page text,
 * metadata, page shape and pixel colours. Shared helpers supply a landscape format, a header, a
 * footer and numbered table rows, so text found on a page can be traced to the row that produced
 * it. Text checks pass the bytes through seitenTexte, which yields one string per page; colour
 * checks pass them through farbeBei, which renders the first page. Each test fills its own
 * document with einzelSeite or fluss before taking the bytes, so no document is shared between
 * tests.
 */
#include "reports/pdf_dokument.h"

#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <cctype>

namespace kwx::pdf {
namespace {

using test::seitenTexte;

SeitenFormat quer()
{
    // The leading true selects landscape: the first test expects pages of this format to be wider
    // than high, and its cover page, built with false, to be higher than wide.
    return SeitenFormat{true, 36, 28, 36, 28, 14, 8};
}

KopfBauer kopf()
{
    return [] { return text("Kopfzeile", {9}); };
}

FussBauer fuss()
{
    return [](const SeitenKontext& s) {
        // The footer needs the total as well as the current page. Both count the whole document,
        // so after a one-page cover the first page of the flow reads "Seite 2 von 3".
        return text("Seite " + std::to_string(s.seite) + " von " + std::to_string(s.seiten), {7.5});
    };
}

// Returns anzahl + 1 rows with the column heading at index 0, so body row i sits at index i and
// carries i in its texts. The grouping code further down relies on this when it sets flags by row
// number.
std::vector<TabellenReihe> reihen(int anzahl)
{
    std::vector<TabellenReihe> r;
    TabellenReihe k;
    k.kopf = true;
    k.zellen = {{text("Spaltenkopf", {9, true})}, {text("Wert", {9, true})}};
    r.push_back(k);
    for (int i = 1; i <= anzahl; ++i) {
        TabellenReihe z;
        // Two-line cells: a split row would show its halves on two pages.
        z.zellen = {
            {spalte({text("Zeile " + std::to_string(i), {9}), text("Teil " + std::to_string(i), {9})})},
            {text("Wert " + std::to_string(i), {9}, HAusrichtung::rechts)}};
        r.push_back(z);
    }
    return r;
}

using test::enthaelt;

TEST(PdfDokument, FussKenntSeitenzahlUndGesamtzahl)
{
    PdfDokument d({"Titel", "Autorin", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    // einzelSeite is given no header or footer builder, so the cover must not contain "Seite",
    // although it counts as page 1.
    d.einzelSeite(SeitenFormat{false, 56, 56, 56, 48}, text("Deckblatt", {20}));
    d.fluss(quer(), kopf(), fuss(), {text("Eins", {10}), seitenumbruch(), text("Zwei", {10})});
    EXPECT_EQ(d.seitenZahl(), 3);
    const QByteArray pdf = d.alsBytes();
    const auto seiten = seitenTexte(pdf);
    ASSERT_EQ(seiten.size(), 3u);
    EXPECT_FALSE(enthaelt(seiten[0], "Seite"));
    EXPECT_TRUE(enthaelt(seiten[1], "Seite 2 von 3"));
    EXPECT_TRUE(enthaelt(seiten[2], "Seite 3 von 3"));
    EXPECT_TRUE(enthaelt(seiten[2], "Kopfzeile"));

    test::GelesenesPdf pdfGelesen(pdf);
    QPdfDocument& gelesen = pdfGelesen.dokument;
    EXPECT_EQ(gelesen.metaData(QPdfDocument::MetaDataField::Author).toString(), QStringLiteral("Autorin"));
    EXPECT_EQ(gelesen.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Titel"));
    EXPECT_EQ(gelesen.metaData(QPdfDocument::MetaDataField::Creator).toString(),
              QStringLiteral("KWX Zentavo"));
    EXPECT_LT(gelesen.pagePointSize(0).width(), gelesen.pagePointSize(0).height());
    EXPECT_GT(gelesen.pagePointSize(1).width(), gelesen.pagePointSize(1).height());
    // FontFile2 is the PDF key for an embedded TrueType font program, so finding it in the raw
    // bytes shows that the font travels with the document.
    EXPECT_TRUE(pdf.contains("FontFile2")) << "TrueType eingebettet";
}

TEST(PdfDokument, UmbruchAmSeitenanfangUndLeererFlussGebenKeineLeereSeite)
{
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    // The first break has no content before it and the last has none after it, so neither may
    // produce a page of its own: one page is expected, not two or three.
    d.fluss(quer(), kopf(), fuss(), {seitenumbruch(), abstand(30), text("Inhalt", {10}), seitenumbruch()});
    EXPECT_EQ(d.seitenZahl(), 1);
}

TEST(PdfDokument, TabelleWiederholtKopfUndTeiltKeineZeile)
{
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    TabellenOptionen o;
    o.trennLinie = Rahmen{0.4, Qt::gray};
    d.fluss(quer(), kopf(), fuss(), {text("Überschrift", {13, true}), tabelle({{3}, {1}}, reihen(60), o)});
    const auto seiten = seitenTexte(d.alsBytes());
    ASSERT_GE(seiten.size(), 3u);
    for (std::size_t s = 0; s < seiten.size(); ++s) {
        EXPECT_TRUE(enthaelt(seiten[s], "Spaltenkopf")) << "Seite " << s + 1;
        for (int i = 1; i <= 60; ++i) {
            // The line end closes the number. Without it, "Zeile 1" would also be found in "Zeile
            // 10" to "Zeile 19".
            const std::string n = std::to_string(i) + "\n";
            // The first line of the cell is the reference: its second line and the right-hand
            // column must be on the same page or be absent from it together.
            const bool zeile = enthaelt(seiten[s], "Zeile " + n);
            EXPECT_EQ(zeile, enthaelt(seiten[s], "Teil " + n)) << "Zeile " << i << " geteilt";
            EXPECT_EQ(zeile, enthaelt(seiten[s], "Wert " + n)) << "Zeile " << i;
        }
    }
}

TEST(PdfDokument, UeberschriftBleibtBeiDerFolgendenTabelle)
{
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    // Fills the first page almost completely, so the heading would be its last line.
    d.fluss(quer(), kopf(), fuss(),
            {box(nullptr,
                 [] {
                     BoxOptionen o;
                     o.hoehe = 450;
                     return o;
                 }()),
             spalte({text("Überschrift", {13, true}), abstand(6)}, true), tabelle({{3}, {1}}, reihen(3))});
    const auto seiten = seitenTexte(d.alsBytes());
    // Exactly two pages: the heading moves over to the second one, and the three short rows do not
    // run on to a third.
    ASSERT_EQ(seiten.size(), 2u);
    EXPECT_FALSE(enthaelt(seiten[0], "Überschrift"));
    EXPECT_TRUE(enthaelt(seiten[1], "Überschrift"));
}

// Wherever the page ends, a break strands no small piece: a short table stays whole with its
// heading; a long one keeps its first and last three rows together and a group head with its rows.
TEST(PdfDokument, UmbruchLaesstKeineKleinenStueckeZurueck)
{
    struct Fall
    {
        const char* name;
        int zeilen;
        int gruppe; // rows per group after its head row; 0 = no groups
    };
    const Fall faelle[] = {{"kurz", 14, 0}, {"lang", 40, 0}, {"lang mit Gruppen", 40, 4}};
    for (const Fall& f : faelle) {
        std::vector<TabellenReihe> r = reihen(f.zeilen);
        // Maps a row number to the number of its group's head row. 0 means no group, which also
        // holds for the column heading at index 0.
        std::vector<int> gruppeVon(static_cast<std::size_t>(f.zeilen) + 1, 0);
        if (f.gruppe > 0)
            for (int i = 1; i <= f.zeilen; ++i) {
                // A group spans gruppe + 1 rows. With gruppe = 4 the heads are rows 1, 6, 11 and
                // so on up to 36. Other rows copy the entry before them, so the loop has to run
                // upwards: row 8 gets its head 6 by way of row 7.
                const bool kopfZeile = (i - 1) % (f.gruppe + 1) == 0;
                // Only the head row carries the flag, yet the last check of this test expects
                // every row of the group on the head's page.
                r[static_cast<std::size_t>(i)].mitNaechster = kopfZeile;
                gruppeVon[static_cast<std::size_t>(i)] =
                    kopfZeile ? i : gruppeVon[static_cast<std::size_t>(i) - 1];
            }
        // Pushes the heading down by 9 pt per round, from 250 to 493, so each table meets the page
        // end in 28 different positions.
        for (double fuellung = 250; fuellung <= 500; fuellung += 9) {
            PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
            BoxOptionen platz;
            platz.hoehe = fuellung;
            d.fluss(quer(), kopf(), fuss(),
                    {box(nullptr, platz), spalte({text("Überschrift", {13, true}), abstand(6)}, true),
                     tabelle({{3}, {1}}, r)});
            const auto seiten = seitenTexte(d.alsBytes());
            // Yields the zero-based index of the first page that contains the text, or -1 if no
            // page does.
            auto seiteVon = [&](const std::string& t) {
                for (std::size_t s = 0; s < seiten.size(); ++s)
                    if (enthaelt(seiten[s], t)) return static_cast<int>(s);
                return -1;
            };
            // Like seiteVon, but a hit counts only if no further digit follows, so row 1 is not
            // mistaken for row 10. After a rejected hit the search goes on one character later,
            // then on the next page.
            auto zeile = [&](int i) {
                const std::string t = "Zeile " + std::to_string(i);
                for (std::size_t s = 0; s < seiten.size(); ++s)
                    for (std::size_t p = seiten[s].find(t); p != std::string::npos;
                         p = seiten[s].find(t, p + 1))
                        if (p + t.size() == seiten[s].size() ||
                            !std::isdigit(static_cast<unsigned char>(seiten[s][p + t.size()])))
                            return static_cast<int>(s);
                return -1;
            };
            const std::string wo = std::string(f.name) + ", Füllung " + std::to_string(fuellung);
            const int ueberschrift = seiteVon("Überschrift");
            // Of the three cases only the 14-row table comes in here. All its rows must share the
            // heading's page, whichever page that is, and the checks for long tables are skipped.
            if (f.zeilen <= 15) {
                for (int i = 1; i <= f.zeilen; ++i)
                    EXPECT_EQ(zeile(i), ueberschrift) << wo << ", Zeile " << i;
                continue;
            }
            for (int i : {1, 2, 3})
                EXPECT_EQ(zeile(i), ueberschrift) << wo << ", Zeile " << i;
            // Compares with the last row instead of a fixed page: of 40 rows, 38 and 39 must be
            // where 40 is.
            for (int i : {f.zeilen - 2, f.zeilen - 1})
                EXPECT_EQ(zeile(i), zeile(f.zeilen)) << wo << ", Zeile " << i;
            // k stays 0 in tables without groups, so this check has an effect only in the third
            // case. There a head row is compared with itself.
            for (int i = 1; i <= f.zeilen; ++i)
                if (const int k = gruppeVon[static_cast<std::size_t>(i)]; k > 0) {
                    EXPECT_EQ(zeile(i), zeile(k)) << wo << ", Zeile " << i << " ohne ihre Gruppe";
                }
        }
    }
}

TEST(PdfDokument, AbsatzLaeuftUeberSeiten)
{
    std::string lang;
    // Numbered words make both ends of the paragraph recognisable: Wort0 has to be on the first
    // page and Wort699 on the last, so the end of the text is not lost at a page break.
    for (int i = 0; i < 700; ++i)
        lang += "Wort" + std::to_string(i) + " ";
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    d.fluss(SeitenFormat{false, 56, 36, 56, 36, 14, 8}, kopf(), fuss(),
            {absatz(lang, {10.5}, AbsatzOptionen{true, 2.5, 2})});
    const auto seiten = seitenTexte(d.alsBytes());
    ASSERT_GE(seiten.size(), 2u);
    EXPECT_TRUE(enthaelt(seiten[0], "Wort0 "));
    EXPECT_TRUE(enthaelt(seiten.back(), "Wort699"));
}

// Renders page 1 and returns the colour at a point given in points from the top left corner.
QColor farbeBei(const QByteArray& pdf, QPointF punkt)
{
    test::GelesenesPdf gelesen(pdf);
    QPdfDocument& d = gelesen.dokument;
    // The page size in points, rounded to whole numbers, doubles as the pixel size. One pixel is
    // therefore one point, and `punkt` needs no scaling.
    const QSizeF groesse = d.pagePointSize(0);
    // The renderer leaves unpainted paper transparent.
    QImage bild(groesse.toSize(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.drawImage(0, 0, d.render(0, groesse.toSize()));
    maler.end();
    return bild.pixelColor(punkt.toPoint());
}

TEST(PdfDokument, LeinwandZaehltYVonUnten)
{
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    // Without margins the canvas starts at the top left corner of the page. The band from 0 to 50
    // above the canvas's lower edge then lies 150 to 200 pt below the page top, so 180 is red and
    // 20 is white. If y were counted from the top, the two colours would be swapped.
    d.einzelSeite(SeitenFormat{false, 0, 0, 0, 0}, leinwand(200, 200, [](Leinwand& l) {
                      l.farbe(Qt::red);
                      l.bewegeZu(0, 0);
                      l.linieZu(200, 0);
                      l.linieZu(200, 50);
                      l.linieZu(0, 50);
                      l.schliesse();
                      l.fuelle();
                  }));
    const QByteArray pdf = d.alsBytes();
    EXPECT_EQ(farbeBei(pdf, {100, 180}), QColor(Qt::red));
    EXPECT_EQ(farbeBei(pdf, {100, 20}), QColor(Qt::white));
}

TEST(PdfDokument, VerkleinertSoDassAllesPasst)
{
    // A 1000 pt tall red block in a 400 pt area: scaled to 40 %, its bottom is at 400 pt.
    const ElementPtr block = box(nullptr, [] {
        BoxOptionen o;
        o.hoehe = 1000;
        o.hintergrund = QColor(Qt::red);
        return o;
    }());
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    // 841.89 pt is the height of an A4 page, so the spacer leaves 400 pt for the block. The 100 pt
    // width shrinks by the same factor to 40 pt, which puts x = 20 inside and x = 60 outside; 390
    // and 410 lie on either side of the lower edge.
    d.einzelSeite(SeitenFormat{false, 0, 0, 0, 0},
                  spalte({verkleinertBisPassend(block, 100, 1), abstand(841.89 - 400)}));
    const QByteArray pdf = d.alsBytes();
    EXPECT_EQ(farbeBei(pdf, {20, 390}), QColor(Qt::red));
    EXPECT_EQ(farbeBei(pdf, {20, 410}), QColor(Qt::white));
    EXPECT_EQ(farbeBei(pdf, {60, 200}), QColor(Qt::white)) << "40 pt breit";
}

TEST(PdfDokument, PngBleibtVerlustfrei)
{
    QImage png(40, 20, QImage::Format_ARGB32);
    png.fill(QColor(0x19, 0x7D, 0xD2));
    PdfDokument d({"T", "", "KWX Zentavo"}, QStringLiteral("Liberation Sans"));
    d.einzelSeite(SeitenFormat{false, 56, 56, 56, 48}, bild(png, 20));
    const QByteArray pdf = d.alsBytes();
    // DCTDecode is the PDF name of the JPEG filter, so its absence shows that the picture was not
    // stored as a JPEG.
    EXPECT_FALSE(pdf.contains("DCTDecode"));
    // The picture starts at the 56 pt margins, so this point lies 4 pt inside its corner. The
    // colour is compared without tolerance, since lossless storage must not shift it.
    EXPECT_EQ(farbeBei(pdf, {60, 60}), QColor(0x19, 0x7D, 0xD2));
}

} // namespace
} // namespace kwx::pdf
