#include "quick_search/content_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

#include "documents/beneath.h"
#include "documents/file_io.h"
#include "util/parallel.h"
#include "util/read_to_end.h"
#include "util/utf8.h"

namespace vorlin::quick_search {
namespace {

// The index holds the normalised texts; the texts themselves are read again for the few
// documents a search needs them for, so the project's Markdown is held once. Each text is
// normalised as soon as it is read and let go: reading them all first held the project's
// Markdown twice over meanwhile, and left the freed texts scattered between the kept ones.
std::vector<IndexedDocument> read_and_index(const std::string& folder,
                                            const std::vector<std::string>& excluded) {
  const auto listed = documents::collect_markdown_files(folder, false, excluded);
  std::vector<IndexedDocument> documents(listed.size());
  std::vector<std::uint8_t> readable(listed.size(), 0);
  util::for_each_index(listed.size(), util::worker_threads(), [&](std::size_t i) {
    auto entry = read_listed_document(folder, listed[i].path);
    if (!entry) return;
    documents[i] = index_document(std::move(*entry), false);
    readable[i] = 1;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (readable[i] == 0) continue;
    if (kept != i) documents[kept] = std::move(documents[i]);
    ++kept;
  }
  documents.resize(kept);
  return documents;
}

// Reading a project leaves the freed texts as holes between the kept ones, still resident:
// they go back to the system once the index is built.
void release_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

TextReader reader_for(const std::string& folder) {
  return [folder](const documents::MarkdownFileEntry& entry) -> std::optional<std::string> {
    auto read = read_listed_document(folder, entry.path);
    if (!read) return std::nullopt;
    return std::move(read->content);
  };
}

// A listing that differs from the held documents in a few places is applied to the index one
// document at a time, which keeps what the index prepared; false when building it again is
// quicker.
bool apply_few_changes(SearchIndex& index, const std::string& folder,
                       const std::vector<documents::MarkdownFileEntry>& listed) {
  std::map<std::string_view, const documents::MarkdownFileEntry*, std::less<>> unheld;
  for (const auto& entry : listed) unheld.emplace(entry.path, &entry);
  std::vector<std::string> gone;
  std::vector<std::string> reread;
  for (const auto& document : index.documents()) {
    const auto found = unheld.find(document.entry.path);
    if (found == unheld.end()) {
      gone.push_back(document.entry.path);
      continue;
    }
    if (!(document.entry == *found->second)) reread.push_back(document.entry.path);
    unheld.erase(found);
  }
  for (const auto& [path, entry] : unheld) reread.emplace_back(path);
  if ((gone.size() + reread.size()) * 32 > index.size() + 32) return false;
  for (const auto& path : gone) index.remove(path);
  for (const auto& path : reread) {
    if (auto entry = read_listed_document(folder, path)) {
      index.put(index_document(std::move(*entry), false));
    } else {
      index.remove(path);
    }
  }
  return true;
}

}  // namespace

std::optional<documents::MarkdownFileEntry> read_listed_document(const std::string& folder,
                                                                 const std::string& path) {
  // From the project folder following no link, as the listing found it.
  auto fd = documents::open_in_folder(folder, path, O_RDONLY | O_NONBLOCK);
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  auto bytes = util::read_to_end(fd->get(), static_cast<std::size_t>(info.st_size),
                                 documents::kMaxDocumentBytes);
  if (!bytes || !util::is_valid_utf8(*bytes)) return std::nullopt;
  documents::MarkdownFileEntry entry;
  const auto slash = path.rfind('/');
  entry.path = path;
  entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
  entry.dir = slash == std::string::npos ? "." : path.substr(0, slash);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.last_modified = documents::last_modified_text(info);
  entry.content = std::move(*bytes);
  return entry;
}

ContentCache::Key ContentCache::key_of(const projects::Project& project) {
  Key key{project.id, project.folder_path, project.excluded_markdown_folders};
  std::ranges::sort(key.excluded);
  key.excluded.erase(std::unique(key.excluded.begin(), key.excluded.end()), key.excluded.end());
  return key;
}

void ContentCache::with_index(const projects::Project& project,
                              const std::function<void(SearchIndex&)>& work) {
  const std::lock_guard lock(mutex_);
  bring_up_to_date(key_of(project));
  work(index_);
}

std::stop_token ContentCache::begin_search() {
  const std::lock_guard lock(latest_mutex_);
  latest_search_.request_stop();
  latest_search_ = std::stop_source();
  return latest_search_.get_token();
}

void ContentCache::note_changes(const std::string& project_id,
                                const std::vector<std::string>& paths) {
  const std::lock_guard lock(mutex_);
  if (!key_ || key_->project_id != project_id) return;
  changed_.insert(paths.begin(), paths.end());
}

void ContentCache::note_watch_started(const projects::Project& project) {
  const std::lock_guard lock(mutex_);
  if (key_ && *key_ == key_of(project)) relist_ = true;
}

void ContentCache::bring_up_to_date(const Key& key) {
  if (!key_ || !(*key_ == key)) {
    key_.reset();
    index_ = SearchIndex();
    changed_.clear();
    relist_ = false;
    index_ = SearchIndex(read_and_index(key.folder, key.excluded), reader_for(key.folder));
    key_ = key;
    release_freed_memory();
    return;
  }
  // Reported documents are read again one by one; anything else (a folder) needs the listing.
  std::vector<std::string> documents;
  for (const auto& path : changed_) {
    if (path.ends_with(".md")) {
      documents.push_back(path);
    } else {
      relist_ = true;
    }
  }
  changed_.clear();
  if (relist_) {
    relist_ = false;
    auto listed = documents::collect_markdown_files(key.folder, false, key.excluded);
    if (apply_few_changes(index_, key.folder, listed)) return;
    std::map<std::string, IndexedDocument, std::less<>> held;
    for (auto& document : index_.take_documents()) {
      held.emplace(document.entry.path, std::move(document));
    }
    std::vector<IndexedDocument> kept;
    std::vector<documents::MarkdownFileEntry> reread;
    for (auto& entry : listed) {
      const auto found = held.find(entry.path);
      if (found != held.end() && found->second.entry == entry) {
        kept.push_back(std::move(found->second));
      } else {
        reread.push_back(std::move(entry));
      }
    }
    std::vector<std::optional<documents::MarkdownFileEntry>> read(reread.size());
    util::for_each_index(reread.size(), util::worker_threads(), [&](std::size_t i) {
      read[i] = read_listed_document(key.folder, reread[i].path);
    });
    for (auto& entry : read) {
      if (entry) kept.push_back(index_document(std::move(*entry), false));
    }
    index_ = SearchIndex(std::move(kept), reader_for(key.folder));
    release_freed_memory();
    return;
  }
  for (const auto& path : documents) {
    if (auto entry = read_listed_document(key.folder, path)) {
      index_.put(index_document(std::move(*entry), false));
    } else {
      index_.remove(path);
    }
  }
}

}  // namespace vorlin::quick_search
