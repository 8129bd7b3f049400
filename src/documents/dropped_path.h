#pragma once

#include <string>
#include <string_view>

#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::documents {

// What the page learns about a path dropped onto the window.
struct DroppedPathInfo {
  std::string path;  // as sent
  std::string name;  // empty for "/"
  bool is_directory = false;
};

// {path, name, isDirectory}, in that order.
OrderedJson to_json(const DroppedPathInfo& info);

// Follows links. Every failure is a 400: "Dropped path must be absolute" or the system's text.
shell::CommandResult<DroppedPathInfo> inspect_dropped_path_at(std::string_view path);

}  // namespace vorlin::documents
