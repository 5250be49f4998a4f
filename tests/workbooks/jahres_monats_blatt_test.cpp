/*
 * Checks how a table of result rows becomes a sheet, and when its sums turn into live formulas.
 * The helpers build small tables by hand and baue passes them to jahresMonatsBlatt; zelle and stil
 * then read single cells. A sum becomes a formula when its parts give the stored value in every
 * column, otherwise the row keeps plain numbers. Rows start at 4, below title, blank row and
 * heading, and the expected references depend on that layout.
 */
#include "workbooks/jahres_monats_blatt.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TabellenZeile z(std::string name, std::vector<double> werte, ZeilenArt art = ZeilenArt::normal,
                std::vector<TabellenZeile> details = {})
{
    return TabellenZeile{std::move(name), std::move(werte), art, std::move(details)};
}

// Having no values differs from having zeros: such a row gets a label cell and nothing else.
TabellenZeile kopfzeile(std::string name)
{
    return TabellenZeile{std::move(name), std::nullopt, ZeilenArt::gruppe, {}};
}

// Each period is a year as a half-open range of month indexes: i = 1 gives "2027" with 12 to 24.
std::vector<Zeitraum> spalten(int n)
{
    std::vector<Zeitraum> s;
    for (int i = 0; i < n; ++i)
        s.push_back({std::to_string(2026 + i), 12 * i, 12 * i + 12});
    return s;
}

std::vector<std::string> koepfe(int n)
{
    std::vector<std::string> k;
    for (const auto& s : spalten(n))
        k.push_back(s.bezeichnung);
    return k;
}

// The table function ignores the periods it is given, so the rows must already hold n values each.
Blatt baue(const std::vector<TabellenZeile>& zeilen, Formeln formeln, int n = 2,
           std::optional<std::string> fussnote = std::nullopt)
{
    auto b = jahresMonatsBlatt(
        "GuV je Jahr", "Café", [&](const std::vector<Zeitraum>&) { return zeilen; }, spalten(n), koepfe(n),
        formeln, fussnote);
    // ASSERT cannot be used in a function that returns a value, so a missing sheet is recorded and
    // an empty one returned.
    EXPECT_TRUE(b.has_value());
    return b ? *b : Blatt("", {});
}

// The cell as a test reads it: a formula text, a number as text, a plain text, or "-" for nothing.
std::string zelle(const Blatt& b, int zeile, int spalte)
{
    // Rows count from 1 and columns from 0, so (4, 1) is B4. A column past the end gives "?", a
    // row past the end throws.
    const auto& zellen = b.zeilen.at(static_cast<std::size_t>(zeile - 1)).zellen;
    if (static_cast<std::size_t>(spalte) >= zellen.size()) return "?";
    const auto& w = zellen[static_cast<std::size_t>(spalte)].wert;
    if (const auto* f = std::get_if<ZellFormel>(&w)) return "=" + f->formel;
    if (const auto* x = std::get_if<double>(&w)) return zahlAlsZellText(*x).value_or("?");
    if (const auto* t = std::get_if<std::string>(&w)) return *t;
    return "-";
}

Stil stil(const Blatt& b, int zeile, int spalte)
{
    return b.zeilen.at(static_cast<std::size_t>(zeile - 1)).zellen.at(static_cast<std::size_t>(spalte)).stil;
}

// A table without rows gives no sheet at all, not one with just a heading.
TEST(JahresMonatsBlatt, OhneZeilenKeinBlatt)
{
    EXPECT_FALSE(jahresMonatsBlatt(
                     "Darlehen", "P",
                     [](const std::vector<Zeitraum>&) { return std::vector<TabellenZeile>{}; }, spalten(3),
                     koepfe(3))
                     .has_value());
}

