#pragma once

#include <filesystem>
#include <string_view>

#include "projects/project.h"
#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::projects {

// The registry's read-modify-write operations. Each holds the registry file lock for its whole
// run; a failure before the save leaves the file untouched, a failed save keeps the old file.

// Validates the input and appends a new, enabled record.
shell::CommandResult<Project> create_project_record(const std::filesystem::path& registry_path,
                                                    const Json& input);

// Merges the given fields into the record with that id; its updatedAt becomes now.
shell::CommandResult<Project> update_project_record(const std::filesystem::path& registry_path,
                                                    std::string_view id, const Json& input);

// Removes the record with that id and answers it as it was read.
shell::CommandResult<Project> delete_project_record(const std::filesystem::path& registry_path,
                                                    std::string_view id);

}  // namespace vorlin::projects
