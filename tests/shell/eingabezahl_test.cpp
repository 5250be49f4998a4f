/*
 * Fixes how typed numbers are read and how numbers are written back as text. leseEingabezahl,
 * gelesenerZahlText and zahlAlsEingabetext keep to German notation in every language, because a
 * field's text must be readable again by the same rules. formatiereZahlKurz, prozentText and
 * formatiereBetragExakt follow the current language instead. That language is shared by the whole
 * program, so the fixture sets it back to German after each test.
 */
#include "shell/bausteine/eingabezahl.h"

#include "core/sprache.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Named because neither can be told from its plain counterpart in an expected string: the no-break
// space looks like a space, and U+2212 looks much like a hyphen.
const std::string nbsp = "\u00A0";
const std::string minus = "\u2212";

class EingabezahlTest : public ::testing::Test
{
  protected:
    // Runs after a failed test too, so a test that switched to English or French can't change the
    // texts the next one expects.
    void TearDown() override { setzeAktuelleSprache(Sprache::de); }
};

// Unreadable text gives 0, just as an empty field does, so the value alone does not tell "abc"
// from "0". The text must be readable as a whole: "1,2,3" gives 0 and not 1.2.
TEST_F(EingabezahlTest, LeseEingabezahlFolgtDerDeutschenSchreibweise)
{
    struct Fall
    {
        const char* text;
        double wert;
    };
    // With a comma present the full stops are dropped, even in "2.5,5", which gives 25.5. Without
    // one, "1.500" is grouped and gives 1500, but "0.500" starts with a zero and "1234.567" has
    // four digits in front, so there the stop is the decimal point. "1.000.5" fits neither reading
    // and gives 0.
    const Fall faelle[] = {
        {"1.234,5", 1234.5},
        {"19 %", 19},
        {"12,5%", 12.5},
        {"", 0},
        {"1 000", 0},
        {"-3,5", -3.5},
        {"abc", 0},
        {"  42  ", 42},
        {"1.000.000", 1000000},
        {"+7", 7},
        {",5", 0.5},
        {"2e3", 2000},
        {"1,2,3", 0},
        {"1e999", 0},
        {"0x10", 0},
        {"\u00A05\u00A0", 5},
        {"inf", 0},
        {"-", 0},
        // A full stop that cannot separate thousands is the decimal point.
        {"20.5", 20.5},
        {"0.5", 0.5},
        {"1.5", 1.5},
        {"8.90", 8.9},
        {"12.5%", 12.5},
        {"1.500", 1500},
        {"0.500", 0.5},
        {"1234.567", 1234.567},
        {"1.2.3", 0},
        {"1.000.5", 0},
        {"2.5,5", 25.5},
        {".5", 0.5},
        // The minus sign U+2212 that the program itself shows.
        {"\u2212500", -500},
        {"\u22121.234,5", -1234.5},
        {"\u2212 0.5", 0},
        {"\u22120.5", -0.5},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(leseEingabezahl(f.text), f.wert) << f.text;
    EXPECT_EQ(leseEingabezahl(std::string(200000, '9')), 0); // too large for a double: unreadable
}

// What a field shows once it is left: the number as read, so "20.5" does not pass as 205 unseen;
// nothing is rounded away, and text that reads as nothing stays for the user to mend.
TEST_F(EingabezahlTest, GelesenerZahlTextZeigtDieGeleseneZahl)
{
    struct Fall
    {
        const char* text;
        const char* gezeigt;
    };
    // Grouping stops and percent signs go, and U+2212 becomes a hyphen. Unlike zahlAlsEingabetext,
    // this keeps a typed "0" and the third decimal of "0,125".
    const Fall faelle[] = {
        {"20.5", "20,5"},      {"0.5", "0,5"},    {"1.500", "1500"},
        {"1.234,5", "1234,5"}, {"12,5%", "12,5"}, {"0,125", "0,125"},
        {"\u2212500", "-500"}, {"  42 ", "42"},   {"", ""},
        {"abc", "abc"},        {"0", "0"},        {"1.2.3", "1.2.3"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(gelesenerZahlText(f.text), f.gezeigt) << f.text;
    // German notation in every language: in English "1.500" shows as 1500 and "0.5" as 0,5.
    setzeAktuelleSprache(Sprache::en);
    for (const Fall& f : faelle)
        EXPECT_EQ(gelesenerZahlText(f.text), f.gezeigt) << f.text;
}

TEST_F(EingabezahlTest, ZahlAlsEingabetextIstDieUmkehrungMitDezimalkomma)
{
    struct Fall
    {
        double wert;
        const char* text;
    };
    // Rounds to at most two decimals and drops trailing zeros. Only an exact 0 gives an empty
    // field; 0.001 and -0.001 give "0", without a sign. 0.07 * 100 lies slightly above 7 as a
    // double, and 1.005 slightly below 1.005, yet they must show as "7" and "1,01".
    const Fall faelle[] = {
        {0, ""},       {1500, "1500"},    {12.5, "12,5"},     {0.349, "0,35"},
        {6.9999, "7"}, {0.07 * 100, "7"}, {1234.5, "1234,5"}, {-2.25, "-2,25"},
        {0.001, "0"},  {-0.001, "0"},     {1.005, "1,01"},    {-1500, "-1500"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(zahlAlsEingabetext(f.wert), f.text) << f.wert;
    // Whatever the UI language, the comma stays.
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(zahlAlsEingabetext(12.5), "12,5");
    // The way back is exact only for values with up to two decimals, as chosen here; 0.349 would
    // return as 0.35. English is still set at this point.
    for (double x : {12.5, 0.35, -2.25, 1234.5, 7.0})
        EXPECT_DOUBLE_EQ(leseEingabezahl(zahlAlsEingabetext(x)), x);
}

// prozentText takes a fraction and leaves out the percent sign: 0.055 gives "5,5".
// formatiereZahlKurz shows 0 as "0" and does not group thousands.
TEST_F(EingabezahlTest, KurzeZahlenUndProzentFolgenDerSprache)
{
    EXPECT_EQ(formatiereZahlKurz(0), "0");
    EXPECT_EQ(formatiereZahlKurz(2.5), "2,5");
    EXPECT_EQ(formatiereZahlKurz(1234567), "1234567");
    EXPECT_EQ(prozentText(0.07), "7");
    EXPECT_EQ(prozentText(0.055), "5,5");
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(formatiereZahlKurz(2.5), "2.5");
    EXPECT_EQ(prozentText(0.055), "5.5");
}

TEST_F(EingabezahlTest, RhythmusText)
{
    EXPECT_EQ(rhythmusText(12), "monatlich");
    EXPECT_EQ(rhythmusText(1), "jährlich");
    EXPECT_EQ(rhythmusText(4), "vierteljährlich");
    EXPECT_EQ(rhythmusText(2), "vierteljährlich");
}

TEST_F(EingabezahlTest, BetragExaktZeigtCentNurWennEsWelcheGibt)
{
    struct Fall
    {
        Sprache sprache;
        double betrag;
        std::string text;
    };
    // Whether cents show is decided after rounding: 99.999 becomes 100 and so has none. The minus
    // stands before the whole amount, in English also before the euro sign, and French groups
    // thousands with no-break spaces.
    const Fall faelle[] = {
        {Sprache::de, 1234.5, "1.234,50" + nbsp + "€"},
        {Sprache::de, 1234, "1.234" + nbsp + "€"},
        {Sprache::de, -0.5, minus + "0,50" + nbsp + "€"},
        {Sprache::de, 99.999, "100" + nbsp + "€"},
        {Sprache::de, -1234.05, minus + "1.234,05" + nbsp + "€"},
        {Sprache::en, 1234.5, "€1,234.50"},
        {Sprache::en, -0.5, minus + "€0.50"},
        {Sprache::fr, 1234567.25, "1" + nbsp + "234" + nbsp + "567,25" + nbsp + "€"},
    };
    for (const Fall& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_EQ(formatiereBetragExakt(f.betrag), f.text) << f.betrag;
    }
}

// A date of null counts like a missing one, an amount of 0 like no amount. JSON that is not an
// object gives false and does not throw.
TEST_F(EingabezahlTest, HatAuszahlungBrauchtDatumUndBetrag)
{
    struct Fall
    {
        const char* kredit;
        bool erwartet;
    };
    const Fall faelle[] = {
        {R"({"auszahlung": "2026-03-01", "betrag": 50000})", true},
        {R"({"auszahlung": "2026-03-01"})", false},
        {R"({"auszahlung": null, "betrag": 50000})", false},
        {R"({"betrag": 50000})", false},
        {R"({"auszahlung": "2026-03-01", "betrag": 0})", false},
        {R"([])", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(hatAuszahlung(Json::parse(f.kredit)), f.erwartet) << f.kredit;
}

} // namespace
} // namespace kwx
