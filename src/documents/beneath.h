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

// True for the errors that say the path went through a link or out of the folder.
bool is_link_refusal(const std::error_code& error);

}  // namespace vorlin::documents
