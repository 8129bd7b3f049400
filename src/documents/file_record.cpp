/*
 * Builds a file's record from its paths, content and metadata, and turns records into JSON. In
 * each pair of overloads one prepares its input and delegates, so the fields are filled in one
 * place.
 */
#include "documents/file_record.h"

#include "documents/file_io.h"
#include "documents/path_guard.h"

namespace vorlin::documents {

OrderedJson to_json(const FileRecord& record) {
  // The temporary copy selects the rvalue overload; passing `record` itself would make this
  // function call itself without end.
  return to_json(FileRecord(record));
}

OrderedJson to_json(FileRecord&& record) {
  OrderedJson value = OrderedJson::object();
  value["path"] = std::move(record.path);
  value["name"] = std::move(record.name);
  value["content"] = std::move(record.content);
  value["size"] = record.size;
  value["lastModified"] = std::move(record.last_modified);
  return value;
}

shell::CommandResult<FileRecord> build_file_record(std::string_view requested_path,
                                                   const std::filesystem::path& resolved,
                                                   std::string content) {
  const auto info = stat_path(resolved);
  if (!info) return std::unexpected(shell::command_error_from_io(info.error()));
  return build_file_record(requested_path, resolved, std::move(content), *info);
}

FileRecord build_file_record(std::string_view requested_path, const std::filesystem::path& resolved,
                             std::string content, const struct stat& info) {
  FileRecord record;
  // The requested path came from JSON text and so is UTF-8; name_text only guards the writer.
  record.path = name_text(requested_path);
  // Taken from the resolved path, not the requested one: "a.md" resolved to "/p/docs/b.md" gives
  // the path "a.md" and the name "b.md".
  record.name = final_component_text(resolved.native());
  record.content = std::move(content);
  // The size is the metadata's byte count, not the length of `content`; st_size is signed, hence
  // the cast.
  record.size = static_cast<std::uint64_t>(info.st_size);
  record.last_modified = last_modified_text(info);
  return record;
}

}  // namespace vorlin::documents
