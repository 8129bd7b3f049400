#include "code_files/ref_candidates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "code_files/code_refs.h"
#include "documents/beneath.h"
#include "documents/path_guard.h"

namespace vorlin::code_files {
namespace {

bool is_regular(const std::expected<documents::UniqueFd, std::error_code>& fd) {
  struct stat info {};
  return fd && ::fstat(fd->get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_link_on_the_way(const std::expected<documents::UniqueFd, std::error_code>& fd) {
  return !fd && fd.error() == std::errc::too_many_symbolic_link_levels;
}

// The pieces of a reference that join_relative_path applies: no empty ones, no ".".
std::vector<std::string_view> reference_pieces(std::string_view reference) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= reference.size()) {
    std::size_t end = reference.find('/', start);
    if (end == std::string_view::npos) end = reference.size();
    const std::string_view piece = reference.substr(start, end - start);
    if (!piece.empty() && piece != ".") pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

// The candidate of one reference on the base of the first `kept` folders: those folders stay
// (fewer after ".."), then the tail of pieces; none when ".." climbs above the project.
struct Candidate {
  std::size_t kept = 0;
  std::vector<std::string_view> tail;
};

std::optional<Candidate> candidate_on(std::size_t base,
                                      const std::vector<std::string_view>& pieces) {
  Candidate candidate{base, {}};
  for (const auto piece : pieces) {
    if (piece != "..") {
      candidate.tail.push_back(piece);
    } else if (!candidate.tail.empty()) {
      candidate.tail.pop_back();
    } else if (candidate.kept > 0) {
      --candidate.kept;
    } else {
      return std::nullopt;
    }
  }
  if (candidate.kept == 0 && candidate.tail.empty()) return std::nullopt;
  return candidate;
}

std::string candidate_text(const std::vector<std::string>& from_dir, const Candidate& candidate) {
  std::string text;
  for (std::size_t i = 0; i < candidate.kept; ++i) text += (i == 0 ? "" : "/") + from_dir[i];
  for (const auto piece : candidate.tail) {
    if (!text.empty()) text.push_back('/');
    text.append(piece);
  }
  return text;
}

}  // namespace

bool is_project_file_at(const documents::ProjectRoot& root, std::string_view candidate) {
  if (!documents::is_plain_relative_path(candidate)) return false;
  // Most candidates hold no link: only those that do are resolved, and must stay inside.
  auto fd = documents::open_beneath(root.fd.get(), candidate, O_PATH);
  if (is_link_on_the_way(fd)) fd = documents::open_project_file(root, candidate, O_PATH);
  return is_regular(fd);
}

std::vector<std::optional<std::string>> first_project_files(
    const documents::ProjectRoot& root, const std::vector<std::string>& from_dir,
    const std::vector<std::string_view>& references) {
  const std::size_t depth = from_dir.size();
  // Which reference tries which base, grouped by the deepest referring folder its candidate
  // lies in; `opened_from` is where the candidate's remaining pieces start.
  struct Try {
    std::size_t reference;
    std::size_t base;
  };
  std::vector<std::vector<Try>> by_folder(depth + 1);
  std::vector<std::vector<std::string_view>> pieces;
  pieces.reserve(references.size());
  for (std::size_t r = 0; r < references.size(); ++r) {
    pieces.push_back(reference_pieces(references[r]));
    for (std::size_t base = depth + 1; base-- > 0;) {
      const auto candidate = candidate_on(base, pieces[r]);
      if (!candidate) continue;
      // The last piece is the file; only folders before it can be shared.
      std::size_t shared = candidate->kept;
      for (std::size_t t = 0; t + 1 < candidate->tail.size() && shared < depth &&
                              candidate->tail[t] == from_dir[shared];
           ++t) {
        ++shared;
      }
      if (candidate->tail.empty()) shared = std::min(shared, candidate->kept - 1);
      by_folder[shared].push_back({r, base});
    }
  }

  // The deepest base that named a file, per reference.
  std::vector<std::optional<std::size_t>> found(references.size());
  documents::UniqueFd folder;
  int folder_fd = root.fd.get();
  // Below a referring folder that is a link, candidates are resolved one by one.
  bool through_link = false;
  for (std::size_t shared = 0; shared <= depth; ++shared) {
    if (shared > 0 && !through_link) {
      // Each folder from its parent; a folder that is missing ends the chain, and every
      // candidate below it with it.
      auto next = documents::open_beneath(folder_fd, from_dir[shared - 1], O_PATH | O_DIRECTORY);
      if (is_link_on_the_way(next)) {
        through_link = true;
      } else if (!next) {
        break;
      } else {
        folder = std::move(*next);
        folder_fd = folder.get();
      }
    }
    for (const Try& attempt : by_folder[shared]) {
      auto& best = found[attempt.reference];
      if (best && *best >= attempt.base) continue;
      const auto candidate = candidate_on(attempt.base, pieces[attempt.reference]);
      // The guard's text test, as far as it can fail here: ".." and NUL never get this far
      // (the folder chain stops at them), so only a drive-like first name is left.
      const std::string_view first =
          candidate->kept > 0 ? std::string_view(from_dir[0]) : candidate->tail[0];
      if (!documents::is_plain_relative_path(first)) continue;
      // What lies below the shared folders, from the folder already open.
      std::string rest;
      std::size_t skip = shared - std::min(shared, candidate->kept);
      for (std::size_t i = shared; i < candidate->kept; ++i) rest += from_dir[i] + "/";
      for (std::size_t t = skip; t < candidate->tail.size(); ++t) {
        rest.append(candidate->tail[t]);
        rest.push_back('/');
      }
      if (!rest.empty()) rest.pop_back();
      auto fd = through_link ? std::expected<documents::UniqueFd, std::error_code>(
                                   std::unexpect,
                                   std::make_error_code(std::errc::too_many_symbolic_link_levels))
                             : documents::open_beneath(folder_fd, rest, O_PATH);
      if (is_link_on_the_way(fd)) {
        fd = documents::open_project_file(root, candidate_text(from_dir, *candidate), O_PATH);
      }
      if (is_regular(fd)) best = attempt.base;
    }
  }

  std::vector<std::optional<std::string>> files(references.size());
  for (std::size_t r = 0; r < references.size(); ++r) {
    if (found[r]) files[r] = candidate_text(from_dir, *candidate_on(*found[r], pieces[r]));
  }
  return files;
}

}  // namespace vorlin::code_files
