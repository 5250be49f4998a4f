#pragma once

#include <nlohmann/json.hpp>

namespace kwx {

// Plan documents keep their key order and tell 1 from 1.0, so every document uses ordered_json.
using Json = nlohmann::ordered_json;

// A deep copy of a decoded JSON value, key order kept.
Json kopieJson(const Json& wert);

// Exactly `a.dump() == b.dump()` (key order counts, 1 differs from 1.0, NaN reads as null), without
// encoding either value. Throws like dump when `a` holds text that is no valid UTF-8.
bool gleicherJsonText(const Json& a, const Json& b);

} // namespace kwx
