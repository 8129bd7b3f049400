/*
 * Turns the JSON input for creating or updating a project into checked, normalised fields.
 * validate_project_input goes through name, folder, enabled flag and exclusions in that order and
 * stops at the first failure. The folder step comes before the exclusions because a new folder
 * becomes the root they are resolved against. Paths are normalised as text first and only then
 * looked up on disk.
 */
#include "projects/project_validation.h"

#include <sys/stat.h>

#include <algorithm>

#include "projects/project_paths.h"
#include "util/unicode_space.h"

namespace vorlin::projects {
namespace {

using shell::CommandResult;

std::unexpected<shell::CommandError> invalid(std::string message) {
  return std::unexpected(shell::command_error(400, std::move(message)));
}

// A null pointer means the key is absent or the input is no object; a key holding JSON null still
// gives a pointer. An update relies on the difference: without "name" the name stays, but "name":
// null is read as empty text and refused.
const Json* member(const Json& input, const char* key) {
  if (!input.is_object()) return nullptr;
  const auto found = input.find(key);
  return found == input.end() ? nullptr : &*found;
}

std::string trimmed_text(const Json* value) {
  return std::string(util::trim_unicode_white_space(value_to_text(value)));
}

enum class Kind { missing, directory, other };

// What the path names, following links. A text with a NUL names nothing: the system would read
// only the part before it.
Kind kind_of(const std::string& path) {
  if (path.find('\0') != std::string::npos) return Kind::missing;
  struct stat info {};
  // Every stat failure counts as missing, a folder this process may not reach included.
  if (::stat(path.c_str(), &info) != 0) return Kind::missing;
  return S_ISDIR(info.st_mode) ? Kind::directory : Kind::other;
}

CommandResult<std::string> validate_folder(const Json* value,
                                           const std::optional<ValidationTarget>& target,
                                           const std::vector<Project>& records) {
  const std::string text = trimmed_text(value);
  if (text.empty()) return invalid("folderPath is required");
  if (!is_absolute_path(text)) return invalid("folderPath must be an absolute path");
  std::string candidate = normalize_path_lexically(text);
  const Kind kind = kind_of(candidate);
  if (kind == Kind::missing) return invalid("folderPath does not exist");
  if (kind != Kind::directory) return invalid("folderPath must be a directory");
  // Disabled records count too. The comparison is of normalised text, so "/a//b" clashes with a
  // stored "/a/b/".
  for (const Project& record : records) {
    if (target && record.id == target->id) continue;
    if (is_same_path(normalize_path_lexically(util::trim_unicode_white_space(record.folder_path)),
                     candidate)) {
      return invalid("folderPath is already registered");
    }
  }
  return candidate;
}

// The entries as stored: each one the joined folder's path below the root, so that an entry such
// as "docs/./a" is stored as the "docs/a" that the listing compares with.
CommandResult<std::vector<std::string>> validate_exclusions(const std::vector<std::string>& texts,
                                                            const std::string& root_text) {
  const std::string root = normalize_path_lexically(root_text);
  std::vector<std::string> stored;
  for (const std::string& entry : normalize_excluded_folders(texts)) {
    // With root "/p", the entry "docs/../../x" becomes "/x", which does not lie below the root and
    // is refused before the disk is asked.
    const std::string joined = normalize_path_lexically(join_path(root, entry));
    std::optional<std::string> below = path_below(joined, root);
    if (!below) return invalid("excludedMarkdownFolders contains an invalid path: " + entry);
    const Kind kind = kind_of(joined);
    if (kind == Kind::missing) {
      return invalid("excludedMarkdownFolders path does not exist: " + entry);
    }
    if (kind != Kind::directory) {
      return invalid("excludedMarkdownFolders path is not a directory: " + entry);
    }
    // The project folder itself is no folder inside it: nothing to store.
    if (!below->empty()) stored.push_back(std::move(*below));
  }
  // Entries that differed can be equal by now: "docs/a" and "docs/./a" both end as "docs/a".
  // unique removes only neighbours, so the sort must come first.
  std::sort(stored.begin(), stored.end());
  stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
  return stored;
}

}  // namespace

std::string value_to_text(const Json* value) {
  if (value == nullptr || value->is_null()) return "";
  if (value->is_boolean() && !value->get<bool>()) return "";
  if (value->is_number() && value->get<double>() == 0.0) return "";
  if (value->is_string()) return value->get<std::string>();
  // The replace handler writes invalid UTF-8 as a replacement character where the default would
  // throw. Here true gives "true", 5 gives "5" and [] gives "[]", none of them empty.
  return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

CommandResult<ValidatedProjectInput> validate_project_input(
    const Json& input, const std::optional<ValidationTarget>& target,
    const std::vector<Project>& records) {
  const bool creating = !target.has_value();
  ValidatedProjectInput result;

  const Json* name = member(input, "name");
  if (creating || name != nullptr) {
    std::string text = trimmed_text(name);
    if (text.empty()) return invalid("name is required");
    result.name = std::move(text);
  }

  const Json* folder = member(input, "folderPath");
  if (creating || folder != nullptr) {
    auto validated = validate_folder(folder, target, records);
    if (!validated) return std::unexpected(std::move(validated.error()));
    result.folder_path = std::move(*validated);
  }

  if (const Json* enabled = member(input, "enabled")) {
    if (!enabled->is_boolean()) return invalid("enabled must be a boolean");
    result.enabled = enabled->get<bool>();
  }

  const Json* excluded = member(input, "excludedMarkdownFolders");
  // An update without this key ends here with the field absent, so the stored list is kept. A
  // create goes on with no entries and gets an empty list.
  if (excluded == nullptr && !creating) return result;
  std::vector<std::string> texts;
  // A null value is taken as an empty list, so on an update it clears the stored exclusions.
  if (excluded != nullptr && excluded->is_array()) {
    for (const Json& item : *excluded) texts.push_back(value_to_text(&item));
  } else if (excluded != nullptr && !excluded->is_null()) {
    return invalid("excludedMarkdownFolders must be an array");
  }

  std::string root;
  // The folder this input brings wins over the stored one: moving from "/a" to "/b" with the
  // exclusion "docs" checks "/b/docs".
  if (result.folder_path) {
    root = *result.folder_path;
  } else if (target && !target->folder_path.empty()) {
    root = target->folder_path;
  } else {
    return invalid("folderPath is required before excludedMarkdownFolders can be validated");
  }

  auto stored = validate_exclusions(texts, root);
  if (!stored) return std::unexpected(std::move(stored.error()));
  result.excluded_markdown_folders = std::move(*stored);
  return result;
}

}  // namespace vorlin::projects
