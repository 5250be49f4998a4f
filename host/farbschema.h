#pragma once

#include <cstdint>
#include <optional>

namespace kwx {

// The title bar that the user's app theme asks for: dark (true) when the value `AppsUseLightTheme` is 0,
// light for any other value; none when the value could not be read, so the title bar stays as it is.
std::optional<bool> dunkleTitelleiste(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace kwx
