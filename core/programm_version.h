#pragma once

#include <string_view>

namespace kwx {

// The product name and version as shown in the info menu, on the about page, in the licence list,
// on the home page and in the diagnosis report. Neither is translated.
inline constexpr std::string_view programmName = "KWX Zentavo";
inline constexpr std::string_view programmVersion = "1.7.2.286";

} // namespace kwx
