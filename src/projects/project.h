#pragma once

#include <string>
#include <vector>

namespace vorlin::projects {

// One registered project folder, as the registry file holds it.
struct Project {
  std::string id;
  std::string name;
  std::string folder_path;  // absolute, "/" separators, no trailing separator
  bool enabled = true;
  std::vector<std::string> excluded_markdown_folders;  // project-relative, "/" separators
  std::string created_at;                              // RFC 3339 UTC with milliseconds
  std::string updated_at;
};

}  // namespace vorlin::projects
