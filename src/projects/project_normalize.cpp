/*
 * Brings project records into a uniform shape. Tidying trims and cleans existing values, while
 * normalizing first fills in a missing id and times and resolves the folder path lexically, then
 * tidies the result.
 */
#include "projects/project_paths.h"
#include "projects/registry.h"
#include "util/time.h"
#include "util/unicode_space.h"
#include "util/uuid.h"

namespace vorlin::projects {

Project tidy_project(Project project) {
  project.name = std::string(util::trim_unicode_white_space(project.name));
  project.folder_path = std::string(util::trim_unicode_white_space(project.folder_path));
  project.excluded_markdown_folders = normalize_excluded_folders(project.excluded_markdown_folders);
  if (project.updated_at.empty()) project.updated_at = project.created_at;
  return project;
}

Project normalize_project(Project project) {
  if (project.id.empty()) project.id = util::random_uuid_v4();
  if (project.created_at.empty()) project.created_at = util::now_rfc3339_millis();
  // Must follow the creation time: a record with neither gets the same new time for both.
  if (project.updated_at.empty()) project.updated_at = project.created_at;
  if (!project.folder_path.empty()) {
    project.folder_path =
        normalize_path_lexically(util::trim_unicode_white_space(project.folder_path));
  }
  return tidy_project(std::move(project));
}

}  // namespace vorlin::projects
