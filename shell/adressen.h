#pragma once

#include "core/adressen.h"

#include <string_view>

namespace kwx {

// Web addresses of the program. Placeholder domains until the maker's sites are set up.

// The documentation site; the manual and the tutorial lie directly under it.
inline constexpr std::string_view dokuBasisAdresse = "https://doku.kwx-zentavo.example/doku/";
// The tax authority's page of depreciation tables, opened by the investments page.
inline constexpr std::string_view afaTabellenAdresse = "https://www.kwx-zentavo.example/links/afa-tabellen";

// The publisher shown on the about page. Example values until the maker's data are settled.
namespace herausgeber {
inline constexpr std::string_view firma = "KWX Orvanta GmbH (Beispiel)";
inline constexpr std::string_view strasse = "Beispielweg 1";
inline constexpr std::string_view ort = "00000 Musterstadt";
inline constexpr std::string_view telefon = "+49 000 0000000";
inline constexpr std::string_view email = "kontakt@orvanta.example";
inline constexpr std::string_view geschaeftsfuehrung = "Erika Beispiel";
inline constexpr std::string_view ustIdNr = "DE000000000";
} // namespace herausgeber

} // namespace kwx
