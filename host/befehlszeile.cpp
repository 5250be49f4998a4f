/*
 * Converts UTF-16 arguments to UTF-8 by first measuring the text and then joining surrogate pairs
 * into code points.
 */
#include "host/befehlszeile.h"

#include "core/utf8.h"

#include <vector>

namespace kwx {

std::string utf8AusUtf16(const char16_t* text)
{
    if (!text) return {};
    std::size_t laenge = 0;
    while (laenge < hoechsteUtf16Laenge && text[laenge] != u'\0')
        ++laenge;

    std::string aus;
    aus.reserve(laenge);
    for (std::size_t i = 0; i < laenge; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= laenge || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return {};
            // Each half gives ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return {};
        }
        haengeUtf8An(aus, c);
    }
    return aus;
}

std::vector<std::string> befehlszeilenArgumente(std::span<const char16_t* const> argumente)
{
    std::vector<std::string> aus;
    // An argument that cannot be converted stays as an empty entry, so the others keep their
    // positions.
    for (std::size_t i = 1; i < argumente.size(); ++i)
        aus.push_back(utf8AusUtf16(argumente[i]));
    return aus;
}

} // namespace kwx
