/*
 * Reduces a batch of file events to the project-relative paths worth passing on. Each path is
 * split into parts, matched against the roots, dropped if a folder above it is skipped or
 * excluded, and then kept as a ".md" name or as a folder. The probe reads the disk when the batch
 * is filtered, so it tells what is there now, not what was there at the event. No state is kept
 * between calls.
 */
#include "watcher/docs_filter.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>

#include "documents/markdown_listing.h"
#include "util/utf8.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;

// A path's parts, without the empty part a trailing separator leaves.
std::vector<std::string> parts_of(const fs::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) {
    if (!part.native().empty()) parts.push_back(part.native());
  }
  return parts;
}

// Compares whole parts, so /a/bc is not taken to lie under /a/b. The first matching root wins, and
// a path equal to a root gives an empty list, not nullopt.
std::optional<std::vector<std::string>> strip_root(
    const std::vector<std::string>& path, const std::vector<std::vector<std::string>>& roots) {
  for (const auto& root : roots) {
    if (root.size() <= path.size() && std::equal(root.begin(), root.end(), path.begin())) {
      return std::vector<std::string>(path.begin() + static_cast<std::ptrdiff_t>(root.size()),
                                      path.end());
    }
  }
  return std::nullopt;
}

bool is_plain_name(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos;
}

// As a file name's extension is usually read: none without a dot or with only a leading dot;
// "name." has an empty one.
bool has_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot != 0;
}

bool kind_counts_for_folders(EventKind kind) {
  return kind == EventKind::create || kind == EventKind::modify || kind == EventKind::remove;
}

}  // namespace

PathState probe_path(const fs::path& path) {
  struct stat info {};
  // Any failure of stat counts as missing, a dangling link or a denied lookup included.
  if (::stat(path.c_str(), &info) != 0) return PathState::missing;
  return S_ISDIR(info.st_mode) ? PathState::directory : PathState::not_directory;
}

bool is_skipped_name(std::string_view name) {
  return std::ranges::find(documents::SKIPPED_DIRECTORY_NAMES, name) !=
         documents::SKIPPED_DIRECTORY_NAMES.end();
}

std::vector<fs::path> watch_roots(const fs::path& folder) {
  std::vector<fs::path> roots{folder};
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  // Comparing parts keeps a mere trailing slash from adding a second root.
  if (!error && parts_of(canonical) != parts_of(folder)) roots.push_back(canonical);
  return roots;
}

std::vector<std::string> docs_changed_paths(const DocsFilter& filter,
                                            const std::vector<WatchEvent>& events,
                                            const PathProbe& probe) {
  std::vector<std::vector<std::string>> roots;
  roots.reserve(filter.roots.size());
  for (const auto& root : filter.roots) roots.push_back(parts_of(root));

  std::set<std::string> kept;
  for (const auto& event : events) {
    if (event.kind == EventKind::access) continue;
    for (const auto& path : event.paths) {
      const auto rest = strip_root(parts_of(path), roots);
      // Drops the root itself and paths with "..", which could lead back out of it.
      if (!rest || rest->empty() || !std::ranges::all_of(*rest, is_plain_name)) continue;

      std::vector<std::string> names;
      names.reserve(rest->size());
      for (const auto& part : *rest) names.push_back(util::lossy_utf8(part));

      std::string relative;
      bool skip = false;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) relative += '/';
        relative += names[i];
        const bool is_last = i + 1 == names.size();
        // Only the folders above the last name are tested here: with "docs/old" excluded,
        // docs/old/a.md stops at the second part.
        if (!is_last && (is_skipped_name(names[i]) || filter.excluded.contains(relative))) {
          skip = true;
          break;
        }
      }
      if (skip) continue;

      const std::string& name = names.back();
      // Decided by name alone, so a deleted document is still kept.
      if (name.ends_with(".md")) {
        kept.insert(relative);
        continue;
      }
      if (!kind_counts_for_folders(event.kind)) continue;
      if (is_skipped_name(name) || filter.excluded.contains(relative)) continue;
      const PathState state = probe(path);
      // A missing path can't be asked what it was, so its name decides: a removed docs/guide is
      // kept, a removed docs/a.png is not.
      const bool folder_like = state == PathState::directory ||
                               (state == PathState::missing && !has_extension(rest->back()));
      if (folder_like) kept.insert(relative);
    }
  }
  return {kept.begin(), kept.end()};
}

}  // namespace vorlin::watcher
