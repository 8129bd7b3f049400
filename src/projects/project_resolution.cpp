/*
 * Chooses the project a request works on and answers a copy of its record. resolve_project reads
 * the registry and leaves the choice to resolve_project_in, which takes records already in memory
 * and so also serves callers that keep them.
 */
#include <algorithm>

#include "projects/registry.h"

namespace vorlin::projects {

shell::CommandResult<Project> resolve_project(const std::filesystem::path& registry_path,
                                              const std::optional<std::string>& project_id) {
  auto projects = load_projects(registry_path);
  if (!projects) return std::unexpected(std::move(projects.error()));
  return resolve_project_in(*projects, project_id);
}

shell::CommandResult<Project> resolve_project_in(const std::vector<Project>& projects,
                                                 const std::optional<std::string>& project_id) {
  // A given id is binding: with A disabled and B enabled, asking for A fails with 400, while
  // asking with no id or an empty one gives B.
  if (project_id && !project_id->empty()) {
    const auto found = std::find_if(projects.begin(), projects.end(),
                                    [&](const Project& p) { return p.id == *project_id; });
    if (found == projects.end()) {
      return std::unexpected(shell::command_error(404, "Project not found: " + *project_id));
    }
    if (!found->enabled) {
      return std::unexpected(shell::command_error(400, "Project is disabled: " + *project_id));
    }
    return *found;
  }

  const auto first_enabled =
      std::find_if(projects.begin(), projects.end(), [](const Project& p) { return p.enabled; });
  if (first_enabled == projects.end()) {
    return std::unexpected(shell::command_error(400, "No enabled projects available"));
  }
  return *first_enabled;
}

}  // namespace vorlin::projects
