/*
 * Creates, changes and deletes single records of the project registry on disk. The three public
 * functions differ in the lambda they hand to change_registry, which runs it between one load and
 * one save while holding the file lock. The lambda edits the registry in memory and returns its
 * own copy of the record concerned, which becomes the answer once the save has succeeded. An error
 * from the lambda, or from a step before it, means the save is never reached.
 */
#include "projects/project_records.h"

#include <algorithm>

#include "projects/project_validation.h"
#include "projects/registry.h"
#include "projects/registry_file_lock.h"
#include "util/time.h"
#include "util/uuid.h"

namespace vorlin::projects {
namespace {

using shell::CommandResult;

std::vector<Project>::iterator find_record(std::vector<Project>& records, std::string_view id) {
  return std::find_if(records.begin(), records.end(),
                      [&](const Project& record) { return record.id == id; });
}

shell::CommandError not_found(std::string_view id) {
  return shell::command_error(404, "Project not found: " + std::string(id));
}

// Reads the registry, lets the change work on it and saves what it left, all under the file lock.
// The change answers the record it made, merged or removed; when it fails nothing is saved.
template <typename Change>
CommandResult<Project> change_registry(const std::filesystem::path& registry_path, Change change) {
  // The lock comes first so that load and save form one step. If two processes could both load
  // before either saved, the later save would write back a list without the other's change.
  auto lock = RegistryFileLock::acquire(registry_path);
  if (!lock) return std::unexpected(std::move(lock.error()));
  auto registry = load_registry(registry_path);
  if (!registry) return std::unexpected(std::move(registry.error()));
  CommandResult<Project> changed = change(*registry);
  if (!changed) return changed;
  // The registry is given up here; the answer outlives it because `changed` holds a Project of its
  // own, not a reference into the list.
  if (auto saved = save_projects(registry_path, std::move(*registry)); !saved) {
    return std::unexpected(std::move(saved.error()));
  }
  return changed;
}

}  // namespace

CommandResult<Project> create_project_record(const std::filesystem::path& registry_path,
                                             const Json& input) {
  return change_registry(registry_path, [&](ProjectRegistry& registry) -> CommandResult<Project> {
    // No target marks this as a create, so name and folder must be present and every record counts
    // as a possible duplicate.
    auto validated = validate_project_input(input, std::nullopt, registry.projects);
    if (!validated) return std::unexpected(std::move(validated.error()));

    Project project;
    project.id = util::random_uuid_v4();
    project.name = std::move(validated->name).value_or("");
    project.folder_path = std::move(validated->folder_path).value_or("");
    project.excluded_markdown_folders =
        std::move(validated->excluded_markdown_folders).value_or(std::vector<std::string>{});
    project.enabled = true;  // the input's enabled is only type-checked
    project.created_at = util::now_rfc3339_millis();
    project.updated_at = project.created_at;

    registry.projects.push_back(project);
    return project;
  });
}

CommandResult<Project> update_project_record(const std::filesystem::path& registry_path,
                                             std::string_view id, const Json& input) {
  return change_registry(registry_path, [&](ProjectRegistry& registry) -> CommandResult<Project> {
    const auto stored = find_record(registry.projects, id);
    if (stored == registry.projects.end()) return std::unexpected(not_found(id));
    auto validated = validate_project_input(
        input, ValidationTarget{std::string(id), stored->folder_path}, registry.projects);
    if (!validated) return std::unexpected(std::move(validated.error()));

    // The merge works on a copy; fields the input left out keep their stored values.
    Project merged = *stored;
    if (validated->name) merged.name = std::move(*validated->name);
    if (validated->folder_path) merged.folder_path = std::move(*validated->folder_path);
    if (validated->enabled) merged.enabled = *validated->enabled;
    if (validated->excluded_markdown_folders) {
      merged.excluded_markdown_folders = std::move(*validated->excluded_markdown_folders);
    }
    merged.updated_at = util::now_rfc3339_millis();
    merged = tidy_project(std::move(merged));

    *stored = merged;
    return merged;
  });
}

CommandResult<Project> delete_project_record(const std::filesystem::path& registry_path,
                                             std::string_view id) {
  return change_registry(registry_path, [&](ProjectRegistry& registry) -> CommandResult<Project> {
    const auto stored = find_record(registry.projects, id);
    if (stored == registry.projects.end()) return std::unexpected(not_found(id));

    // Moved out before the erase, which destroys an element and makes `stored` invalid.
    Project removed = std::move(*stored);
    registry.projects.erase(stored);
    return removed;
  });
}

}  // namespace vorlin::projects
