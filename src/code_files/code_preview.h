#pragma once

#include <cstddef>
#include <string_view>

#include "documents/file_record.h"
#include "shell/command_error.h"

namespace vorlin::code_files {

// The largest file the code viewer is served.
inline constexpr std::size_t kMaxPreviewBytes = std::size_t{2} * 1024 * 1024;
// A zero byte among the first this many bytes marks a binary file.
inline constexpr std::size_t kBinaryProbeBytes = 8000;

// One project file as text for the code viewer: guarded, regular, small enough and not binary;
// invalid UTF-8 is shown as U+FFFD.
shell::CommandResult<documents::FileRecord> read_code_preview(std::string_view folder,
                                                              std::string_view path);

}  // namespace vorlin::code_files
