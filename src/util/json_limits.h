#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vorlin::util {

// Deeper values are refused before they are built: copying, comparing and writing a value
// recurse once per level, and a crafted input nested a million deep overflows the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonFault {
  bool too_deep = false;
  // The reader's description of a syntax fault, or "nests deeper than N levels".
  std::string description;
};

// Parses one JSON text whose arrays and objects nest at most `max_depth` levels (the top-level
// value is level 1).
std::expected<Json, JsonFault> parse_json_limited(std::string_view text,
                                                  std::size_t max_depth = kMaxJsonDepth);
std::expected<OrderedJson, JsonFault> parse_ordered_json_limited(
    std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace vorlin::util
