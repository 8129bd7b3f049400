#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "documents/file_io.h"
#include "shell/command_error.h"

namespace vorlin::project_assets {

// A project file opened for serving: the open descriptor, its size when opened and its type.
// The scheme streams it; the asset command encodes it. Nothing holds the whole file.
struct AssetFile {
  documents::UniqueFd fd;
  std::uint64_t size = 0;
  std::string_view mime;
};

// The file reader shared by the "project-asset" scheme and read_markdown_asset: the path must
// pass the project's path guard and name an existing regular file. Only regular files are ever
// opened, and without blocking, so a FIFO or device named like an image cannot hold a thread.
shell::CommandResult<AssetFile> read_asset(std::string_view project_folder,
                                           std::string_view requested_path);

// Reads up to `capacity` bytes, retrying on interruption; 0 at the end of the file.
std::expected<std::size_t, std::error_code> read_asset_chunk(const AssetFile& file, char* buffer,
                                                             std::size_t capacity);

}  // namespace vorlin::project_assets
