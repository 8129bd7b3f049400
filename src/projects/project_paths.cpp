/*
 * Path helpers that work on text alone: no file system access, so links are not resolved and a
 * path need not exist. Normalizing, comparing and containment share one split into names, which
 * makes "/a/./b/" and "/a//b" equal. Excluded folder entries take a separate, lighter cleanup that
 * keeps "." and ".." as written.
 */
#include "projects/project_paths.h"

#include <algorithm>

#include "util/unicode_space.h"

namespace vorlin::projects {
namespace {

struct Components {
  bool absolute = false;
  std::vector<std::string_view> names;
};

// The names are views into the argument, which must outlive the result. "/a/b/../c" becomes a, c.
Components lexical_components(std::string_view path) {
  Components out;
  out.absolute = is_absolute_path(path);
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, slash - at);
    if (name == "..") {
      // With no name left to remove, ".." is dropped, so "/../a" gives "/a" and the relative
      // "../a" gives "a".
      if (!out.names.empty()) out.names.pop_back();
    } else if (!name.empty() && name != ".") {
      out.names.push_back(name);
    }
    at = slash + 1;
  }
  return out;
}

std::string join_names(const std::vector<std::string_view>& names, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < names.size(); ++i) {
    if (i > from) out.push_back('/');
    out.append(names[i]);
  }
  return out;
}

}  // namespace

bool is_absolute_path(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::string normalize_path_lexically(std::string_view path) {
  const Components parts = lexical_components(path);
  std::string names = join_names(parts.names, 0);
  return parts.absolute ? "/" + names : names;
}

bool is_same_path(std::string_view a, std::string_view b) {
  const Components left = lexical_components(a);
  const Components right = lexical_components(b);
  return left.absolute == right.absolute && left.names == right.names;
}

std::optional<std::string> path_below(std::string_view path, std::string_view root) {
  const Components inner = lexical_components(path);
  const Components outer = lexical_components(root);
  // Whole names are compared, so "/a/bc" is not below "/a/b". The length check comes first because
  // std::equal would otherwise read past the shorter list. Equal paths give an empty string, not
  // nullopt.
  if (inner.absolute != outer.absolute || inner.names.size() < outer.names.size() ||
      !std::equal(outer.names.begin(), outer.names.end(), inner.names.begin())) {
    return std::nullopt;
  }
  return join_names(inner.names, outer.names.size());
}

std::string join_path(std::string_view root, std::string_view entry) {
  // An absolute entry replaces the root instead of being appended to it.
  if (is_absolute_path(entry) || root.empty()) return std::string(entry);
  std::string out(root);
  if (out.back() != '/') out.push_back('/');
  out.append(entry);
  return out;
}

std::optional<std::string> normalize_folder_entry(std::string_view entry) {
  std::string text(util::trim_unicode_white_space(entry));
  // Done before the outer slashes are cut, so "\docs\api\" becomes "docs/api". An entry that is
  // blank or only slashes gives nothing and is left out of the list.
  std::replace(text.begin(), text.end(), '\\', '/');
  const std::size_t first = text.find_first_not_of('/');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of('/');
  return text.substr(first, last - first + 1);
}

std::vector<std::string> normalize_excluded_folders(const std::vector<std::string>& entries) {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const std::string& entry : entries) {
    if (auto normalized = normalize_folder_entry(entry)) out.push_back(std::move(*normalized));
  }
  // Sorting brings duplicates together, as std::unique removes only neighbours; it also makes the
  // result independent of the input order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace vorlin::projects
