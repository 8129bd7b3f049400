#pragma once

#include <optional>
#include <string>
#include <vector>

#include "projects/project.h"
#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::projects {

// A lenient, truthiness-based reading of an input value: absent, null, false and zero give "",
// a string gives itself, anything else its compact JSON text.
std::string value_to_text(const Json* value);

// What an input carried, each field absent when not given.
struct ValidatedProjectInput {
  std::optional<std::string> name;
  std::optional<std::string> folder_path;  // normalised
  std::optional<std::vector<std::string>> excluded_markdown_folders;
  std::optional<bool> enabled;
};

// The project an update is about: it is no duplicate of itself, and its stored folder is the root
// of new exclusions when the update brings no folder.
struct ValidationTarget {
  std::string id;
  std::string folder_path;
};

// Checks a create (no target) or update input against all records; the first failing check is
// reported, with status 400. Nothing but the folders named is looked at on disk.
shell::CommandResult<ValidatedProjectInput> validate_project_input(
    const Json& input, const std::optional<ValidationTarget>& target,
    const std::vector<Project>& records);

}  // namespace vorlin::projects
