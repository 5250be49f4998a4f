/*
 * Turns the optional theme value into dark, light or no choice.
 */
#include "host/farbschema.h"

namespace kwx {

std::optional<bool> dunkleTitelleiste(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme) return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace kwx
