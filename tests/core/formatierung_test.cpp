/*
 * Checks the texts made from numbers, amounts, percentages, months and dates in several languages.
 * The formatting calls read a current language and a current currency that are shared by the whole
 * program, so a case has to set them before it formats. The larger tests run tables of inputs and
 * expected texts; the others switch the language between single checks.
 */
#include "core/formatierung.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Numbers and amounts carry this sign and not the ASCII hyphen; formatiereDezimal is the exception
// below.
const std::string M = "\u2212";    // minus sign
const std::string NBSP = "\u00A0"; // no-break space

// Puts German and euro back after each test. The first checks in DezimalUndProzent and the amounts
// without a currency of their own rely on these values without setting them.
class Formatierung : public testing::Test
{
  protected:
    void TearDown() override
    {
        setzeAktuelleSprache(Sprache::de);
        setzeAktuelleWaehrung(Waehrung::eur);
    }
};

TEST_F(Formatierung, GanzzahlUndCent)
{
    struct Fall
    {
        Sprache sprache;
        double x;
        std::string ganz;
        std::string cent;
    };
    // Halves round away from zero, so -2.5 becomes 3 with a minus, and a result of zero loses its
    // sign: -0.4 gives "0" but keeps the minus as 0,40. As a double 1.005 lies just below the
    // half; its 15 digits read 1.00500000000000, which gives 1,01. With 999.995 the carry runs
    // into a new thousands group.
    const Fall faelle[] = {
        {Sprache::de, 2.5, "3", "2,50"},
        {Sprache::de, -2.5, M + "3", M + "2,50"},
        {Sprache::de, -0.4, "0", M + "0,40"},
        {Sprache::de, 1.005, "1", "1,01"},
        {Sprache::de, -0.004, "0", "0,00"},
        {Sprache::de, -0.005, "0", M + "0,01"},
        {Sprache::de, 0, "0", "0,00"},
        {Sprache::de, 999.995, "1.000", "1.000,00"},
        // Whole numbers round the value as it is, cents after taking 15 significant digits.
        {Sprache::de, 0.49999999999999994, "0", "0,50"},
        {Sprache::de, 1234567, "1.234.567", "1.234.567,00"},
        {Sprache::en, 1234567.891, "1,234,568", "1,234,567.89"},
        {Sprache::fr, 1234567, "1" + NBSP + "234" + NBSP + "567", "1" + NBSP + "234" + NBSP + "567,00"},
        {Sprache::uk, -1234.5, M + "1" + NBSP + "235", M + "1" + NBSP + "234,50"},
        {Sprache::tr, 100000, "100.000", "100.000,00"},
        {Sprache::de, 1e20, "100.000.000.000.000.000.000", "100.000.000.000.000.000.000,00"},
        // Above 2^53 cents the whole part comes from the exact digits of the cents (1e23 as a double is
        // 99,999,999,999,999,991,611,392), divided as whole numbers.
        {Sprache::de, 1e21, "1.000.000.000.000.000.000.000", "999.999.999.999.999.916.113,92"},
        {Sprache::de, -0.05, "0", M + "0,05"},
    };
    for (const auto& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_EQ(formatiereGanzzahl(f.x), f.ganz) << f.x;
        EXPECT_EQ(formatiereMitCent(f.x), f.cent) << f.x;
    }
}

TEST_F(Formatierung, BetragMitSymbolNachSprache)
{
    // Empty options mean the current currency, with its symbol and without cents.
    struct Fall
    {
        Sprache sprache;
        double x;
        BetragOptionen optionen;
        std::string erwartet;
    };
    // English puts the symbol in front, with a space after CHF and zł, which end in a letter, and
    // none after €, £ or R$. The other languages here put it behind a no-break space. The minus
    // comes before everything, the symbol included.
    const Fall faelle[] = {
        {Sprache::de, 1234, {}, "1.234" + NBSP + "€"},
        {Sprache::de, 1234, {.mitSymbol = false}, "1.234"},
        {Sprache::de, -1234.567, {.mitCent = true}, M + "1.234,57" + NBSP + "€"},
        {Sprache::fr, 1234, {.waehrung = Waehrung::chf}, "1" + NBSP + "234" + NBSP + "CHF"},
        {Sprache::en, -1234.4, {}, M + "€1,234"},
        {Sprache::en, 1234.4, {.waehrung = Waehrung::chf}, "CHF 1,234"},
        {Sprache::en, 1234, {.waehrung = Waehrung::brl}, "R$1,234"},
        {Sprache::en, 1234, {.waehrung = Waehrung::pln}, "zł 1,234"},
        {Sprache::en, -5, {.waehrung = Waehrung::gbp, .mitCent = true}, M + "£5.00"},
        {Sprache::en, 1234, {.waehrung = Waehrung::usd, .mitSymbol = false}, "1,234"},
        {Sprache::id, 1234, {.waehrung = Waehrung::idr}, "1.234" + NBSP + "Rp"},
    };
    for (const auto& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_EQ(formatiereBetrag(f.x, f.optionen), f.erwartet) << f.erwartet;
    }
    setzeAktuelleSprache(Sprache::de);
    // Without options the amount follows the current currency, here the dollar, in the German
    // layout.
    setzeAktuelleWaehrung(Waehrung::usd);
    EXPECT_EQ(formatiereBetrag(7), "7" + NBSP + "$");
}