// Details follow their parent depth first, so the nested "x" stands between A and B. The eight
// table rows fill 4 to 11, then come a blank row and the footnote in 13.
TEST(JahresMonatsBlatt, AufbauStileUndGliederung)
{
    const std::vector<TabellenZeile> zeilen = {
        z("Umsatzerlöse", {100, 200}, ZeilenArt::normal,
          {z("A", {60, 120}, ZeilenArt::normal, {z("x", {60, 120})}), z("B", {40, 80})}),
        kopfzeile("Einzahlungen"),
        z("Rohertrag", {100, 200}, ZeilenArt::summe),
        z("Gruppe mit Werten", {1, 2}, ZeilenArt::gruppe),
        z("Ende", {5, 6}, ZeilenArt::ergebnis),
    };
    const Blatt b = baue(zeilen, Formeln::keine, 2, std::string("Fußnote"));
    EXPECT_EQ(b.name, "GuV je Jahr");
    EXPECT_EQ(b.spaltenBreiten, (std::vector<double>{42, 14, 14}));
    ASSERT_EQ(b.zeilen.size(), 13u);
    EXPECT_EQ(zelle(b, 1, 0), "GuV je Jahr · Café");
    EXPECT_EQ(stil(b, 1, 0), Stil::titel);
    EXPECT_TRUE(b.zeilen[1].zellen.empty());
    EXPECT_EQ(zelle(b, 3, 0), "");
    EXPECT_EQ(zelle(b, 3, 2), "2027");
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(stil(b, 3, s), Stil::kopf);

    // Rows as they appear in the sheet; the heading in row 8 is left out because it has no value
    // cells to check.
    struct Erwartet
    {
        int zeile;
        std::string bezeichnung;
        Stil bezeichnungsStil;
        Stil wertStil;
        int ebene;
    };
    const Erwartet erwartet[] = {
        {4, "Umsatzerlöse", Stil::normal, Stil::betrag, 0},
        {5, "A", Stil::eingerueckt, Stil::einzelbetrag, 1},
        {6, "  x", Stil::eingerueckt, Stil::einzelbetrag, 2},
        {7, "B", Stil::eingerueckt, Stil::einzelbetrag, 1},
        {9, "Rohertrag", Stil::gruppe, Stil::summe, 0},
        {10, "Gruppe mit Werten", Stil::gruppe, Stil::betrag, 0},
        {11, "Ende", Stil::gruppe, Stil::ergebnis, 0},
    };
    for (const auto& e : erwartet) {
        EXPECT_EQ(zelle(b, e.zeile, 0), e.bezeichnung);
        EXPECT_EQ(stil(b, e.zeile, 0), e.bezeichnungsStil) << e.zeile;
        EXPECT_EQ(stil(b, e.zeile, 1), e.wertStil) << e.zeile;
        EXPECT_EQ(stil(b, e.zeile, 2), e.wertStil) << e.zeile;
        EXPECT_EQ(b.zeilen[static_cast<std::size_t>(e.zeile - 1)].gliederungsEbene, e.ebene) << e.zeile;
    }
    EXPECT_EQ(zelle(b, 4, 2), "200");
    // The heading without values has a single cell, while the group row with values in row 10 gets
    // them in the amount style.
    ASSERT_EQ(b.zeilen[7].zellen.size(), 1u);
    EXPECT_EQ(zelle(b, 8, 0), "Einzahlungen");
    EXPECT_EQ(stil(b, 8, 0), Stil::gruppe);
    EXPECT_TRUE(b.zeilen[11].zellen.empty());
    EXPECT_EQ(zelle(b, 13, 0), "Fußnote");
    EXPECT_EQ(stil(b, 13, 0), Stil::grau);
}

// The figures add up when the argument is 120: in the second column 200 + 10 - 60 = 150, 150 - 20
// - 10 = 120 and 120 - 12 - 12 = 96. Any other argument breaks both profit rows.
std::vector<TabellenZeile> guvZeilen(double gewinnVorSteuernSpalte2)
{
    return {
        z("Umsatzerlöse", {100, 200}, ZeilenArt::normal,
          {z("A", {60, 120}, ZeilenArt::normal, {z("x", {60, 120})}), z("B", {40, 80})}),
        z("Sonstige Erträge", {10, 10}),
        z("Wareneinsatz und Fremdleistungen", {-30, -60}),
        z("Rohertrag", {80, 150}, ZeilenArt::summe),
        z("Betriebliche Kosten", {-20, -20}, ZeilenArt::normal,
          {z("K1", {-5, -5}), z("K2", {-5, -5}), z("K3", {-10, -10})}),
        z("Personalkosten", {-10, -10}),
        z("Abschreibungen", {0, 0}),
        z("Zinsen", {0, 0}),
        z("Gewinn vor Steuern", {50, gewinnVorSteuernSpalte2}, ZeilenArt::summe),
        z("Gewerbesteuer", {-5, -12}),
        z("Körperschaftsteuer", {-5, -12}),
        z("Gewinn nach Steuern", {40, 96}, ZeilenArt::ergebnis),
    };
}

// Costs are stored as negative numbers, so each total is a plain sum of its parts.
TEST(JahresMonatsBlatt, GuvSummenAlsFormeln)
{
    const Blatt b = baue(guvZeilen(120), Formeln::guv);
    // One part gives a bare reference, neighbouring rows a range, two separate rows a plus and
    // more of them a list. Row 18 skips 12 to 14, since row 11 already contains those details.
    const std::pair<int, std::string> faelle[] = {
        {5, "B6"},                        // one detail row of level 2
        {4, "B5+B7"},                     // two detail rows apart
        {11, "SUM(B12:B14)"},             // consecutive detail rows
        {10, "SUM(B4,B8,B9)"},            // Rohertrag
        {18, "SUM(B10,B11,B15,B16,B17)"}, // Gewinn vor Steuern
        {21, "SUM(B18:B20)"},             // without the surcharge three terms
    };
    for (const auto& [zeile, formel] : faelle) {
        EXPECT_EQ(zelle(b, zeile, 1), "=" + formel) << zeile;
        // The same formula is expected one column further right. Replacing the letter works
        // because "SUM" contains no B.
        std::string c = formel;
        for (auto& ch : c)
            if (ch == 'B') ch = 'C';
        EXPECT_EQ(zelle(b, zeile, 2), "=" + c) << zeile;
    }
    EXPECT_EQ(stil(b, 18, 1), Stil::summe);
    EXPECT_EQ(stil(b, 5, 1), Stil::einzelbetrag);
    EXPECT_EQ(zelle(b, 6, 1), "60"); // rows without detail rows keep their values
}

