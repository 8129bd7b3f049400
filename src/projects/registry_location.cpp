/*
 * Picks the path of the projects file: the VORLIN_PROJECTS_CONFIG variable wins, otherwise
 * projects.json in the app data folder.
 */
#include <cstdlib>
#include <string>

#include "projects/registry.h"
#include "util/unicode_space.h"
#include "util/utf8.h"

namespace vorlin::projects {

std::filesystem::path projects_config_path(const std::filesystem::path& app_data_dir) {
  // A value that is blank or not valid UTF-8 counts as unset.
  if (const char* value = std::getenv("VORLIN_PROJECTS_CONFIG")) {
    const std::string_view text(value);
    if (util::is_valid_utf8(text)) {
      const std::string_view trimmed = util::trim_unicode_white_space(text);
      if (!trimmed.empty()) return std::filesystem::path(std::string(trimmed));
    }
  }
  return app_data_dir / "projects.json";
}

}  // namespace vorlin::projects
