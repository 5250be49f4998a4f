#pragma once

#include "core/json.h"

#include <string>

namespace kwx {

// The founder's explanation of the plan: the text under `erlaeuterung`, trimmed; empty when the
// key is absent or holds no text.
std::string planErlaeuterung(const nlohmann::ordered_json& dokument);

} // namespace kwx
