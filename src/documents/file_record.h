#pragma once

#include <cstdint>
#include <string>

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

Json to_json(const FileRecord& record);

}  // namespace vorlin::documents
