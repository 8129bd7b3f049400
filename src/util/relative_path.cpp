/*
 * Joins two pieces of a path as plain text, reserving the whole length before anything is
 * appended.
 */
#include "util/relative_path.h"

namespace vorlin::util {

std::string join_relative(std::string_view prefix, std::string_view name) {
  if (prefix.empty()) return std::string(name);
  std::string joined;
  joined.reserve(prefix.size() + 1 + name.size());
  joined.append(prefix).append("/").append(name);
  return joined;
}

}  // namespace vorlin::util
