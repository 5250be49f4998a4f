#pragma once

#include <string_view>

namespace kwx {

// Where the host keeps its values, under the current user's hive.
inline constexpr std::string_view programmSchluessel = "Software\\Orvanta\\KWX Zentavo";
inline constexpr std::string_view wertFensterposition = "Fensterposition";
// Where the user's app theme is read from.
inline constexpr std::string_view themaSchluessel =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr std::string_view wertHellesThema = "AppsUseLightTheme";

} // namespace kwx
