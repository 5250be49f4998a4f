/*
 * Decodes, encodes, counts, trims, lowercases and cuts UTF-8 text byte by byte. Two decoders
 * differ in strictness: `leseUtf8Zeichen` checks just the bit patterns of lead and continuation
 * bytes, so overlong forms and surrogates pass, while `strengeLaenge` applies the exact byte
 * ranges for the validity functions. Loops advance by the length the decoder returns. The lenient
 * one returns at least 1 even for a bad byte, so its loops end on broken input; the strict one
 * returns 0, which its callers must handle before they advance.
 */
#include "core/utf8.h"

namespace kwx {

// `i` must be below the text's size, as the first byte is read unchecked. The lead byte gives the
// length and the top bits, then each continuation byte adds six: E2 82 AC goes from 0x2 over 0x82
// to 0x20AC.
Utf8Zeichen leseUtf8Zeichen(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t laenge = b < 0x80             ? 1
                               : (b & 0xE0) == 0xC0 ? 2
                               : (b & 0xF0) == 0xE0 ? 3
                               : (b & 0xF8) == 0xF0 ? 4
                                                    : 0;
    char32_t cp = laenge == 1 ? b : laenge == 2 ? (b & 0x1F) : laenge == 3 ? (b & 0x0F) : (b & 0x07);
    // The length is checked before the loop, so a sequence cut off by the end of the text is never
    // read past it.
    bool gut = laenge > 0 && i + laenge <= text.size();
    for (std::size_t k = 1; gut && k < laenge; ++k) {
        const auto f = static_cast<unsigned char>(text[i + k]);
        gut = (f & 0xC0) == 0x80;
        cp = (cp << 6) | (f & 0x3F);
    }
    // Length 1 lets the caller resume at the very next byte, which may start a good character.
    if (!gut) return {b, 1, false};
    return {cp, laenge, true};
}

std::size_t codepunktAnzahl(std::string_view utf8)
{
    std::size_t n = 0;
    // A stray continuation byte counts nothing here but becomes one U+FFFD in `dekodiereUtf8`, so
    // the two lengths can differ for broken text.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
    return n;
}

std::size_t zeichenAnzahl(std::string_view utf8)
{
    std::size_t anzahl = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0u) == 0x80u) continue; // continuation byte
        // Lead bytes from F0 stand for code points from 0x10000, which take a surrogate pair in
        // UTF-16: "a" plus one emoji of four bytes gives 3.
        anzahl += (b >= 0xF0u) ? 2 : 1;
    }
    return anzahl;
}

