#include "documents/markdown_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <unordered_set>
#include <variant>

#include "documents/beneath.h"
#include "documents/file_io.h"
#include "util/json_writer.h"
#include "util/parallel.h"
#include "util/read_to_end.h"
#include "util/relative_path.h"
#include "util/utf8.h"

namespace vorlin::documents {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// One directory's results in listing order: finished documents and the walk's index of each
// subfolder, whose documents go where the subfolder was met.
using Item = std::variant<MarkdownFileEntry, std::size_t>;

struct Subfolder {
  std::string path;    // on disk
  std::string prefix;  // project-relative
  std::string raw;     // project-relative as on disk; empty for the project folder
};

struct Folder {
  Subfolder where;
  std::vector<Item> items;
};

struct Walk {
  bool include_content;
  std::unordered_set<std::string_view> excluded;
  const DocumentScan* scan;
  const FolderVisit* visit;
  std::stop_token stop;
  int root_fd = -1;  // the project folder, which every subfolder is opened from
};

// The document entry for a regular file of the directory, or none when it is not one (a FIFO, a
// device, a link swapped in since the listing) or cannot be listed. The file is stat'ed once;
// its text is read only for content or a scan, into one buffer.
std::optional<MarkdownFileEntry> read_entry(int dir_fd, const char* raw_name, std::string name,
                                            std::string relative, std::string_view prefix,
                                            const Walk& walk) {
  MarkdownFileEntry entry;
  struct stat info {};
  std::optional<std::string> text;
  std::optional<UniqueFd> fd;
  if (walk.include_content || walk.scan != nullptr) {
    if (auto opened = open_for_reading_at(dir_fd, raw_name, false)) fd = std::move(*opened);
  }
  // A document that cannot be opened is still listed without content, from its metadata.
  if (fd) {
    if (::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    auto bytes =
        util::read_to_end(fd->get(), static_cast<std::size_t>(info.st_size), kMaxDocumentBytes);
    if (bytes && util::is_valid_utf8(*bytes)) text = std::move(*bytes);
  } else if (::fstatat(dir_fd, raw_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
             !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  if (walk.include_content && !text) return std::nullopt;
  entry.path = std::move(relative);
  entry.name = std::move(name);
  entry.dir = prefix.empty() ? std::string(".") : std::string(prefix);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.last_modified = last_modified_text(info);
  if (walk.scan != nullptr) {
    entry.content = (*walk.scan)(entry, text ? &*text : nullptr);
  } else if (walk.include_content) {
    entry.content = std::move(text);
  }
  return entry;
}

// Lists one directory into its items; its subfolders are handed to `found`, which answers the
// index each will have. An unlistable directory gives nothing; an enumeration error ends it
// (a failure that repeats must not make the walk spin).
template <class Found>
std::vector<Item> list_directory(const Subfolder& where, const Walk& walk, const Found& found) {
  std::vector<Item> items;
  std::vector<Subfolder> subfolders;
  std::vector<std::size_t> subfolder_items;
  if (walk.visit != nullptr) (*walk.visit)(where.path);
  // A subfolder is opened from the project folder following no link: one swapped for a link
  // since its parent was listed is not walked.
  auto opened = open_beneath(walk.root_fd, where.raw, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
  if (!opened) return items;
  const int fd = opened->release();
  DirHandle dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return items;
  }
  const int dir_fd = ::dirfd(dir.get());
  const std::string_view prefix = where.prefix;
  while (const dirent* ent = ::readdir(dir.get())) {
    const std::string_view raw(ent->d_name);
    if (raw == "." || raw == "..") continue;
    unsigned char type = ent->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(dir_fd, ent->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    // Links are never followed, to folders or to files.
    if (type == DT_LNK) continue;
    if (type == DT_DIR) {
      if (is_skipped_directory_name(raw)) continue;
      std::string relative = util::join_relative(prefix, name_text(raw));
      if (walk.excluded.contains(relative)) continue;
      std::string child = where.path;
      if (child.empty() || child.back() != '/') child.push_back('/');
      child.append(raw);
      std::string raw_relative = where.raw;
      if (!raw_relative.empty()) raw_relative.push_back('/');
      raw_relative.append(raw);
      subfolders.push_back(
          Subfolder{std::move(child), std::move(relative), std::move(raw_relative)});
      subfolder_items.push_back(items.size());
      items.emplace_back(std::size_t{0});
      continue;
    }
    // Only the name is looked at here; read_entry keeps regular files alone.
    if (!raw.ends_with(".md")) continue;
    std::string name = name_text(raw);
    std::string relative = util::join_relative(prefix, name);
    if (auto entry =
            read_entry(dir_fd, ent->d_name, std::move(name), std::move(relative), prefix, walk)) {
      items.emplace_back(std::move(*entry));
    }
  }
  dir.reset();
  // Handed over once the directory is closed, so the walk holds few descriptors at a time.
  const std::size_t first = found(std::move(subfolders));
  for (std::size_t i = 0; i < subfolder_items.size(); ++i) items[subfolder_items[i]] = first + i;
  return items;
}

// Directories are listed on several threads, each taking the next one found; the documents are
// put in walk order once every directory has been listed, so the answer does not depend on the
// thread count.
class ParallelWalk {
 public:
  ParallelWalk(std::string_view root, const Walk& walk) : walk_(walk) {
    folders_.push_back(Folder{Subfolder{std::string(root), "", ""}, {}});
    queue_.push_back(&folders_.back());
    pending_ = 1;
  }

  std::vector<MarkdownFileEntry> run(std::size_t threads) {
    util::for_each_index(threads, threads, [this](std::size_t) { work(); });
    if (stopped_) return {};  // stopped on request: folders found meanwhile were not kept
    return in_walk_order();
  }

 private:
  void work() {
    for (;;) {
      Folder* folder = nullptr;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty() || pending_ == 0; });
        if (queue_.empty()) return;
        if (walk_.stop.stop_requested()) {
          lock.unlock();
          stop();
          return;
        }
        folder = queue_.front();
        queue_.pop_front();
      }
      try {
        folder->items = list_directory(folder->where, walk_, [this](std::vector<Subfolder> found) {
          const std::lock_guard lock(mutex_);
          const std::size_t first = folders_.size();
          if (stopped_) return first;
          for (auto& where : found) {
            folders_.push_back(Folder{std::move(where), {}});
            queue_.push_back(&folders_.back());
          }
          pending_ += found.size();
          if (!found.empty()) ready_.notify_all();
          return first;
        });
      } catch (...) {
        stop();
        throw;
      }
      const std::lock_guard lock(mutex_);
      if (!stopped_ && --pending_ == 0) ready_.notify_all();
    }
  }

  // After a failure (out of memory), or once asked to stop, the other threads end too.
  void stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    queue_.clear();
    pending_ = 0;
    ready_.notify_all();
  }

  // Depth first without recursion: one frame per open level.
  std::vector<MarkdownFileEntry> in_walk_order() {
    std::vector<MarkdownFileEntry> out;
    struct Frame {
      std::vector<Item>* items;
      std::size_t next = 0;
    };
    std::vector<Frame> stack{{&folders_.front().items}};
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.items->size()) {
        stack.pop_back();
        continue;
      }
      Item& item = (*top.items)[top.next++];
      if (auto* entry = std::get_if<MarkdownFileEntry>(&item)) {
        out.push_back(std::move(*entry));
      } else {
        stack.push_back(Frame{&folders_[std::get<std::size_t>(item)].items});
      }
    }
    return out;
  }

  const Walk& walk_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Folder> folders_;  // a deque: pushing keeps the others where they are
  std::deque<Folder*> queue_;
  std::size_t pending_ = 0;  // queued or being listed
  bool stopped_ = false;
};

