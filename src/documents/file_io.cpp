/*
 * Wraps the POSIX stat and open calls so that failures come back as std::error_code values, and
 * turns raw name bytes and file times into text. Opening by path goes through the
 * directory-relative version, so both share the same flags and retry.
 */
#include "documents/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "util/time.h"
#include "util/utf8.h"

namespace vorlin::documents {

// Call this straight after the failing call: a later library call may overwrite errno.
std::error_code last_os_error() {
  return {errno, std::system_category()};
}

std::expected<struct stat, std::error_code> stat_path(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::unexpected(last_os_error());
  return info;
}

bool is_regular_file_at(const std::filesystem::path& path) {
  const auto info = stat_path(path);
  // A stat that fails for whatever reason also answers false.
  return info && S_ISREG(info->st_mode);
}

std::expected<UniqueFd, std::error_code> open_for_reading(const std::filesystem::path& path) {
  return open_for_reading_at(AT_FDCWD, path.c_str(), true);
}

std::expected<UniqueFd, std::error_code> open_for_reading_at(int dir_fd, const char* name,
                                                             bool follow_links) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  // O_NOFOLLOW covers only the last component of the name; links in earlier folders are still
  // followed.
  if (!follow_links) flags |= O_NOFOLLOW;
  int fd = -1;
  do {
    fd = ::openat(dir_fd, name, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(last_os_error());
  return UniqueFd(fd);
}

std::string name_text(std::string_view bytes) {
  if (util::is_valid_utf8(bytes)) return std::string(bytes);
  return util::lossy_utf8(bytes);
}

std::string last_modified_text(const struct stat& info) {
  using namespace std::chrono;
  // The nanoseconds count forward even before 1970: -1 s with 750000000 ns is -0.25 s.
  const auto since_epoch = seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec);
  return util::format_rfc3339_millis(
      system_clock::time_point(duration_cast<system_clock::duration>(since_epoch)));
}

}  // namespace vorlin::documents