// With 121 the stored profit before tax no longer equals its parts, 120. Profit after tax fails
// too, as 121 - 24 is 97 and not 96.
TEST(JahresMonatsBlatt, SummeMitAbweichungBehaeltAlleWerte)
{
    const Blatt b = baue(guvZeilen(121), Formeln::guv);
    EXPECT_EQ(zelle(b, 18, 1), "50"); // column B would fit, column C does not: no formula anywhere
    EXPECT_EQ(zelle(b, 18, 2), "121");
    EXPECT_EQ(zelle(b, 21, 1), "40");
    // Rows are decided one by one: the gross profit still adds up and keeps its formula.
    EXPECT_EQ(zelle(b, 10, 1), "=SUM(B4,B8,B9)");
}

// With 35 the balances chain: 0 + 15 = 15, 15 + 20 = 35 and 35 + 20 = 55, each closing balance
// opening the next period. Payments out are positive here, unlike the costs in the table above.
std::vector<TabellenZeile> liquiditaetsZeilen(double beginnSpalte3)
{
    return {
        z("Kontostand zu Beginn", {0, 15, beginnSpalte3}, ZeilenArt::summe),
        kopfzeile("Einzahlungen"),
        z("Eigenmittel", {10, 0, 0}),
        z("Zahlungseingänge Kunden", {20, 30, 30}),
        z("Summe Einzahlungen", {30, 30, 30}, ZeilenArt::summe),
        kopfzeile("Auszahlungen"),
        z("Kosten", {15, 10, 10}),
        z("Summe Auszahlungen", {15, 10, 10}, ZeilenArt::summe),
        z("Über-/Unterdeckung je Monat", {15, 20, 20}, ZeilenArt::summe),
        z("Kumulierte Über-/Unterdeckung (= Kontostand am Ende)", {15, 35, 55}, ZeilenArt::ergebnis),
    };
}

TEST(JahresMonatsBlatt, LiquiditaetsKette)
{
    const Blatt b = baue(liquiditaetsZeilen(35), Formeln::liquiditaet, 3);
    // Two neighbouring rows form a range, while the single cost row below gives a bare reference.
    EXPECT_EQ(zelle(b, 8, 1), "=SUM(B6:B7)");
    EXPECT_EQ(zelle(b, 11, 2), "=C10");
    // Payments out are subtracted because they are stored as positive numbers.
    EXPECT_EQ(zelle(b, 12, 3), "=D8-D11");
    EXPECT_EQ(zelle(b, 13, 1), "=B4+B12");
    EXPECT_EQ(zelle(b, 4, 1), "0"); // the first period keeps its opening balance
    // The opening balance refers to the closing balance one column to the left, which links the
    // periods into a chain.
    EXPECT_EQ(zelle(b, 4, 2), "=B13");
    EXPECT_EQ(zelle(b, 4, 3), "=C13");
}

// An opening balance of 36 does not follow from the closing 35, so row 4 keeps its numbers in all
// columns, including the second, which would fit.
TEST(JahresMonatsBlatt, AnfangsbestandOhneAnschlussBehaeltWerte)
{
    const Blatt b = baue(liquiditaetsZeilen(36), Formeln::liquiditaet, 3);
    EXPECT_EQ(zelle(b, 4, 2), "15");
    EXPECT_EQ(zelle(b, 4, 3), "36");
    EXPECT_EQ(zelle(b, 13, 1), "15"); // 36 + 20 is not the closing balance 55 either
    // The difference of the two totals does not use the opening balance and stays a formula.
    EXPECT_EQ(zelle(b, 12, 1), "=B8-B11");
}

// Each detail row pushes the next parent down, so the two parents are now in rows 6 and 8. A range
// B6:B9 would count the details again and give 60 instead of 30.
TEST(JahresMonatsBlatt, SummeUeberZeilenMitDetailsDazwischenAlsListe)
{
    std::vector<TabellenZeile> zeilen = liquiditaetsZeilen(35);
    zeilen[2].unterzeilen = {z("d1", {10, 0, 0})};
    zeilen[3].unterzeilen = {z("d2", {20, 30, 30})};
    const Blatt b = baue(zeilen, Formeln::liquiditaet, 3);
    EXPECT_EQ(zelle(b, 10, 1), "=B6+B8"); // Summe Einzahlungen over two rows with details between them
    EXPECT_EQ(zelle(b, 6, 1), "=B7");
}

} // namespace
} // namespace kwx
