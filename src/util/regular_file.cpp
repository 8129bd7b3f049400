#include "util/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vorlin::util {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::unexpected<FileReadFailure> system_failure() {
  return std::unexpected(FileReadFailure{false, std::error_code(errno, std::system_category())});
}

}  // namespace

std::expected<std::string, FileReadFailure> read_regular_file(const std::filesystem::path& path,
                                                              std::size_t max_bytes) {
  // The system would read a path with a NUL byte only up to that byte: a different file.
  if (path.native().find('\0') != std::string::npos) {
    return std::unexpected(
        FileReadFailure{false, std::make_error_code(std::errc::invalid_argument)});
  }
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return system_failure();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return system_failure();
  if (!S_ISREG(info.st_mode)) return std::unexpected(FileReadFailure{true, {}});

  std::string bytes;
  const auto expected = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  // One byte more than the measured size lets a single read see the end of the file.
  bytes.resize(std::min(max_bytes, expected + 1));
  std::size_t filled = 0;
  while (filled < max_bytes) {
    if (filled == bytes.size()) bytes.resize(std::min(max_bytes, bytes.size() * 2 + 4096));
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return system_failure();
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace vorlin::util
