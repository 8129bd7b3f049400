#pragma once

#include <cstddef>
#include <cstdint>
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

// A longer registry file is refused as invalid rather than read: every save writes it out again
// indented, so a crafted file's size would multiply by its depth. Some thousands of projects fit.
inline constexpr std::size_t kMaxRegistryBytes = std::size_t{1024} * 1024;

// Reads the registry file leniently, records and other top-level members; a missing file is an
// empty registry. Every record has passed tidy_project.
shell::CommandResult<ProjectRegistry> load_registry(const std::filesystem::path& registry_path);

// The records of load_registry alone.
shell::CommandResult<std::vector<Project>> load_projects(
    const std::filesystem::path& registry_path);

// Normalises every record and replaces the file in one rename; the other members are written
// first, in key order, then "projects".
shell::CommandResult<void> save_projects(const std::filesystem::path& registry_path,
                                         ProjectRegistry registry);

// How many saves this process has made of any registry, so caches of it know to read it again.
std::uint64_t registry_save_count();

// The exact text save_projects writes.
std::string registry_file_text(const ProjectRegistry& registry);

// Applied to every record read: name and folder trimmed, exclusions normalised, a missing
// updatedAt taken from createdAt.
Project tidy_project(Project project);

// Applied to every record written: a missing id and times filled in, the folder normalised.
Project normalize_project(Project project);

// Picks the project a request is about: the enabled project with that id, or the first enabled
// project when no id (or an empty one) is given.
shell::CommandResult<Project> resolve_project(const std::filesystem::path& registry_path,
                                              const std::optional<std::string>& project_id);

// The same rule over records already read.
shell::CommandResult<Project> resolve_project_in(const std::vector<Project>& projects,
                                                 const std::optional<std::string>& project_id);

}  // namespace vorlin::projects
