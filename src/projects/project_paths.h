#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::projects {

// POSIX path texts, worked on without touching the file system. Only "/" separates; runs of "/"
// count as one.

bool is_absolute_path(std::string_view path);

// Rebuilds the path from its components: "." dropped, ".." removing the name before it (never
// climbing above the root or the start of a relative path), no trailing "/" except for "/" itself.
std::string normalize_path_lexically(std::string_view path);

// Same path: equal component by component, byte for byte.
bool is_same_path(std::string_view a, std::string_view b);

// The part of `path` below `root` ("" for the root itself), or nothing when `path` does not lie at
// or under `root`. Both are compared in their normalised forms.
std::optional<std::string> path_below(std::string_view path, std::string_view root);

// `entry` appended to `root`; an absolute entry replaces the root.
std::string join_path(std::string_view root, std::string_view entry);

// An excluded-folder entry in its stored form: trimmed, "\" turned into "/", without leading or
// trailing "/"; nothing when that leaves it empty.
std::optional<std::string> normalize_folder_entry(std::string_view entry);

// Every entry normalised, empty ones dropped, sorted in byte order, duplicates removed.
std::vector<std::string> normalize_excluded_folders(const std::vector<std::string>& entries);

}  // namespace vorlin::projects
