#pragma once

#include <string_view>

namespace kwx {

// The maker's web site, opened by the logo and named in the workbooks. A placeholder domain until the
// maker's site is set up.
inline constexpr std::string_view herstellerAdresse = "https://www.orvanta.example/";

} // namespace kwx
