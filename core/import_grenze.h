#pragma once

#include <cstdint>

namespace kwx {

// Largest file that an import reads (a plan file, a filled-in workbook); a bigger one is refused
// before it is read.
inline constexpr std::uintmax_t hoechsteImportGroesse = 20u * 1024u * 1024u;

} // namespace kwx
