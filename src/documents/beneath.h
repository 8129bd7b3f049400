#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <system_error>

#include "documents/file_io.h"

namespace vorlin::documents {

// Opens `relative` ("/" or "\" between plain names; "." and empty pieces count for nothing)
// below the open folder `dir_fd`, following no link on the way and never leaving the folder, so
// a name swapped for a link between a check and the open cannot lead elsewhere: openat2 with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or a walk of O_NOFOLLOW opens where the kernel lacks
// it. A link anywhere on the path fails with ELOOP. `flags` are the open flags of the last
// component (O_CLOEXEC is added, and O_NOCTTY unless O_PATH).
std::expected<UniqueFd, std::error_code> open_beneath(int dir_fd, std::string_view relative,
                                                      int flags);

// The fallback walk itself, one component at a time.
std::expected<UniqueFd, std::error_code> open_beneath_by_walk(int dir_fd, std::string_view relative,
                                                              int flags);

// Lets the tests run every open through the walk (false) and back.
void allow_openat2(bool allowed);

// The folder that holds the last component, opened readable (so it can be flushed) the same
// way, and that component's name; EINVAL when the path names no component.
struct ParentFolder {
  UniqueFd fd;
  std::string name;
};
std::expected<ParentFolder, std::error_code> open_parent_beneath(int dir_fd,
                                                                 std::string_view relative);

// The project folder itself; links on its own path are followed (the user picked it).
std::expected<UniqueFd, std::error_code> open_folder(std::string_view path);

// open_folder and then open_beneath.
std::expected<UniqueFd, std::error_code> open_in_folder(std::string_view folder,
                                                        std::string_view relative, int flags);

// The project folder, canonical (links on its own path resolved) and opened.
struct ProjectRoot {
  UniqueFd fd;
  std::string canonical;
};
std::expected<ProjectRoot, std::error_code> open_project_root(std::string_view folder);

// A project path with its links resolved: `folder` (below the root, "" for the root itself) and
// `name` of the canonical target, or of the canonical parent folder and the last name when the
// target does not exist. A target leading outside the project fails with EXDEV; a missing
// parent, or one outside, with ENOENT (nothing there to refuse).
struct CanonicalTarget {
  std::string folder;
  std::string name;
  bool exists = false;
};
std::expected<CanonicalTarget, std::error_code> canonical_target(const ProjectRoot& root,
                                                                 std::string_view relative);

// Opens a project path following the links that stay inside the project: the canonical path is
// opened beneath the root without following any link, so a link swapped in after it was
// resolved fails with ELOOP instead of leading elsewhere. A missing target's last name is
// opened in its canonical folder with O_NOFOLLOW.
std::expected<UniqueFd, std::error_code> open_project_file(const ProjectRoot& root,
                                                           std::string_view relative, int flags);
std::expected<UniqueFd, std::error_code> open_project_file(std::string_view folder,
                                                           std::string_view relative, int flags);

// The canonical target's folder, opened readable the same way, and its name: a save through a
// link inside the project writes the link's target.
std::expected<ParentFolder, std::error_code> open_project_parent(std::string_view folder,
                                                                 std::string_view relative);

// True for the errors that say the path went through a link or out of the folder.
bool is_link_refusal(const std::error_code& error);

}  // namespace vorlin::documents
