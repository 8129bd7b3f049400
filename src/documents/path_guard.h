#pragma once

#include <filesystem>
#include <string_view>

#include "shell/command_error.h"

namespace vorlin::documents {

// The one gate between a project-relative path from the page and the file system: only plain
// names and "." and the canonical result must stay inside the project folder, else
// "Access denied" (403).
shell::CommandResult<std::filesystem::path> resolve_project_path(std::string_view root,
                                                                 std::string_view path);

}  // namespace vorlin::documents
