#pragma once

#include <nlohmann/json.hpp>

namespace vorlin {

using Json = nlohmann::json;
// Records whose key order is part of their format.
using OrderedJson = nlohmann::ordered_json;

}  // namespace vorlin
