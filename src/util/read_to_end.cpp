#include "util/read_to_end.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vorlin::util {

std::expected<std::string, std::error_code> read_to_end(int fd, std::size_t size_hint,
                                                        std::size_t limit) {
  const auto too_large = std::make_error_code(std::errc::file_too_large);
  if (size_hint > limit) return std::unexpected(too_large);
  std::string data;
  // One byte more than the hint, so a file that did not grow is read with a single call plus
  // the end-of-file read.
  data.resize(size_hint + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (used > limit) return std::unexpected(too_large);
      data.resize(std::min(data.size() * 2 + 4096, limit + 1));
    }
    const ssize_t got = ::read(fd, data.data() + used, data.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::error_code(errno, std::system_category()));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > limit) return std::unexpected(too_large);
  data.resize(used);
  return data;
}

bool is_too_large(const std::error_code& error) {
  return error == std::errc::file_too_large;
}

}  // namespace vorlin::util
