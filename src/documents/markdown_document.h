#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "documents/file_record.h"
#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::documents {

// Reading and saving a document of the project folder `root`; `path` is project-relative as the
// page sends it. Checks come in a fixed order and the first failing one is answered.
shell::CommandResult<FileRecord> read_markdown_file_at(std::string_view root,
                                                       std::string_view path);

// The checks every write of a document makes first, in this order: a path that is not blank, a
// JSON string as content, the path guard, ".md". Answers the resolved path.
shell::CommandResult<std::filesystem::path> check_document_write(
    std::string_view root, std::string_view path, const std::optional<Json>& content);

// Saves over an existing document only; never creates one. `content` must be a JSON string.
shell::CommandResult<FileRecord> save_markdown_file_at(std::string_view root, std::string_view path,
                                                       const std::optional<Json>& content);

// A regular file's whole text; "File not found" (404) for anything else, "stream did not contain
// valid UTF-8" (500) for text that is not UTF-8, the system's text (500) for read failures.
shell::CommandResult<std::string> read_document_text(const std::filesystem::path& path);

}  // namespace vorlin::documents
