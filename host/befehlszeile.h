#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace kwx {

// Longest text converted: longer texts are cut there.
inline constexpr std::size_t hoechsteUtf16Laenge = 32767;

// UTF-8 of a zero-terminated UTF-16 text, read up to its zero or its first 32767 code units. An empty
// text for none, for an empty text and for a text that is not valid UTF-16 (an unpaired surrogate):
// invalid characters are never replaced.
std::string utf8AusUtf16(const char16_t* text);

// The arguments of a split command line as UTF-8, without the program name in front.
std::vector<std::string> befehlszeilenArgumente(std::span<const char16_t* const> argumente);

} // namespace kwx
