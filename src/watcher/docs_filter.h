#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "watcher/watch_event.h"

namespace vorlin::watcher {

// What the file system says about a changed path now, following links.
enum class PathState { directory, not_directory, missing };

using PathProbe = std::function<PathState(const std::filesystem::path&)>;

PathState probe_path(const std::filesystem::path& path);

// The project a batch is filtered for: its folder as the registry holds it and, when that
// differs, its canonical form; and its excluded folders.
struct DocsFilter {
  std::vector<std::filesystem::path> roots;
  std::unordered_set<std::string> excluded;
};

// The roots of a project folder: the folder itself, then its canonical form when that differs.
std::vector<std::filesystem::path> watch_roots(const std::filesystem::path& folder);

// The names the listing never enters (compared byte for byte).
bool is_skipped_name(std::string_view name);

// The project-relative paths ("/" separators) of a batch that the page cares about: Markdown
// files whatever happened to them, and folders that appeared, changed or went away; skipped and
// excluded folders and everything below them left out. Sorted by byte order, each once. The
// probe is asked only about paths that do not end in ".md".
std::vector<std::string> docs_changed_paths(const DocsFilter& filter,
                                            const std::vector<WatchEvent>& events,
                                            const PathProbe& probe);

}  // namespace vorlin::watcher
