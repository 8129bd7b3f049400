#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/command_error.h"

namespace vorlin::documents {

// True when nothing but Unicode white space is left of the path.
bool is_blank_path(std::string_view path);

// The guard's test on the text alone, before any file-system access: plain names and "."
// only; a drive prefix, a root, a network start, ".." or a NUL byte fail.
bool is_plain_relative_path(std::string_view path);

// The one gate between a project-relative path from the page and the file system: only plain
// names and "." and the canonical result must stay inside the project folder, else
// "Access denied" (403). "/" and "\" both separate; the result is the project folder joined with
// the path (with "/" for every separator), not the canonical form.
shell::CommandResult<std::filesystem::path> resolve_project_path(std::string_view root,
                                                                 std::string_view path);

// The last component of a path as text (lossy); empty when it has none ("/", "..").
std::string final_component_text(std::string_view path);

}  // namespace vorlin::documents
