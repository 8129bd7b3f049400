#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/file_record.h"
#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::documents {

// Writes a document back at its path after it was deleted on disk, for a save the user has
// confirmed. A save never creates a file; this is the one other way in, and it only ever puts a
// missing document back: the path passes the path guard, ends in ".md" and lies in a folder that
// still exists, reached from the project folder without following a link, that the listing would
// enter (not a skipped name, not one of `excluded`). A file that exists again is not touched
// ("File already exists", 409).
shell::CommandResult<FileRecord> recreate_markdown_file_at(
    std::string_view root, std::string_view path, const std::optional<Json>& content,
    const std::vector<std::string>& excluded);

}  // namespace vorlin::documents
