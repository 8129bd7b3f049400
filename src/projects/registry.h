#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "projects/project.h"
#include "shell/command_error.h"

namespace vorlin::projects {

// The registry file's location: VORLIN_PROJECTS_CONFIG when set and not blank, else
// projects.json in the application data folder.
std::filesystem::path projects_config_path(const std::filesystem::path& app_data_dir);

// Reads the registry file leniently; a missing file is an empty registry.
shell::CommandResult<std::vector<Project>> load_projects(const std::filesystem::path& registry_path);

// Picks the project a request is about: the enabled project with that id, or the first enabled
// project when no id (or an empty one) is given.
shell::CommandResult<Project> resolve_project(const std::filesystem::path& registry_path,
                                              const std::optional<std::string>& project_id);

}  // namespace vorlin::projects
