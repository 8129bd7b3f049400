/*
 * Maps reference texts to the paths of existing project files. resolve_code_refs_in takes each
 * text through up to three steps: look_at rejects it, settles an absolute path or passes on a
 * relative one; first_project_files tries the relative ones from the referring file's folders; a
 * single walk then fills a SuffixIndex for those still open. Each result is written through an
 * iterator into the map, where an entry without a value means that nothing was found.
 */
#include "code_files/code_refs.h"

#include <algorithm>

#include "code_files/code_walk.h"
#include "code_files/ref_candidates.h"
#include "code_files/suffix_index.h"
#include "documents/beneath.h"
#include "documents/file_io.h"
#include "util/unicode_space.h"

namespace vorlin::code_files {
namespace {

std::string with_forward_slashes(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// Splits on "/" and hands over every piece, empty ones included.
template <class Take>
void for_each_piece(std::string_view text, Take take) {
  // "a//b" gives "a", "" and "b"; an empty text gives one empty piece, so callers must expect
  // those.
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('/', start);
    take(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::vector<std::string> referring_directory(std::string_view from) {
  std::vector<std::string> segments;
  // The temporary text lives until the call is over, and emplace_back copies each piece out of it.
  for_each_piece(with_forward_slashes(from), [&](std::string_view piece) {
    if (!piece.empty()) segments.emplace_back(piece);
  });
  // The last segment is the file's own name: "src/app/main.ts" leaves "src" and "app", a bare
  // "main.ts" leaves the project root.
  if (!segments.empty()) segments.pop_back();
  return segments;
}

// Texts that cannot name a project file; a NUL byte would cut the path short at the system.
bool is_unusable_reference(std::string_view reference) {
  // The set's length is given because it ends in a NUL, at which a view made from the bare literal
  // would stop: seven signs and the NUL make 8.
  return reference.empty() || reference.starts_with('~') ||
         util::contains_unicode_white_space(reference) ||
         reference.find_first_of(std::string_view("\"'*<>?|\0", 8)) != std::string_view::npos;
}

bool has_parent_piece(std::string_view reference) {
  bool found = false;
  // Compares whole pieces: "../a" counts, "a..b/c" does not.
  for_each_piece(reference, [&](std::string_view piece) { found = found || piece == ".."; });
  return found;
}

std::optional<std::string> resolve_absolute(std::string_view folder,
                                            const documents::ProjectRoot& root,
                                            std::string_view reference) {
  std::string prefix = with_forward_slashes(folder);
  while (prefix.ends_with('/')) prefix.pop_back();
  // The size test demands a slash and at least one character after the folder, and it must precede
  // the indexing. The slash test keeps "/work/app2/x" from passing as a file of "/work/app".
  if (!reference.starts_with(prefix) || reference.size() < prefix.size() + 2 ||
      reference[prefix.size()] != '/') {
    return std::nullopt;
  }
  // Joined onto an empty base, so a path such as "/work/app/../x" climbs out of the folder and is
  // refused.
  auto joined = join_relative_path({}, reference.substr(prefix.size() + 1));
  if (!joined || !is_project_file_at(root, *joined)) return std::nullopt;
  return joined;
}

// What the first look at one reference gives: its value, or the relative reference whose
// candidates are tried next.
struct FirstLook {
  std::optional<std::string> value;
  // Points into the text given to look_at; resolve_code_refs_in depends on this to work out an
  // offset.
  std::optional<std::string_view> relative;
};

FirstLook look_at(std::string_view folder, const documents::ProjectRoot& root,
                  std::string_view reference) {
  if (is_unusable_reference(reference)) return {};
  if (reference.starts_with('/')) return {resolve_absolute(folder, root, reference), {}};
  while (reference.starts_with("./")) reference.remove_prefix(2);
  // Nothing but "./" was sent. With both members empty the reference stays unresolved.
  if (reference.empty()) return {};
  return {std::nullopt, reference};
}

}  // namespace

Json to_json(const CodeRefMap& resolved) {
  Json map = Json::object();
  for (const auto& [reference, path] : resolved) {
    // Null tells the receiver that the reference was looked at and not found.
    map[reference] = path ? Json(*path) : Json(nullptr);
  }
  Json out = Json::object();
  out["resolved"] = std::move(map);
  return out;
}

std::optional<std::string> join_relative_path(const std::vector<std::string>& base,
                                              std::string_view relative) {
  // The views point into base and relative, so no segment is copied before the final join.
  std::vector<std::string_view> segments(base.begin(), base.end());
  bool climbed_out = false;
  for_each_piece(relative, [&](std::string_view piece) {
    if (climbed_out || piece.empty() || piece == ".") return;
    if (piece == "..") {
      if (segments.empty()) {
        // for_each_piece cannot be stopped, so the flag makes it pass over the remaining pieces.
        // Without it "../../a/b" could climb out and seem to come back in.
        climbed_out = true;
      } else {
        segments.pop_back();
      }
      return;
    }
    segments.push_back(piece);
  });
  // A path that ends at the root itself, such as "a/..", names no file.
  if (climbed_out || segments.empty()) return std::nullopt;
  std::string joined;
  for (const auto segment : segments) {
    if (!joined.empty()) joined += '/';
    joined.append(segment);
  }
  return joined;
}

std::vector<std::string> candidate_ref_paths(const std::vector<std::string>& dir_segments,
                                             std::string_view reference) {
  std::vector<std::string> candidates;
  std::vector<std::string> base = dir_segments;
  // From "src", "app" the reference "lib/x.ts" gives "src/app/lib/x.ts", "src/lib/x.ts" and
  // "lib/x.ts", nearest first. The empty base still gets its turn before the loop ends, and a join
  // that climbs out is left out.
  while (true) {
    if (auto joined = join_relative_path(base, reference)) candidates.push_back(std::move(*joined));
    if (base.empty()) break;
    base.pop_back();
  }
  return candidates;
}

bool is_project_file(std::string_view folder, std::string_view candidate) {
  // Opens the root on every call; for many candidates, open it once and use is_project_file_at, as
  // resolve_code_refs_in does.
  const auto root = documents::open_project_root(folder);
  return root && is_project_file_at(*root, candidate);
}

CodeRefMap resolve_code_refs_in(std::string_view folder, std::string_view from,
                                const std::vector<std::string>& refs) {
  const std::vector<std::string> from_dir = referring_directory(from);
  CodeRefMap resolved;
  // The project folder is resolved and opened once; every test starts from it.
  const auto root = documents::open_project_root(folder);
  // The references left for the suffix search: the normalised text and where the relative
  // reference sits in it (an offset, since the vector moves its texts).
  struct Pending {
    // Written through after more entries have been added, so CodeRefMap must keep its iterators
    // valid on insertion.
    CodeRefMap::iterator slot;
    std::string text;
    std::size_t offset;
    std::size_t length;
    std::string_view search() const { return std::string_view(text).substr(offset, length); }
  };
  std::vector<Pending> relative;
  // Repeated references use up the limit too, and those beyond it get no entry at all.
  const std::size_t count = std::min(refs.size(), kMaxCodeRefs);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& sent = refs[i];
    if (resolved.contains(sent)) continue;
    // Entered without a value first, so a rejected reference, or any reference when the root
    // cannot be opened, still appears as not found.
    const auto slot = resolved.emplace(sent, std::nullopt).first;
    if (!root) continue;
    std::string text = with_forward_slashes(sent);
    const std::string_view trimmed = util::trim_unicode_white_space(text);
    FirstLook look = look_at(folder, *root, trimmed);
    if (look.relative) {
      // Must be worked out before text is moved. For " ./a/b.ts" the relative part is "a/b.ts", at
      // offset 3 with length 6.
      const auto offset = static_cast<std::size_t>(look.relative->data() - text.data());
      const std::size_t length = look.relative->size();
      relative.push_back({slot, std::move(text), offset, length});
    } else {
      slot->second = std::move(look.value);
    }
  }

  if (!root) return resolved;

  // The candidates in the referring file's folders, all references at once.
  std::vector<std::string_view> references;
  references.reserve(relative.size());
  // These views point into relative, so its items may be moved only after first_project_files has
  // returned.
  for (const auto& item : relative) references.push_back(item.search());
  auto direct = first_project_files(*root, from_dir, references);
  std::vector<Pending> pending;
  for (std::size_t r = 0; r < relative.size(); ++r) {
    if (direct[r]) {
      relative[r].slot->second = std::move(direct[r]);
    } else if (!has_parent_piece(relative[r].search())) {
      // A reference with a ".." piece is settled by the direct candidates alone and never reaches
      // the suffix search.
      pending.push_back(std::move(relative[r]));
    }
  }
  if (pending.empty()) return resolved;

  // One walk for the whole request, keeping only the paths some pending reference can match.
  std::vector<std::string_view> searches;
  searches.reserve(pending.size());
  // From here on pending must stay as it is, since the searches point into its texts.
  for (const auto& item : pending) searches.push_back(item.search());
  SuffixIndex index(searches);
  visit_code_files(
      std::filesystem::path(folder), "", 0, kMaxWalkedPaths,
      [&index](std::string_view prefix, std::string_view name) { index.add(prefix, name); });
  for (const auto& item : pending) {
    const auto best = index.best_match(item.search(), from_dir);
    // The walk starts from the folder's path and not from the opened root, so its match counts
    // only once it is found through root as well.
    if (best && is_project_file_at(*root, *best)) item.slot->second = std::string(*best);
  }
  return resolved;
}

}  // namespace vorlin::code_files
