/*
 * Reduces what the first screen depends on to one hash, so that two calls can be compared later.
 * The cheap refusals come first, then the folder's time, its sorted entry names and the document
 * are gathered, and only when all of them could be read are they hashed in a fixed order.
 */
#include "start_screen/screen_fingerprint.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "documents/file_io.h"
#include "documents/markdown_document.h"
#include "util/fnv_hash.h"

namespace vorlin::start_screen {
namespace {

std::optional<std::vector<std::string>> entry_names(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::string> names;
  // The error_code overloads keep an unreadable folder from throwing. A failure midway also ends
  // the loop, and the partial list is then discarded.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) return std::nullopt;
  // Directory order is unspecified; unsorted, the same entries could give two different hashes.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::optional<std::string> screen_fingerprint(std::string_view registry_text,
                                              const projects::Project& project,
                                              std::string_view document_path,
                                              std::optional<std::string_view> drawn_text) {
  if (document_path.empty() || document_path.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  // The folder's time alone may miss a change made within its clock's tick.
  const auto folder = documents::stat_path(project.folder_path);
  // This time was taken before the names are read, so an entry added in between is hashed with the
  // older time and a later fingerprint normally differs.
  if (!folder || !S_ISDIR(folder->st_mode)) return std::nullopt;
  const auto names = entry_names(project.folder_path);
  if (!names) return std::nullopt;
  const auto document = documents::read_markdown_file_at(project.folder_path, document_path);
  if (!document || (drawn_text && *drawn_text != document->content)) return std::nullopt;

  util::Fnv1a hash;
  hash.add_part("start-screen-1");
  hash.add_part(registry_text);
  hash.add_part(project.id);
  hash.add_part(project.folder_path);
  hash.add_part(std::to_string(folder->st_mtim.tv_sec) + "." +
                std::to_string(folder->st_mtim.tv_nsec));
  for (const std::string& name : *names) hash.add_part(name);
  hash.add_part("");
  hash.add_part(document->path);
  hash.add_part(std::to_string(document->size));
  hash.add_part(document->last_modified);
  hash.add_part(document->content);
  return hash.hex();
}

}  // namespace vorlin::start_screen
