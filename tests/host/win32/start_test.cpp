/*
 * Checks the conversion of the command line from UTF-16 to UTF-8 arguments, with fixed
 * expectations for the splitting and with WideCharToMultiByte as the measure for the characters.
 */
#include "host/befehlszeile.h"
#include "host/win32/start.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(Start, BefehlszeileWieDasSystemSieTeilt)
{
    // The program's own name is dropped, and a quoted argument with a space stays one.
    EXPECT_EQ(befehlszeilenArgumente(L"kwx_zentavo.exe a \"b c\""), (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(befehlszeilenArgumente(L"\"C:\\Program Files\\kwx_zentavo.exe\""), std::vector<std::string>{});
    EXPECT_EQ(befehlszeilenArgumente(L"kwx_zentavo.exe Gr\u00fc\u00dfe"),
              std::vector<std::string>{"Gr\xc3\xbc\xc3\x9f"
                                       "e"});
}

// The portable conversion gives what the system's strict conversion gives, failures included.
TEST(Start, Utf8WieDasSystem)
{
    const std::wstring faelle[] = {L"a",       L"b c",     L"Gr\u00fc\u00dfe \u20ac", L"\U0001F600",
                                   L"x\xD83D", L"\xDE00y", std::wstring(40000, L'x')};
    for (const std::wstring& text : faelle) {
        // The system is given no more than hoechsteUtf16Laenge units, so a longer text is compared
        // by its beginning.
        const int laenge = static_cast<int>(std::min<std::size_t>(text.size(), hoechsteUtf16Laenge));
        std::string system;
        const int noetig = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.c_str(), laenge, nullptr,
                                               0, nullptr, nullptr);
        // A lone surrogate such as 0xD83D makes the strict conversion return 0. system then stays
        // empty, and utf8AusUtf16 has to return an empty string too.
        if (noetig > 0) {
            system.resize(noetig);
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.c_str(), laenge, system.data(), noetig,
                                nullptr, nullptr);
        }
        EXPECT_EQ(utf8AusUtf16(reinterpret_cast<const char16_t*>(text.c_str())), system) << text.size();
    }
}

} // namespace
} // namespace kwx
