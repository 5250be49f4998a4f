/*
 * Checks the generated plan-versus-actual sheet cell by cell: layout, styles, conditional formats
 * and formula text. Formulas are compared as strings and not calculated here. Most tests share a
 * fixture that builds the sheet of the first plan year, find a row by its label and compare its
 * cells through a text form. Sheet rows are counted from 1 and columns from 0, and the entry at
 * position p of planIstZeilen stands in sheet row p + 9, below eight header rows.
 */
#include "workbooks/plan_ist.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/zeitraum.h"
#include "export_plaene.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Takes the row as shown in the sheet but a zero-based column: (11, 8) is cell I11. at() throws
// when a row has fewer cells than expected, instead of reading past the end.
const BlattZelle& zelleBei(const Blatt& b, int zeile, int spalte)
{
    return b.zeilen.at(static_cast<std::size_t>(zeile - 1)).zellen.at(static_cast<std::size_t>(spalte));
}

// "=formula", a number as text, a text, or "-" for an empty cell.
std::string inhalt(const Blatt& b, int zeile, int spalte)
{
    // A cell holding an empty text yields "", while a cell without a value yields "-"; the header
    // test relies on this difference.
    const auto& w = zelleBei(b, zeile, spalte).wert;
    if (const auto* f = std::get_if<ZellFormel>(&w)) return "=" + f->formel;
    if (const auto* x = std::get_if<double>(&w)) return zahlAlsZellText(*x).value_or("?");
    if (const auto* t = std::get_if<std::string>(&w)) return *t;
    return "-";
}

// Searches from sheet row 9 on and returns the first match. When the label is missing, the test is
// marked as failed and row 1 is returned, so that the caller can go on with a valid row number.
int zeileVon(const Blatt& b, const std::string& bezeichnung)
{
    for (std::size_t i = 8; i < b.zeilen.size(); ++i)
        if (!b.zeilen[i].zellen.empty() && inhalt(b, static_cast<int>(i) + 1, 0) == bezeichnung)
            return static_cast<int>(i) + 1;
    ADD_FAILURE() << "keine Zeile " << bezeichnung;
    return 1;
}

// plan must stay declared before blatt, because members are initialised in declaration order and
// blatt is built from *plan.
class PlanIst : public testing::Test
{
  protected:
    PlanPtr plan = test::planAus(test::musterDokument());
    Blatt blatt = planIstBlaetter(*plan, 0);
};