// The limits are what fits into 7, 11 and 16 bits. U+00E9 takes two bytes: 0xE9 >> 6 is 3, giving
// C3, and the low six bits 0x29 give A9. Surrogates and values above 0x10FFFF are not checked
// here.
void haengeUtf8An(std::string& aus, char32_t cp)
{
    if (cp < 0x80) {
        aus.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        aus.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        aus.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        aus.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        aus.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        aus.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        aus.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        aus.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        aus.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        aus.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string dekodiereUtf8(std::string_view text)
{
    std::u32string aus;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Zeichen z = leseUtf8Zeichen(text, i);
        aus.push_back(z.gueltig ? z.codepunkt : 0xFFFD);
        i += z.laenge;
    }
    return aus;
}

std::string kodiereUtf8(const std::u32string& text)
{
    std::string aus;
    for (char32_t cp : text)
        haengeUtf8An(aus, cp);
    return aus;
}

// The set is that of Unicode white space, so names typed with non-breaking spaces trim like ASCII
// ones; a stray byte order mark counts as white space too.
std::size_t leerzeichenBei(const std::string& t, std::size_t i)
{
    // Reading past the end gives 0, which matches no pattern below, so the comparisons need no
    // length checks and trimming stops at the end of the text.
    const auto b = [&](std::size_t k) {
        return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0u;
    };
    const unsigned c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;
    // These are U+2000 to U+200A, U+2028, U+2029 and U+202F.
    if (c == 0xE2 && b(1) == 0x80 &&
        ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;
    if (c == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return 3;
    return 0;
}

std::string trimmeLeerraum(const std::string& t)
{
    std::size_t anfang = 0;
    while (std::size_t n = leerzeichenBei(t, anfang))
        anfang += n;
    std::size_t ende = t.size();
    bool weiter = true;
    while (weiter && ende > anfang) {
        weiter = false;
        // From the back the start of the last character is unknown, so 1 to 3 bytes are tried, and
        // a hit counts only when it fills exactly those bytes. For 61 C2 A0, A0 alone fails and C2
        // A0 matches with 2, leaving "a".
        for (std::size_t n = 1; n <= 3 && n <= ende - anfang; ++n)
            if (leerzeichenBei(t, ende - n) == n) {
                ende -= n;
                weiter = true;
                break;
            }
    }
    return t.substr(anfang, ende - anfang);
}

namespace {

char32_t kleinbuchstabe(char32_t cp)
{
    // 0xD7 is the multiplication sign in the middle of the capital letters.
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
    // Must come before the pair rule, which would turn the even 0x178 into 0x179.
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
        // Latin Extended-A pairs upper and lower case; the run 0x139..0x148 and 0x179..0x17E are
        // shifted by one.
        const bool ungeradePaare = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        // Upper case is odd in the shifted runs and even elsewhere: 0x141 becomes 0x142, and 0x104
        // becomes 0x105.
        if (ungeradePaare ? (cp % 2 == 1) : (cp % 2 == 0)) return cp + 1;
        return cp;
    }
    // 0x3A2 is a gap among the Greek capitals.
    if ((cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) || (cp >= 0x410 && cp <= 0x42F)) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

} // namespace

std::string inKleinbuchstaben(const std::string& text)
{
    std::string aus;
    aus.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Zeichen z = leseUtf8Zeichen(text, i);
        // The raw byte is copied, since encoding its value would change it: FF would become C3 BF.
        if (!z.gueltig)
            aus.push_back(text[i]);
        else
            haengeUtf8An(aus, kleinbuchstabe(z.codepunkt));
        i += z.laenge;
    }
    return aus;
}

} // namespace kwx

namespace kwx {

namespace {

// Byte length of the strictly valid sequence at byte i, 0 when none starts there.
std::size_t strengeLaenge(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    std::size_t laenge = 0;
    // The second byte carries the special limits: A0 after E0 and 90 after F0 shut out overlong
    // forms, 9F after ED surrogates, and 8F after F4 anything above U+10FFFF. Lead bytes C0 and C1
    // could only start overlong forms and are refused outright.
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        laenge = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        laenge = 3;
        min2 = b == 0xE0 ? 0xA0 : 0x80;
        max2 = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        laenge = 4;
        min2 = b == 0xF0 ? 0x90 : 0x80;
        max2 = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + laenge > text.size()) return 0;
    const auto zweites = static_cast<unsigned char>(text[i + 1]);
    if (zweites < min2 || zweites > max2) return 0;
    for (std::size_t k = 2; k < laenge; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return laenge;
}

} // namespace

bool istGueltigesUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = strengeLaenge(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string gueltigesUtf8(std::string_view text)
{
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = strengeLaenge(text, i);
        // Skips a single byte and tests the next one afresh, so the surrogate ED A0 80 gives three
        // replacement characters.
        if (n == 0) {
            aus += "\xEF\xBF\xBD";
            ++i;
        } else {
            aus.append(text, i, n);
            i += n;
        }
    }
    return aus;
}

std::string_view schneideUtf8(std::string_view text, std::size_t hoechstBytes)
{
    // This return also keeps `text[ende]` below within the text. For 61 C3 A9 and a limit of 2,
    // byte 2 is a continuation byte, so the cut moves back to 1 and leaves "a". The result is a
    // view into the caller's bytes.
    if (text.size() <= hoechstBytes) return text;
    std::size_t ende = hoechstBytes;
    // Step back over continuation bytes to the start of the character that would be split.
    while (ende > 0 && (static_cast<unsigned char>(text[ende]) & 0xC0) == 0x80)
        --ende;
    return text.substr(0, ende);
}

} // namespace kwx
