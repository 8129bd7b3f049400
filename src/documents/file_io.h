#pragma once

#include <sys/stat.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "util/unique_fd.h"

namespace vorlin::documents {

using util::UniqueFd;

std::error_code last_os_error();

// The file's metadata, following links.
std::expected<struct stat, std::error_code> stat_path(const std::filesystem::path& path);

// True when the path names a regular file, following links. FIFOs, sockets and devices are not
// documents: opening one could block a worker thread for good.
bool is_regular_file_at(const std::filesystem::path& path);

// Opens for reading without blocking on a FIFO or device; the caller checks the type with fstat.
std::expected<UniqueFd, std::error_code> open_for_reading(const std::filesystem::path& path);
std::expected<UniqueFd, std::error_code> open_for_reading_at(int dir_fd, const char* name,
                                                             bool follow_links);

// The largest document read into memory; larger ones are refused, never allocated.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} * 1024 * 1024;

// The text form of a file name or path: unchanged when it is UTF-8, else lossy.
std::string name_text(std::string_view bytes);

// The last-write time of the metadata as RFC 3339 UTC with milliseconds.
std::string last_modified_text(const struct stat& info);

}  // namespace vorlin::documents