TEST_F(PlanIst, Kopfbereich)
{
    EXPECT_EQ(blatt.name, "Plan-Ist 2027");
    EXPECT_EQ(planIstBlattname(*plan, 2), "Plan-Ist 2029");
    // Eight leading columns plus three for each of twelve months: 8 + 12 * 3 = 44, that is A to
    // AR.
    ASSERT_EQ(blatt.spaltenBreiten.size(), 44u);
    EXPECT_EQ((std::vector<double>(blatt.spaltenBreiten.begin(), blatt.spaltenBreiten.begin() + 9)),
              (std::vector<double>{44, 14, 14, 14, 14, 10, 15, 2, 12.5}));
    EXPECT_EQ(blatt.spaltenBreiten.back(), 12.5);
    EXPECT_EQ(blatt.fixierung, (std::pair{1, 8}));
    EXPECT_NE(blattXml(blatt).find(R"(<pane xSplit="1" ySplit="8" topLeftCell="B9")"), std::string::npos);

    EXPECT_EQ(inhalt(blatt, 1, 0), "Plan-Ist-Vergleich 2027 · Café Lindenblüte");
    EXPECT_EQ(zelleBei(blatt, 1, 0).stil, Stil::titel);
    EXPECT_EQ(zelleBei(blatt, 2, 0).stil, Stil::grau);
    EXPECT_EQ(inhalt(blatt, 3, 0), "Auswertung bis Monat (1–12)");
    EXPECT_EQ(inhalt(blatt, 3, 1), "12");
    EXPECT_EQ(zelleBei(blatt, 3, 1).stil, Stil::eingabeZahl);
    EXPECT_EQ(inhalt(blatt, 4, 1), "0.1");
    EXPECT_EQ(zelleBei(blatt, 4, 1).stil, Stil::eingabeProzent);
    EXPECT_TRUE(blatt.zeilen[4].zellen.empty());

    // Month m, counted from 0, starts at column 8 + 3 * m with plan, actual and deviation, so
    // December starts at 8 + 33 = 41. The month name stands only in the first of the three.
    EXPECT_EQ(inhalt(blatt, 6, 8), "Januar 2027");
    EXPECT_EQ(zelleBei(blatt, 6, 8).stil, Stil::kopfLinks);
    EXPECT_EQ(inhalt(blatt, 6, 9), "-");
    EXPECT_EQ(zelleBei(blatt, 6, 9).stil, Stil::kopf);
    EXPECT_EQ(inhalt(blatt, 6, 41), "Dezember 2027");
    EXPECT_EQ(inhalt(blatt, 6, 7), "-");
    // Sheet row 7 is hidden but needed: it repeats the month number over all three columns of a
    // month, and the SUMIFS and SUMPRODUCT formulas select months by it. Row 8 gives them the
    // column kind.
    EXPECT_TRUE(blatt.zeilen[6].verborgen);
    EXPECT_FALSE(blatt.zeilen[5].verborgen);
    EXPECT_EQ(inhalt(blatt, 7, 8), "1");
    EXPECT_EQ(inhalt(blatt, 7, 10), "1");
    EXPECT_EQ(inhalt(blatt, 7, 43), "12");
    EXPECT_EQ(zelleBei(blatt, 7, 43).stil, Stil::grau);

    const std::vector<std::string> kopf = {"",
                                           "Plan Jahr",
                                           "Plan bis Monat",
                                           "Ist bis Monat",
                                           "Abweichung",
                                           "Abw. %",
                                           "Hochrechnung Jahr",
                                           "-",
                                           "Plan",
                                           "Ist",
                                           "Abw."};
    for (std::size_t c = 0; c < kopf.size(); ++c)
        EXPECT_EQ(inhalt(blatt, 8, static_cast<int>(c)), kopf[c]);
    EXPECT_EQ(zelleBei(blatt, 8, 7).stil, Stil::normal);
    EXPECT_EQ(inhalt(blatt, 8, 43), "Abw.");

    const int letzte = static_cast<int>(blatt.zeilen.size());
    EXPECT_TRUE(blatt.zeilen[static_cast<std::size_t>(letzte - 2)].zellen.empty());
    EXPECT_EQ(inhalt(blatt, letzte, 0).substr(0, 27), "Plan: Werte aus KWX Zentavo");
}

