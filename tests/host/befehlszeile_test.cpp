#include "host/befehlszeile.h"
#include "host/farbschema.h"

#include <gtest/gtest.h>

#include <vector>

namespace kwx {
namespace {

TEST(Befehlszeile, Utf16WirdStrengNachUtf8)
{
    struct Fall
    {
        std::u16string text;
        std::string utf8;
    };
    const Fall faelle[] = {
        {u"a", "a"},
        {u"b c", "b c"},
        {u"Gr\u00fc\u00dfe \u20ac", "Gr\xc3\xbc\xc3\x9f"
                                    "e \xe2\x82\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"", ""},
        {u"x\xD83D", ""},  // high surrogate at the end
        {u"\xD83Dx", ""},  // high surrogate without its pair
        {u"x\xDE00y", ""}, // low surrogate alone
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(utf8AusUtf16(f.text.c_str()), f.utf8);
    EXPECT_EQ(utf8AusUtf16(nullptr), "");
}

TEST(Befehlszeile, HoechstensDieErsten32767Zeichen)
{
    std::u16string lang(40000, u'x');
    EXPECT_EQ(utf8AusUtf16(lang.c_str()).size(), 32767u);
    // A pair cut in two at the limit leaves an unpaired surrogate: no text at all.
    std::u16string geteilt(32766, u'x');
    geteilt += u"\U0001F600";
    EXPECT_EQ(utf8AusUtf16(geteilt.c_str()), "");
}

TEST(Befehlszeile, ArgumenteOhneProgrammnamen)
{
    const std::vector<const char16_t*> argumente = {u"C:\\kwx_zentavo.exe", u"a", u"b c", u"\xDC00"};
    EXPECT_EQ(befehlszeilenArgumente(argumente), (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_TRUE(befehlszeilenArgumente(std::span<const char16_t* const>()).empty());
}

TEST(Farbschema, DunkelNurBeiNull)
{
    EXPECT_EQ(dunkleTitelleiste(0u), true);
    EXPECT_EQ(dunkleTitelleiste(1u), false);
    EXPECT_EQ(dunkleTitelleiste(2u), false);
    EXPECT_EQ(dunkleTitelleiste(std::nullopt), std::nullopt);
}

} // namespace
} // namespace kwx
