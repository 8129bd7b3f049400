#include "util/atomic_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include "util/stale_temporaries.h"
#include "util/utf8.h"

namespace vorlin::util {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameMax = 255;  // bytes in one file name component
constexpr int kMaxLinkHops = 40;
constexpr int kCreateAttempts = 8;

std::error_code last_error() {
  return {errno, std::system_category()};
}

// canonical() with one exception: a missing target is written where it would be, and a dangling
// link is followed to where it points, so that the link stays a link.
std::expected<fs::path, std::error_code> resolve_target(const fs::path& target) {
  std::error_code error;
  fs::path resolved = fs::canonical(target, error);
  if (!error) return resolved;
  if (error != std::errc::no_such_file_or_directory) return std::unexpected(error);
  fs::path path = target;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code link_error;
    if (!fs::is_symlink(path, link_error)) return path;
    fs::path next = fs::read_symlink(path, link_error);
    if (link_error) return std::unexpected(link_error);
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// ".{name}.{pid}.{nanos}.tmp", with the name shortened when the whole would not fit in a
// file name component.
std::string temporary_name(const std::string& target_name) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const long long nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  std::string suffix(1, '.');
  suffix += std::to_string(::getpid());
  suffix += '.';
  suffix += std::to_string(nanos < 0 ? 0ULL : static_cast<unsigned long long>(nanos));
  suffix += ".tmp";
  std::string name = util::path_to_text(fs::path(target_name));
  const std::size_t room = kNameMax - 1 - suffix.size();
  if (name.size() > room) {
    name.resize(room);
    while (!util::is_valid_utf8(name)) name.pop_back();  // a cut multi-byte character
  }
  name.insert(name.begin(), '.');
  return name + suffix;
}

// The temporary file this call created, named inside a folder; removed unless it was renamed
// over the target.
class TemporaryFile {
 public:
  TemporaryFile(int directory_fd, std::string name, int fd)
      : directory_fd_(directory_fd), name_(std::move(name)), fd_(fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlinkat(directory_fd_, name_.c_str(), 0);
  }

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code{} : last_error();
  }
  void mark_renamed() { renamed_ = true; }

 private:
  int directory_fd_;
  std::string name_;
  int fd_;
  bool renamed_ = false;
};

std::expected<TemporaryFile, std::error_code> create_temporary(int directory_fd,
                                                               const std::string& target_name) {
  // Exclusive creation: an existing file or a planted link of that name is never opened.
  // The mode 0666 is narrowed by the umask, which gives a new target the usual mode.
  for (int attempt = 1;; ++attempt) {
    std::string name = temporary_name(target_name);
    const int fd = ::openat(directory_fd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      return std::expected<TemporaryFile, std::error_code>(std::in_place, directory_fd,
                                                           std::move(name), fd);
    }
    if (errno != EEXIST || attempt == kCreateAttempts) return std::unexpected(last_error());
  }
}

std::error_code write_all(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (written == 0) return std::make_error_code(std::errc::io_error);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Makes the rename itself durable. Some file systems cannot flush a folder; the rename is then
// as durable as they make it.
std::error_code sync_directory(int directory_fd) {
  if (::fsync(directory_fd) != 0 && errno != EINVAL && errno != ENOTSUP) return last_error();
  return {};
}

}  // namespace

std::expected<void, std::error_code> create_file_atomically_at(int directory_fd,
                                                               const std::string& name,
                                                               std::string_view contents) {
  std::expected<TemporaryFile, std::error_code> file = create_temporary(directory_fd, name);
  if (!file) return std::unexpected(file.error());
  if (std::error_code error = write_all(file->fd(), contents)) return std::unexpected(error);
  if (::fsync(file->fd()) != 0) return std::unexpected(last_error());
  if (std::error_code error = file->close()) return std::unexpected(error);
  // Refuses to replace whatever took the name meanwhile, a link included.
  if (::renameat2(directory_fd, file->name().c_str(), directory_fd, name.c_str(),
                  RENAME_NOREPLACE) != 0) {
    return std::unexpected(last_error());
  }
  file->mark_renamed();
  if (std::error_code error = sync_directory(directory_fd)) return std::unexpected(error);
  return {};
}

std::expected<void, std::error_code> write_file_atomically_at(int directory_fd,
                                                              const std::string& name,
                                                              std::string_view contents) {
  // One name inside the folder, never a path through others.
  if (name.empty() || name.find('/') != std::string::npos) {
    return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  }
  remove_stale_temporary_files(directory_fd);
  std::expected<TemporaryFile, std::error_code> file = create_temporary(directory_fd, name);
  if (!file) return std::unexpected(file.error());
  if (std::error_code error = write_all(file->fd(), contents)) return std::unexpected(error);

  // The target's permission bits; set-user-id and set-group-id are not carried over to a file
  // that now belongs to this process's user.
  struct stat target_status {};
  if (::fstatat(directory_fd, name.c_str(), &target_status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(target_status.st_mode) && ::fchmod(file->fd(), target_status.st_mode & 01777) != 0) {
    return std::unexpected(last_error());
  }
  if (::fsync(file->fd()) != 0) return std::unexpected(last_error());
  if (std::error_code error = file->close()) return std::unexpected(error);

  if (::renameat(directory_fd, file->name().c_str(), directory_fd, name.c_str()) != 0) {
    return std::unexpected(last_error());
  }
  file->mark_renamed();
  if (std::error_code error = sync_directory(directory_fd)) return std::unexpected(error);
  return {};
}

std::expected<void, std::error_code> write_file_atomically(const fs::path& target,
                                                           std::string_view contents) {
  const std::expected<fs::path, std::error_code> resolved = resolve_target(target);
  if (!resolved) return std::unexpected(resolved.error());
  fs::path directory = resolved->parent_path();
  if (directory.empty()) directory = ".";
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return std::unexpected(error);
  const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd < 0) return std::unexpected(last_error());
  const auto written =
      write_file_atomically_at(directory_fd, resolved->filename().string(), contents);
  ::close(directory_fd);
  return written;
}

}  // namespace vorlin::util
