#pragma once

#include <string>
#include <string_view>

namespace vorlin::util {

// The relative path of `name` inside `prefix`; an empty prefix is the root, giving `name` alone.
std::string join_relative(std::string_view prefix, std::string_view name);

}  // namespace vorlin::util
