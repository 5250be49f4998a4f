#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kwx {

// Translated label of one of the seven operating-cost categories (kostenKategorienReihenfolge); none
// for any other key.
std::optional<std::string> kostenKategorieLabel(std::string_view kategorie);

} // namespace kwx
