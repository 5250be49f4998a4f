/*
 * Checks the number format codes and the style sheet XML that the workbook writer emits for a
 * currency, with and without cents. The code depends on a process-wide current language, which the
 * first test switches per case and a guard sets back. The two stylesXml tests set no language
 * themselves and expect the German layout, with the currency sign after the amount.
 */
#include "workbooks/mappen_stile.h"

#include "core/sprache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kwx {
namespace {

// Resets the language in its destructor, so German is active again however the test body is left.
struct SpracheZuruecksetzen
{
    ~SpracheZuruecksetzen() { setzeAktuelleSprache(Sprache::de); }
};

TEST(MappenStile, BetragsFormate)
{
    SpracheZuruecksetzen zurueck;
    struct Fall
    {
        Sprache sprache;
        Waehrung waehrung;
        bool mitCent;
        std::string code;
    };
    // Codes are already XML-escaped, and their sections mean positive;negative;zero, so a zero
    // amount shows as "-".
    const Fall faelle[] = {
        {Sprache::de, Waehrung::eur, true,
         "#,##0.00\\ &quot;€&quot;;[Red]-#,##0.00\\ &quot;€&quot;;&quot;-&quot;"},
        {Sprache::en, Waehrung::usd, false, "&quot;$&quot;#,##0;[Red]-&quot;$&quot;#,##0;&quot;-&quot;"},
        {Sprache::en, Waehrung::eur, true, "&quot;€&quot;#,##0.00;[Red]-&quot;€&quot;#,##0.00;&quot;-&quot;"},
        {Sprache::fr, Waehrung::chf, false,
         "#,##0\\ &quot;CHF&quot;;[Red]-#,##0\\ &quot;CHF&quot;;&quot;-&quot;"},
        {Sprache::pl, Waehrung::pln, true,
         "#,##0.00\\ &quot;zł&quot;;[Red]-#,##0.00\\ &quot;zł&quot;;&quot;-&quot;"},
    };
    for (const auto& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_EQ(betragsFormat(f.waehrung, f.mitCent), f.code) << sprachCode(f.sprache);
    }
}

TEST(MappenStile, StylesTeilWortgetreu)
{
    std::ifstream datei(std::string(KWX_TEST_DATEN) + "/workbooks/daten/styles_eur_de_cent.xml");
    std::stringstream inhalt;
    inhalt << datei.rdbuf();
    std::string erwartet;
    // The reference file may break lines for readability; the generated XML is expected to have no
    // newlines.
    for (char c : inhalt.str())
        if (c != '\n') erwartet += c;
    // An unreadable reference file ends up here as an empty string.
    ASSERT_FALSE(erwartet.empty());
    EXPECT_EQ(stylesXml(Waehrung::eur, true), erwartet);
}

TEST(MappenStile, OhneCentAendernSichNurDieBetragsFormate)
{
    const std::string mit = stylesXml(Waehrung::eur, true);
    const std::string ohne = stylesXml(Waehrung::eur, false);
    EXPECT_NE(
        ohne.find(
            R"(<numFmt numFmtId="164" formatCode="#,##0\ &quot;€&quot;;[Red]-#,##0\ &quot;€&quot;;&quot;-&quot;"/>)"
            R"(<numFmt numFmtId="167" formatCode="#,##0\ &quot;€&quot;;-#,##0\ &quot;€&quot;;&quot;-&quot;"/>)"
            R"(<numFmt numFmtId="165" formatCode="0.0%;-0.0%;&quot;-&quot;"/>)"
            R"(<numFmt numFmtId="166" formatCode="#,##0.00;-#,##0.00;&quot;-&quot;"/>)"),
        std::string::npos);
    // From the closing tag on, both variants must match byte for byte.
    EXPECT_EQ(mit.substr(mit.find("</numFmts>")), ohne.substr(ohne.find("</numFmts>")));
}

} // namespace
} // namespace kwx
