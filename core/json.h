#pragma once

#include <nlohmann/json.hpp>

namespace kwx {

// Plan documents keep their key order and tell 1 from 1.0, so every document uses ordered_json.
using Json = nlohmann::ordered_json;

} // namespace kwx
