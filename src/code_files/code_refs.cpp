#include "code_files/code_refs.h"

#include <algorithm>
#include <memory>

#include "code_files/code_walk.h"
#include "code_files/suffix_index.h"
#include "documents/file_io.h"
#include "documents/path_guard.h"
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
  for_each_piece(with_forward_slashes(from), [&](std::string_view piece) {
    if (!piece.empty()) segments.emplace_back(piece);
  });
  if (!segments.empty()) segments.pop_back();
  return segments;
}

// Texts that cannot name a project file; a NUL byte would cut the path short at the system.
bool is_unusable_reference(std::string_view reference) {
  return reference.empty() || reference.starts_with('~') ||
         util::contains_unicode_white_space(reference) ||
         reference.find_first_of(std::string_view("\"'*<>?|\0", 9)) != std::string_view::npos;
}

bool has_parent_piece(std::string_view reference) {
  bool found = false;
  for_each_piece(reference, [&](std::string_view piece) { found = found || piece == ".."; });
  return found;
}

// The walk and its index, made once per request and only when a suffix search needs them.
class ProjectFiles {
 public:
  explicit ProjectFiles(std::string_view folder) : folder_(folder) {}

  const SuffixIndex& index() {
    if (!index_) {
      walk_code_files(std::filesystem::path(folder_), "", paths_);
      index_ = std::make_unique<SuffixIndex>(paths_);
    }
    return *index_;
  }

 private:
  std::string folder_;
  std::vector<std::string> paths_;
  std::unique_ptr<SuffixIndex> index_;
};

std::optional<std::string> resolve_absolute(std::string_view folder, std::string_view reference) {
  std::string root = with_forward_slashes(folder);
  while (root.ends_with('/')) root.pop_back();
  if (!reference.starts_with(root) || reference.size() < root.size() + 2 ||
      reference[root.size()] != '/') {
    return std::nullopt;
  }
  auto joined = join_relative_path({}, reference.substr(root.size() + 1));
  if (!joined || !is_project_file(folder, *joined)) return std::nullopt;
  return joined;
}

std::optional<std::string> resolve_one(std::string_view folder,
                                       const std::vector<std::string>& from_dir,
                                       std::string_view sent, ProjectFiles& files) {
  const std::string slashed = with_forward_slashes(sent);
  std::string_view reference = util::trim_unicode_white_space(slashed);
  if (is_unusable_reference(reference)) return std::nullopt;
  if (reference.starts_with('/')) return resolve_absolute(folder, reference);

  while (reference.starts_with("./")) reference.remove_prefix(2);
  if (reference.empty()) return std::nullopt;

  for (auto& candidate : candidate_ref_paths(from_dir, reference)) {
    if (is_project_file(folder, candidate)) return std::move(candidate);
  }
  if (has_parent_piece(reference)) return std::nullopt;

  const auto best = files.index().best_match(reference, from_dir);
  if (!best || !is_project_file(folder, *best)) return std::nullopt;
  return std::string(*best);
}

}  // namespace

Json to_json(const CodeRefMap& resolved) {
  Json map = Json::object();
  for (const auto& [reference, path] : resolved) {
    map[reference] = path ? Json(*path) : Json(nullptr);
  }
  Json out = Json::object();
  out["resolved"] = std::move(map);
  return out;
}

std::optional<std::string> join_relative_path(const std::vector<std::string>& base,
                                              std::string_view relative) {
  std::vector<std::string_view> segments(base.begin(), base.end());
  bool climbed_out = false;
  for_each_piece(relative, [&](std::string_view piece) {
    if (climbed_out || piece.empty() || piece == ".") return;
    if (piece == "..") {
      if (segments.empty()) {
        climbed_out = true;
      } else {
        segments.pop_back();
      }
      return;
    }
    segments.push_back(piece);
  });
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
  while (true) {
    if (auto joined = join_relative_path(base, reference)) candidates.push_back(std::move(*joined));
    if (base.empty()) break;
    base.pop_back();
  }
  return candidates;
}

bool is_project_file(std::string_view folder, std::string_view candidate) {
  if (candidate.find('\0') != std::string_view::npos) return false;
  const auto guarded = documents::resolve_project_path(folder, candidate);
  if (!guarded) return false;
  struct stat info {};
  return ::stat(guarded->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

CodeRefMap resolve_code_refs_in(std::string_view folder, std::string_view from,
                                const std::vector<std::string>& refs) {
  const std::vector<std::string> from_dir = referring_directory(from);
  ProjectFiles files(folder);
  CodeRefMap resolved;
  const std::size_t count = std::min(refs.size(), kMaxCodeRefs);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& sent = refs[i];
    if (resolved.contains(sent)) continue;
    resolved.emplace(sent, resolve_one(folder, from_dir, sent, files));
  }
  return resolved;
}

}  // namespace vorlin::code_files