std::vector<MarkdownFileEntry> collect(std::string_view root, const Walk& walk,
                                       std::size_t threads) {
  const auto root_fd = open_folder(root);
  if (!root_fd) return {};
  Walk opened = walk;
  opened.root_fd = root_fd->get();
  return ParallelWalk(root, opened).run(std::max<std::size_t>(threads, 1));
}

}  // namespace

bool is_skipped_directory_name(std::string_view name) {
  return std::find(SKIPPED_DIRECTORY_NAMES.begin(), SKIPPED_DIRECTORY_NAMES.end(), name) !=
         SKIPPED_DIRECTORY_NAMES.end();
}

OrderedJson to_json(const MarkdownFileEntry& entry) {
  return to_json(MarkdownFileEntry(entry));
}

OrderedJson to_json(MarkdownFileEntry&& entry) {
  OrderedJson value = OrderedJson::object();
  value["path"] = std::move(entry.path);
  value["name"] = std::move(entry.name);
  value["dir"] = std::move(entry.dir);
  value["size"] = entry.size;
  value["lastModified"] = std::move(entry.last_modified);
  if (entry.content) value["content"] = std::move(*entry.content);
  return value;
}

OrderedJson to_json(std::vector<MarkdownFileEntry>&& entries) {
  OrderedJson array = OrderedJson::array();
  array.get_ref<OrderedJson::array_t&>().reserve(entries.size());
  for (auto& entry : entries) array.push_back(to_json(std::move(entry)));
  return array;
}

std::string to_json_text(const std::vector<MarkdownFileEntry>& entries) {
  return util::write_json_array(entries.size(), [&](util::JsonRecordWriter& out, std::size_t i) {
    const auto& entry = entries[i];
    out.start_object();
    out.key("path");
    out.text(entry.path);
    out.key("name");
    out.text(entry.name);
    out.key("dir");
    out.text(entry.dir);
    out.key("size");
    out.number(entry.size);
    out.key("lastModified");
    out.text(entry.last_modified);
    if (entry.content) {
      out.key("content");
      out.text(*entry.content);
    }
    out.end_object();
  });
}

std::vector<MarkdownFileEntry> collect_markdown_files(std::string_view root, bool include_content,
                                                      const std::vector<std::string>& excluded,
                                                      std::size_t threads) {
  const Walk walk{include_content, {excluded.begin(), excluded.end()}, nullptr, nullptr, {}};
  return collect(root, walk, threads);
}

std::vector<MarkdownFileEntry> collect_markdown_files_visiting(
    std::string_view root, const std::vector<std::string>& excluded, const FolderVisit& visit,
    std::stop_token stop, std::size_t threads) {
  const Walk walk{false, {excluded.begin(), excluded.end()}, nullptr, &visit, std::move(stop)};
  return collect(root, walk, threads);
}

std::vector<MarkdownFileEntry> scan_markdown_files(std::string_view root,
                                                   const std::vector<std::string>& excluded,
                                                   const DocumentScan& scan, std::size_t threads) {
  const Walk walk{false, {excluded.begin(), excluded.end()}, &scan, nullptr, {}};
  return collect(root, walk, threads);
}

}  // namespace vorlin::documents