TEST_F(PlanIst, EingabeZeile)
{
    const int r = zeileVon(blatt, "Kaffeespezialitäten");
    ASSERT_EQ(r, 11);
    // Counts the months up to the evaluation month in B3 that have a numeric actual. A result of 0
    // switches the year columns to their values for a row without actuals.
    const std::string z = "SUMPRODUCT(($I$7:$AR$7<=$B$3)*($I$8:$AR$8=$J$8)*ISNUMBER($I11:$AR11))";
    std::string s;
    const char* p[] = {"I", "L", "O", "R", "U", "X", "AA", "AD", "AG", "AJ", "AM", "AP"};
    const char* a[] = {"J", "M", "P", "S", "V", "Y", "AB", "AE", "AH", "AK", "AN", "AQ"};
    // Builds the plan sum over just those months that also have an actual, so that a month not yet
    // filled in does not appear as a deviation.
    for (int m = 0; m < 12; ++m)
        s += std::string(m ? "+" : "") + "IF(AND(" + std::to_string(m + 1) + "<=$B$3,ISNUMBER(" + a[m] +
             "11))," + p[m] + "11,0)";
    // Example with a plan of 100 a month, B3 = 3 and actuals of 150 for January and 100 for March:
    // B = 1200, C = 200, D = 250, E = 50, F = 0.25 and G = 250 + 1200 - 200 = 1250. Without
    // actuals, C is the whole plan up to B3, E is 0, F is empty and G equals B.
    const std::vector<std::string> bisG = {
        "=SUMIFS($I11:$AR11,$I$8:$AR$8,$I$8)",
        "=IF(" + z + "=0,SUMIFS($I11:$AR11,$I$7:$AR$7,\"<=\"&$B$3,$I$8:$AR$8,$I$8)," + s + ")",
        "=SUMIFS($I11:$AR11,$I$7:$AR$7,\"<=\"&$B$3,$I$8:$AR$8,$J$8)",
        "=IF(" + z + "=0,0,D11-C11)",
        "=IF(OR(" + z + "=0,C11=0),\"\",E11/ABS(C11))",
        "=IF(" + z + "=0,B11,D11+B11-C11)",
    };
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(inhalt(blatt, r, c), bisG[static_cast<std::size_t>(c - 1)]) << c;
    const Stil stile[] = {Stil::eingerueckt,  Stil::einzelbetrag, Stil::einzelbetrag, Stil::einzelbetrag,
                          Stil::abweichung,   Stil::prozent,      Stil::einzelbetrag, Stil::normal,
                          Stil::einzelbetrag, Stil::eingabe,      Stil::abweichung};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(zelleBei(blatt, r, c).stil, stile[c]) << c;
    EXPECT_EQ(blatt.zeilen[10].gliederungsEbene, 1);

    const auto werte = guvTabelle(*plan, monatsSpalten(0))[0].unterzeilen[0].werte.value();
    // 8 + 3 * 5 = 23 is column X, the plan column of the month with index 5.
    EXPECT_EQ(inhalt(blatt, r, 8 + 3 * 5), zahlAlsZellText(werte[5]).value()); // June plan
    EXPECT_EQ(inhalt(blatt, r, 9), "-");
    EXPECT_EQ(inhalt(blatt, r, 10), "=IF(ISNUMBER(J11),J11-I11,0)");
    EXPECT_EQ(inhalt(blatt, r, 43), "=IF(ISNUMBER(AQ11),AQ11-AP11,0)");
}

TEST_F(PlanIst, Ampeln)
{
    // Collects the rules of one row in sheet order: those on its F cell and those whose list of
    // monthly deviation cells starts at column K. Comparing the whole first cell keeps K1 from
    // matching K11.
    auto regeln = [&](int r) {
        std::vector<std::string> t;
        for (const auto& b : blatt.bedingteFormatierungen)
            if (b.bereich == "F" + std::to_string(r) ||
                b.bereich.substr(0, b.bereich.find(' ')) == "K" + std::to_string(r))
                t.push_back(b.bereich + "|" + b.formel + "|" + std::to_string(b.dxfIndex));
        return t;
    };
    const std::string monate11 = "K11 N11 Q11 T11 W11 Z11 AC11 AF11 AI11 AL11 AO11 AR11";
    // With the 0.1 threshold in B4, a plan of 1000 and an actual of 880 give -120 / 1000 = -0.12,
    // which selects format 0; an actual of 1120 selects format 1.
    EXPECT_EQ(regeln(11), (std::vector<std::string>{
                              monate11 + "|AND(ISNUMBER(J11),I11<>0,K11/ABS(I11)<=-$B$4)|0",
                              monate11 + "|AND(ISNUMBER(J11),I11<>0,K11/ABS(I11)>=$B$4)|1",
                              "F11|AND(ISNUMBER(F11),F11<=-$B$4)|0",
                              "F11|AND(ISNUMBER(F11),F11>=$B$4)|1",
                          }));
    // For a cost row the directions are swapped: exceeding the plan selects format 0 and staying
    // below it format 1.
    const int kosten = zeileVon(blatt, "Miete");
    const auto k = regeln(kosten);
    ASSERT_EQ(k.size(), 4u);
    EXPECT_NE(k[0].find(">=$B$4)|0"), std::string::npos);
    EXPECT_NE(k[3].find("<=-$B$4)|1"), std::string::npos);
    EXPECT_TRUE(regeln(9).empty());                                       // heading
    EXPECT_TRUE(regeln(zeileVon(blatt, "Kontostand zu Beginn")).empty()); // opening balance

    // A row with a non-zero vorzeichen gets four rules, two for the months and two for column F;
    // other rows get none.
    int mitVorzeichen = 0;
    for (const auto& z : planIstZeilen(*plan, 0))
        mitVorzeichen += z.vorzeichen != 0;
    EXPECT_EQ(blatt.bedingteFormatierungen.size(), 4u * static_cast<std::size_t>(mitVorzeichen));
}

