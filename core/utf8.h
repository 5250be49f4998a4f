#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwx {

// One code point read at byte `i`: its value and byte length; `gueltig` is false (length 1) for a
// byte that starts no complete sequence.
struct Utf8Zeichen
{
    char32_t codepunkt = 0;
    std::size_t laenge = 1;
    bool gueltig = false;
};
Utf8Zeichen leseUtf8Zeichen(std::string_view text, std::size_t i);

// Length in code points (every byte that is no continuation byte counts).
std::size_t codepunktAnzahl(std::string_view utf8);
// Length in UTF-16 code units: a character beyond the basic plane counts two. The length in
// characters of a document's JSON text in the size figures (plan load, calculation timing).
std::size_t zeichenAnzahl(std::string_view utf8);

void haengeUtf8An(std::string& aus, char32_t codepunkt);
// Code points of the text; bytes that start no complete sequence become U+FFFD.
std::u32string dekodiereUtf8(std::string_view text);
std::string kodiereUtf8(const std::u32string& text);

// Lower case of the letters in plan names (Latin, Greek, Cyrillic); the UTF-8 bytes of the result
// compare in character-code order. Bytes that are no valid UTF-8 stay as they are.
std::string inKleinbuchstaben(const std::string& text);

// The text without leading and trailing white space (Unicode white space, not only ASCII).
std::string trimmeLeerraum(const std::string& text);
// Byte length of the white-space character at byte i, 0 when there is none.
std::size_t leerzeichenBei(const std::string& text, std::size_t i);

} // namespace kwx

namespace kwx {

// Strict UTF-8 as the JSON encoder demands it (no overlong forms, no surrogates, at most U+10FFFF).
bool istGueltigesUtf8(std::string_view text);
// The text with every byte that starts no strictly valid sequence replaced by U+FFFD; valid text
// comes back unchanged.
std::string gueltigesUtf8(std::string_view text);
// The longest prefix of at most `hoechstBytes` bytes that ends on a character boundary.
std::string_view schneideUtf8(std::string_view text, std::size_t hoechstBytes);

} // namespace kwx
