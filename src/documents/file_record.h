#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/command_error.h"
#include "util/json.h"

namespace vorlin::documents {

// A document or code file as the page receives it.
struct FileRecord {
  std::string path;  // echoes the requested path
  std::string name;
  std::string content;
  std::uint64_t size = 0;
  std::string last_modified;  // RFC 3339 UTC with milliseconds
};

// {path, name, content, size, lastModified}, in that order.
OrderedJson to_json(const FileRecord& record);
OrderedJson to_json(FileRecord&& record);

// The record of a file that was just read or written: its metadata (following links) is read
// now; a failure is a 500 with the system's text. Takes ownership of the content.
shell::CommandResult<FileRecord> build_file_record(std::string_view requested_path,
                                                   const std::filesystem::path& resolved,
                                                   std::string content);

// The same from metadata the caller already holds (taken from the open file, so nothing is
// looked up by path again).
FileRecord build_file_record(std::string_view requested_path, const std::filesystem::path& resolved,
                             std::string content, const struct stat& info);

}  // namespace vorlin::documents