TEST_F(PlanIst, SummenZeilen)
{
    const int roh = zeileVon(blatt, "Rohertrag");
    EXPECT_EQ(inhalt(blatt, roh, 8), "=I10+I15-I17");
    // COUNT ignores empty texts, so the sum stays empty until at least one referenced row has an
    // actual. N() turns the "" of such a row into 0, which a plain addition would answer with an
    // error.
    EXPECT_EQ(inhalt(blatt, roh, 9), "=IF(COUNT(J10,J15,J17)=0,\"\",+N(J10)+N(J15)-N(J17))");
    EXPECT_EQ(zelleBei(blatt, roh, 0).stil, Stil::gruppe);
    EXPECT_EQ(zelleBei(blatt, roh, 9).stil, Stil::summe);
    EXPECT_EQ(zelleBei(blatt, roh, 4).stil, Stil::abweichungFett);
    // A block of detail rows: its main row sums them.
    EXPECT_EQ(inhalt(blatt, 10, 41), "=AP11+AP12+AP13+AP14");
    EXPECT_EQ(inhalt(blatt, zeileVon(blatt, "Gewinn nach Steuern"), 8), "=I57-I58-I59-I60");
    EXPECT_EQ(zelleBei(blatt, zeileVon(blatt, "Gewinn nach Steuern"), 8).stil, Stil::ergebnis);
    EXPECT_EQ(inhalt(blatt, zeileVon(blatt, "Summe Auszahlungen"), 8),
              "=I75+I76+I77+I78+I79+I80+I81+I82+I83+I84");
    EXPECT_EQ(inhalt(blatt, zeileVon(blatt, "Über-/Unterdeckung je Monat"), 9),
              "=IF(COUNT(J73,J85)=0,\"\",+N(J73)-N(J85))");
    // The private income tax memo row is an input row no sum refers to.
    const int est = zeileVon(blatt, "nachrichtlich: Einkommensteuer (privat)");
    EXPECT_EQ(zelleBei(blatt, est, 9).stil, Stil::eingabe);
    // pos is a position in the row list; adding 9 makes it a sheet row comparable with est.
    for (const auto& z : planIstZeilen(*plan, 0))
        for (const auto& [pos, vz] : z.bezuege)
            EXPECT_NE(pos + 9, est);
}

