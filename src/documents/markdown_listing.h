#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"
#include "util/parallel.h"

namespace vorlin::documents {

// Directory names the listing never enters and the watcher ignores.
inline constexpr std::array<std::string_view, 11> SKIPPED_DIRECTORY_NAMES = {
    ".git",   ".tmp",    "Pods",    "dist",        "build",       ".idea",
    ".cache", ".gradle", ".vscode", "__pycache__", "node_modules"};

bool is_skipped_directory_name(std::string_view name);

struct MarkdownFileEntry {
  std::string path;  // project-relative, "/" separators
  std::string name;
  std::string dir;  // "." at the project root
  std::uint64_t size = 0;
  std::string last_modified;
  std::optional<std::string> content;  // only when asked for

  bool operator==(const MarkdownFileEntry&) const = default;
};

// {path, name, dir, size, lastModified[, content]}, in that order.
OrderedJson to_json(const MarkdownFileEntry& entry);
OrderedJson to_json(MarkdownFileEntry&& entry);
OrderedJson to_json(std::vector<MarkdownFileEntry>&& entries);
// The same array's JSON text, written without a JSON value in between.
std::string to_json_text(const std::vector<MarkdownFileEntry>& entries);

// Every Markdown document of the folder, skipping the skipped names, the excluded folders and
// links. Never fails: what cannot be read is left out. Entries come in the order the file system
// lists them, a folder's documents where the folder was met, whatever the number of threads the
// directories are listed on.
std::vector<MarkdownFileEntry> collect_markdown_files(std::string_view root, bool include_content,
                                                      const std::vector<std::string>& excluded,
                                                      std::size_t threads = util::worker_threads());

// Called on the walk's threads with each folder's path on disk before the folder is opened.
using FolderVisit = std::function<void(const std::string& path)>;

// collect_markdown_files without content, telling `visit` of each folder. Once `stop` is requested
// no further folder is listed and the answer is empty.
std::vector<MarkdownFileEntry> collect_markdown_files_visiting(
    std::string_view root, const std::vector<std::string>& excluded, const FolderVisit& visit,
    std::stop_token stop, std::size_t threads = util::worker_threads());

// Looks at a listed document's text while the walk has it: called on the walk's threads with the
// entry and the text, or null when the file cannot be read as UTF-8 text. What it answers is
// kept in the entry's `content`.
using DocumentScan =
    std::function<std::string(const MarkdownFileEntry& entry, const std::string* text)>;

// The listing without content (the same entries, in the same order), each document read once
// and handed to `scan`.
std::vector<MarkdownFileEntry> scan_markdown_files(std::string_view root,
                                                   const std::vector<std::string>& excluded,
                                                   const DocumentScan& scan,
                                                   std::size_t threads = util::worker_threads());

}  // namespace vorlin::documents
