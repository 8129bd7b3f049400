#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace vorlin::util {

struct FileReadFailure {
  bool not_regular = false;  // the path names a directory, FIFO, device or socket
  std::error_code error;     // the system's failure otherwise
};

// The bytes of a regular file, at most `max_bytes` of them. The file is opened without blocking
// and checked on the open descriptor, so a FIFO or device put in its place is never read.
std::expected<std::string, FileReadFailure> read_regular_file(const std::filesystem::path& path,
                                                              std::size_t max_bytes);

}  // namespace vorlin::util
