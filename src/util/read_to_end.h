#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <system_error>

namespace vorlin::util {

// The rest of the file; `size_hint` (the open file's st_size) avoids regrowing the buffer. A
// file over `limit` bytes, by its size or by growing while it is read, fails with
// std::errc::file_too_large before its buffer is allocated.
std::expected<std::string, std::error_code> read_to_end(int fd, std::size_t size_hint,
                                                        std::size_t limit);

// True for the failure of a file over read_to_end's limit.
bool is_too_large(const std::error_code& error);

}  // namespace vorlin::util
