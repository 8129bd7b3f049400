#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "projects/project.h"
#include "quick_search/search_index.h"

namespace vorlin::quick_search {

// The texts of the active project's Markdown documents, read once on all cores and kept
// current from the watcher's reports: only the documents named changed are read again; a
// report that names a folder, or a new watch, compares the listing's sizes and times.
class ContentCache {
 public:
  ContentCache() = default;
  ContentCache(const ContentCache&) = delete;
  ContentCache& operator=(const ContentCache&) = delete;

  // Runs `work` on the project's index, read or brought up to date first. One at a time.
  void with_index(const projects::Project& project, const std::function<void(SearchIndex&)>& work);

  // A search typed over is of no use: the one begun last asks the one before it to stop, so
  // that the newest text is searched at once. Any thread.
  std::stop_token begin_search();

  // The watcher's reports for a project: project-relative paths of changed documents or folders.
  void note_changes(const std::string& project_id, const std::vector<std::string>& paths);
  // A watch began: changes made while nothing watched are looked for at the next search. The
  // texts are read at the first search, which the page asks once its first document is shown,
  // so that reading them never competes with that.
  void note_watch_started(const projects::Project& project);

 private:
  struct Key {
    std::string project_id;
    std::string folder;
    std::vector<std::string> excluded;  // sorted
    bool operator==(const Key&) const = default;
  };
  static Key key_of(const projects::Project& project);
  void bring_up_to_date(const Key& key);

  std::mutex mutex_;
  std::optional<Key> key_;
  SearchIndex index_;
  std::set<std::string> changed_;
  bool relist_ = false;

  std::mutex latest_mutex_;
  std::stop_source latest_search_;
};

// Reads one listed document (no links followed), or none when it is not a readable UTF-8 file.
std::optional<documents::MarkdownFileEntry> read_listed_document(const std::string& folder,
                                                                 const std::string& path);

}  // namespace vorlin::quick_search
