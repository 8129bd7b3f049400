/*
 * Finds temporary files that a dead process left in a folder and unlinks them. The owner's process
 * id comes from the file name, the process is then probed, and only when it is gone are the file's
 * type and age looked at. Entries are examined and removed relative to the open directory
 * descriptor, so renaming the folder meanwhile does not redirect the work.
 */
#include "util/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace vorlin::util {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Signal 0 delivers nothing and only tests for the process; ESRCH alone counts as gone.
bool process_runs(pid_t pid) {
  if (pid == ::getpid()) return true;
  // EPERM: it runs under another user.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::optional<pid_t> temporary_file_owner(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return std::nullopt;
  // Parsed from the right, since the inner name may hold dots itself: ".a.txt.12.345.tmp" loses
  // ".tmp", then ".345", and 12 is the owner.
  std::string_view rest = name.substr(0, name.size() - 4);
  const std::size_t nanos_dot = rest.rfind('.');
  if (nanos_dot == std::string_view::npos || !all_digits(rest.substr(nanos_dot + 1))) {
    return std::nullopt;
  }
  rest = rest.substr(0, nanos_dot);
  const std::size_t pid_dot = rest.rfind('.');
  if (pid_dot == std::string_view::npos) return std::nullopt;
  const std::string_view digits = rest.substr(pid_dot + 1);
  if (!all_digits(digits)) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // Digits too large for pid_t fail here, and 0 must not reach kill(), where it means the caller's
  // process group.
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

void remove_stale_temporary_files(int directory_fd) {
  // An own descriptor: the directory stream takes it over and moves its offset.
  const int listing_fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listing_fd));
  if (!dir) {
    ::close(listing_fd);
    return;
  }
  // Names are copied because a later readdir may overwrite d_name, and unlinked after the loop so
  // that the listing does not change under it.
  std::vector<std::string> stale;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    const auto owner = temporary_file_owner(name);
    if (!owner || process_runs(*owner)) continue;
    struct stat info {};
    // A symbolic link is judged itself, not its target, and so is kept; a modification time in the
    // future gives a negative age and is kept too.
    if (::fstatat(directory_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || now - info.st_mtime < kStaleTemporaryAge.count()) {
      continue;
    }
    stale.emplace_back(name);
  }
  for (const std::string& name : stale) ::unlinkat(directory_fd, name.c_str(), 0);
}

}  // namespace vorlin::util
