/*
 * Finds, for a relative reference, the walked path that ends in it and lies closest to the
 * referring folder. The constructor fixes the file names of interest, add files each walked path
 * under its name, and best_match compares only the paths in that one slot. So the references come
 * first, then the whole walk, then the lookups: a later add can invalidate a view that best_match
 * returned.
 */
#include "code_files/suffix_index.h"

#include <algorithm>

namespace vorlin::code_files {
namespace {

std::string_view file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool matches(std::string_view path, std::string_view reference) {
  // Equal sizes leave no room for a slash, and the size test before the index keeps the
  // subtraction from wrapping. "mylib/a.ts" does not match "lib/a.ts", since the character before
  // the suffix is "y".
  if (path.size() == reference.size()) return path == reference;
  return path.size() > reference.size() && path.ends_with(reference) &&
         path[path.size() - reference.size() - 1] == '/';
}

struct Rank {
  std::size_t shared = 0;
  std::size_t pieces = 0;
};

// Leading directory pieces shared with `from_dir`, and the path's number of pieces.
Rank rank_of(std::string_view path, const std::vector<std::string>& from_dir) {
  Rank rank;
  rank.pieces = static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
  const std::size_t dir_pieces = rank.pieces - 1;
  // The last piece is the file name and never counts as shared. This bound also means find always
  // meets a slash below. For "src/app/util.ts" and from_dir {"src", "lib"}, pieces is 3, limit is
  // 2 and shared ends at 1.
  const std::size_t limit = std::min(dir_pieces, from_dir.size());
  std::size_t start = 0;
  while (rank.shared < limit) {
    const auto end = path.find('/', start);
    if (path.substr(start, end - start) != from_dir[rank.shared]) break;
    ++rank.shared;
    start = end + 1;
  }
  return rank;
}

}  // namespace

SuffixIndex::SuffixIndex(const std::vector<std::string_view>& references) {
  for (const auto reference : references)
    paths_by_name_.try_emplace(std::string(file_name(reference)));
}

void SuffixIndex::add(std::string_view prefix, std::string_view name) {
  // Names are few next to the walked files: look them up without building the path.
  const auto slot = paths_by_name_.find(name);
  if (slot == paths_by_name_.end()) return;
  std::string path;
  path.reserve(prefix.size() + 1 + name.size());
  if (!prefix.empty()) path.append(prefix).append("/");
  path.append(name);
  slot->second.push_back(std::move(path));
}

std::optional<std::string_view> SuffixIndex::best_match(
    std::string_view reference, const std::vector<std::string>& from_dir) const {
  const auto slot = paths_by_name_.find(file_name(reference));
  if (slot == paths_by_name_.end()) return std::nullopt;
  std::optional<std::string_view> best;
  Rank best_rank;
  for (const std::string_view path : slot->second) {
    if (!matches(path, reference)) continue;
    const Rank rank = rank_of(path, from_dir);
    // The final byte-order test makes the result independent of the order in which files were
    // added.
    const bool better =
        !best || rank.shared > best_rank.shared ||
        (rank.shared == best_rank.shared &&
         (rank.pieces < best_rank.pieces || (rank.pieces == best_rank.pieces && path < *best)));
    if (better) {
      best = path;
      best_rank = rank;
    }
  }
  return best;
}

}  // namespace vorlin::code_files
