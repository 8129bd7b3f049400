#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/json.h"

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

  bool operator==(const Project&) const = default;
};

// The registry file's content: the records, and every other top-level member of the file, kept
// so that a save does not lose what the program does not know.
struct ProjectRegistry {
  std::vector<Project> projects;
  std::map<std::string, OrderedJson> other_members;  // ascending byte order of the keys
};

// {"projects": [...]}: the answer of list_projects.
struct ProjectList {
  std::vector<Project> projects;
};

// {"project": {...}}: the answer of create_project, update_project and delete_project.
struct ProjectResponse {
  Project project;
};

// The record's JSON keys, in the order the file writes them.
template <class BasicJson>
void to_json(BasicJson& json, const Project& project) {
  json = BasicJson::object();
  json["id"] = project.id;
  json["name"] = project.name;
  json["folderPath"] = project.folder_path;
  json["enabled"] = project.enabled;
  json["excludedMarkdownFolders"] = project.excluded_markdown_folders;
  json["createdAt"] = project.created_at;
  json["updatedAt"] = project.updated_at;
}

template <class BasicJson>
void to_json(BasicJson& json, const ProjectList& list) {
  json = BasicJson::object();
  json["projects"] = BasicJson::array();
  for (const Project& project : list.projects) json["projects"].push_back(BasicJson(project));
}

template <class BasicJson>
void to_json(BasicJson& json, const ProjectResponse& response) {
  json = BasicJson::object();
  json["project"] = BasicJson(response.project);
}

}  // namespace vorlin::projects