TEST_F(PlanIst, KontostandKette)
{
    const int b = zeileVon(blatt, "Kontostand zu Beginn");
    const int e = zeileVon(blatt, "Kumulierte Über-/Unterdeckung (= Kontostand am Ende)");
    ASSERT_EQ(b, 65);
    ASSERT_EQ(e, 87);
    // The opening balance of the year is January's, not a sum over the months; the other year
    // columns stay blank for this row.
    EXPECT_EQ(inhalt(blatt, b, 1), "=I65");
    for (int c = 2; c <= 7; ++c) {
        EXPECT_EQ(inhalt(blatt, b, c), "-");
        EXPECT_EQ(zelleBei(blatt, b, c).stil, Stil::normal);
    }
    EXPECT_EQ(inhalt(blatt, b, 8), "0");
    // January of the first year has no predecessor, so its actual opening balance is taken from
    // the plan.
    EXPECT_EQ(inhalt(blatt, b, 9), "=I65");
    EXPECT_EQ(inhalt(blatt, b, 10), "-");
    EXPECT_EQ(inhalt(blatt, b, 11), "=I87");
    // February opens with January's actual closing balance if there is one, otherwise with the
    // planned one. If January closes at 500 in the plan and 450 in the actuals, J87 = 450 is
    // carried on; without actuals it is 500.
    EXPECT_EQ(inhalt(blatt, b, 12), "=IF(ISNUMBER(J87),J87,I87)");

    EXPECT_EQ(inhalt(blatt, e, 8), "=I65+I86");
    // The actual closing balance exists only in months whose net flow in row 86 is a number.
    EXPECT_EQ(inhalt(blatt, e, 9), "=IF(ISNUMBER(J86),N(J65)+J86,\"\")");
    EXPECT_EQ(inhalt(blatt, e, 1), "=AP87");
    // Balances do not add up over months, so this tests for the evaluation month itself with "="
    // where the input rows use "<=". Columns C and D likewise read that single month, and B reads
    // December.
    const std::string y = "SUMPRODUCT(($I$7:$AR$7=$B$3)*($I$8:$AR$8=$J$8)*ISNUMBER($I87:$AR87))";
    EXPECT_EQ(inhalt(blatt, e, 2), "=SUMIFS($I87:$AR87,$I$7:$AR$7,$B$3,$I$8:$AR$8,$I$8)");
    EXPECT_EQ(inhalt(blatt, e, 3), "=IF(" + y + "=0,0,SUMIFS($I87:$AR87,$I$7:$AR$7,$B$3,$I$8:$AR$8,$J$8))");
    EXPECT_EQ(inhalt(blatt, e, 5), "=IF(OR(" + y + "=0,C87=0),0,E87/ABS(C87))");
    EXPECT_EQ(inhalt(blatt, e, 6), "=IF(" + y + "=0,B87,D87+B87-C87)");
}

TEST(PlanIstFolgejahr, JanuarAusDemVorjahresblattAuchBeiAndererZeilenzahl)
{
    // Starting in December, the founding year has far fewer detail rows than the next year.
    const auto plan = test::planAus(test::dezemberStart());
    const auto vorjahr = planIstZeilen(*plan, 0);
    const auto jahr = planIstZeilen(*plan, 1);
    // With equal row counts, a formula that used this year's row number for the previous sheet
    // would go unnoticed.
    ASSERT_NE(vorjahr.size(), jahr.size());
    const Blatt b = planIstBlaetter(*plan, 1);
    const int beginn = zeileVon(b, "Kontostand zu Beginn");
    // The closing balance is the last entry of the previous year's list: position size - 1, plus 9
    // for the sheet row. AP and AQ are December's plan and actual columns there.
    const std::string e = std::to_string(vorjahr.size() - 1 + 9);
    EXPECT_EQ(inhalt(b, beginn, 8), "='Plan-Ist 2026'!AP" + e);
    EXPECT_EQ(inhalt(b, beginn, 9), "=IF(ISNUMBER('Plan-Ist 2026'!AQ" + e + "),'Plan-Ist 2026'!AQ" + e +
                                        ",'Plan-Ist 2026'!AP" + e + ")");
}

// With a rate of 0 the surcharge row is left out altogether, so the profit formula must subtract
// one row fewer than in the fixture's sheet: I58 and I59, but no longer I60.
TEST(PlanIstOhneSoli, GewinnNachSteuernOhneZuschlag)
{
    Json d = test::musterDokument();
    d["soliSatz"] = 0;
    const auto plan = test::planAus(d);
    const Blatt b = planIstBlaetter(*plan, 0);
    for (std::size_t i = 8; i < b.zeilen.size(); ++i)
        if (!b.zeilen[i].zellen.empty()) {
            ASSERT_NE(inhalt(b, static_cast<int>(i) + 1, 0), "Solidaritätszuschlag");
        }
    EXPECT_EQ(inhalt(b, zeileVon(b, "Gewinn nach Steuern"), 8), "=I57-I58-I59");
}

} // namespace
} // namespace kwx
