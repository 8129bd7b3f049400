#include "documents/markdown_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <variant>

#include "documents/file_io.h"
#include "util/relative_path.h"
#include "util/utf8.h"

namespace vorlin::documents {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

struct Subfolder {
  std::string path;    // on disk
  std::string prefix;  // project-relative
};

// One directory's results in listing order: finished documents and folders still to walk.
using Item = std::variant<MarkdownFileEntry, Subfolder>;

struct Walk {
  bool include_content;
  std::unordered_set<std::string_view> excluded;
};

// The document entry for a regular file of the directory, or none when it is not one (a FIFO, a
// device, a link swapped in since the listing) or cannot be read.
std::optional<MarkdownFileEntry> read_entry(int dir_fd, const char* raw_name, std::string name,
                                            std::string relative, std::string_view prefix,
                                            const Walk& walk) {
  MarkdownFileEntry entry;
  struct stat info {};
  if (walk.include_content) {
    auto fd = open_for_reading_at(dir_fd, raw_name, false);
    if (!fd || ::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    auto text = read_to_end(fd->get(), static_cast<std::size_t>(info.st_size));
    if (!text || !util::is_valid_utf8(*text)) return std::nullopt;
    entry.content = std::move(*text);
  } else {
    if (::fstatat(dir_fd, raw_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
      return std::nullopt;
    }
  }
  entry.path = std::move(relative);
  entry.name = std::move(name);
  entry.dir = prefix.empty() ? std::string(".") : std::string(prefix);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.last_modified = last_modified_text(info);
  return entry;
}

// Lists one directory. An unlistable directory gives nothing; an enumeration error ends it
// (a failure that repeats must not make the walk spin).
std::vector<Item> list_directory(const std::string& path, std::string_view prefix,
                                 const Walk& walk) {
  std::vector<Item> items;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return items;
  DirHandle dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return items;
  }
  const int dir_fd = ::dirfd(dir.get());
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
      std::string child = path;
      if (child.empty() || child.back() != '/') child.push_back('/');
      child.append(raw);
      items.emplace_back(Subfolder{std::move(child), std::move(relative)});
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
  return items;
}

struct Frame {
  std::vector<Item> items;
  std::size_t next = 0;
};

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

std::vector<MarkdownFileEntry> collect_markdown_files(std::string_view root, bool include_content,
                                                      const std::vector<std::string>& excluded) {
  Walk walk{include_content, {excluded.begin(), excluded.end()}};
  std::vector<MarkdownFileEntry> out;
  // Depth first without recursion: one frame per open level, one directory handle at a time.
  std::vector<Frame> stack;
  stack.push_back(Frame{list_directory(std::string(root), "", walk)});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.items.size()) {
      stack.pop_back();
      continue;
    }
    Item item = std::move(top.items[top.next++]);
    if (auto* entry = std::get_if<MarkdownFileEntry>(&item)) {
      out.push_back(std::move(*entry));
    } else {
      auto& folder = std::get<Subfolder>(item);
      stack.push_back(Frame{list_directory(folder.path, folder.prefix, walk)});
    }
  }
  return out;
}

}  // namespace vorlin::documents
