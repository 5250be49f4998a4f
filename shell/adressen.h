#pragma once

#include "core/adressen.h"

#include <string_view>

namespace kwx {

// Web addresses of the program. Placeholder domains until the maker's sites are set up.

// The documentation site; the manual and the tutorial lie directly under it.
inline constexpr std::string_view dokuBasisAdresse = "https://doku.kwx-zentavo.example/doku/";
// The tax authority's page of depreciation tables, opened by the investments page.
inline constexpr std::string_view afaTabellenAdresse = "https://www.kwx-zentavo.example/links/afa-tabellen";

} // namespace kwx