TEST_F(Formatierung, DezimalUndProzent)
{
    // The first argument is the number of decimals, the second the value.
    EXPECT_EQ(formatiereDezimal(1, 12.5), "12,5");
    // No thousands separator and an ASCII hyphen, unlike the whole numbers and amounts above.
    EXPECT_EQ(formatiereDezimal(2, -1234.5), "-1234,50");
    EXPECT_EQ(formatiereDezimal(0, 2.4), "2");
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(formatiereDezimal(3, 0.25), "0.250");
    setzeAktuelleSprache(Sprache::de);
    // The argument is a ratio: 0.054 is 5.4 percent and rounds to 5, -0.125 is -12.5 and rounds
    // away from zero to 13.
    EXPECT_EQ(prozentAenderungText(0.054), "+5 %");
    EXPECT_EQ(prozentAenderungText(-0.125), M + "13 %");
    EXPECT_EQ(prozentAenderungText(0), "+0 %");
    // Negative zero must not show a minus.
    EXPECT_EQ(prozentAenderungText(-0.0), "+0 %");
    EXPECT_EQ(prozentAenderungText(123.456), "+12.346 %");
}

TEST_F(Formatierung, MonateUndDaten)
{
    setzeAktuelleSprache(Sprache::en);
    // The month number is year * 12 plus a month counted from 0: 24315 = 2026 * 12 + 3, so April.
    EXPECT_EQ(monatsLabel(24315), "April 2026");
    // Dates count the month from 1, so 3 is March; English puts it before the day.
    EXPECT_EQ(formatiereDatum({2026, 3, 7}), "03/07/2026");
    setzeAktuelleSprache(Sprache::de);
    EXPECT_EQ(monatsLabel(2026 * 12), "Januar 2026");
    // Here the month counts from 1, while monatKurzMitJahr below counts from 0.
    EXPECT_EQ(monatMitJahr(2027, 12), "Dezember 2027");
    // Months past the year's end carry over: 14 = 12 + 2, the third month of the following year.
    EXPECT_EQ(monatKurzMitJahr(2026, 14), "Mär 2027");
    EXPECT_EQ(monatKurzMitJahr(2026, 0), "Jan 2026");
    EXPECT_EQ(formatiereDatum({2026, 3, 7}), "07.03.2026");
    setzeAktuelleSprache(Sprache::fr);
    EXPECT_EQ(kurzeMonatsnamen()[1], "févr.");
    EXPECT_EQ(formatiereDatum({2026, 3, 7}), "07/03/2026");
    setzeAktuelleSprache(Sprache::pl);
    EXPECT_EQ(monatMitJahr(2026, 10), "październik 2026");
    // A year below 1000 is not padded to four digits.
    EXPECT_EQ(formatiereDatum({999, 12, 31}), "31.12.999");
    setzeAktuelleSprache(Sprache::ptBR);
    EXPECT_EQ(monatsnamen()[2], "março");
    EXPECT_EQ(kurzeMonatsnamen()[9], "out");
    EXPECT_EQ(formatiereDatum({2026, 3, 7}), "07/03/2026");
    // Callers index these lists by month, so a language with a missing name would show up here.
    for (Sprache s : alleSprachen) {
        EXPECT_EQ(monatsnamen(s).size(), 12u);
        for (auto n : kurzeMonatsnamen(s))
            EXPECT_FALSE(n.empty());
    }
    // The language passed in decides, although Brazilian Portuguese is still the current one.
    EXPECT_EQ(monatsnamen(Sprache::tr)[11], "Aralık");
    EXPECT_EQ(kurzeMonatsnamen(Sprache::uk)[0], "січ");
}

} // namespace
} // namespace kwx
