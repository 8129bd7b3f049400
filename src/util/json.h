#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vorlin {

using Json = nlohmann::json;
// Records whose key order is part of their format.
using OrderedJson = nlohmann::ordered_json;

namespace util {

// The value's JSON type as error messages name it: "null", "a boolean", "a number", "a string",
// "an array" or "an object".
template <typename BasicJson>
std::string json_type_name(const BasicJson& value) {
  using Type = typename BasicJson::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return "a boolean";
    case Type::string:
      return "a string";
    case Type::array:
      return "an array";
    case Type::object:
      return "an object";
    case Type::number_integer:
    case Type::number_unsigned:
    case Type::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

}  // namespace util

}  // namespace vorlin
