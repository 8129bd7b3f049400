#include "code_files/code_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "documents/markdown_listing.h"
#include "util/relative_path.h"
#include "util/utf8.h"

namespace vorlin::code_files {
namespace {

struct DirectoryEntry {
  std::string name;  // the raw bytes
  bool is_directory = false;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether an entry is a directory, a link or anything else, from the enumeration where it says.
enum class Kind { file, directory, link, unreadable };

Kind entry_kind(DIR* dir, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR:
      return Kind::directory;
    case DT_LNK:
      return Kind::link;
    case DT_UNKNOWN:
      break;
    default:
      return Kind::file;
  }
  struct stat info {};
  if (::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return Kind::unreadable;
  }
  if (S_ISLNK(info.st_mode)) return Kind::link;
  return S_ISDIR(info.st_mode) ? Kind::directory : Kind::file;
}

// The directory's entries other than links, in enumeration order; none when it cannot be read.
// Read whole and closed at once, so the walk holds one descriptor however deep it goes.
std::optional<std::vector<DirectoryEntry>> read_entries(const std::string& path) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    // A failing enumeration ends this directory: retrying could repeat the failure forever.
    if (entry == nullptr) break;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    const Kind kind = entry_kind(dir.get(), *entry);
    if (kind == Kind::link || kind == Kind::unreadable) continue;
    entries.push_back({std::string(name), kind == Kind::directory});
  }
  return entries;
}

struct Frame {
  std::string path;    // raw, for opening
  std::string prefix;  // text, for the list
  std::vector<DirectoryEntry> entries;
  std::size_t next = 0;
};

}  // namespace

bool is_skipped_code_directory_name(std::string_view name) {
  return documents::is_skipped_directory_name(name) || name == "vendor" || name == "target";
}

std::size_t visit_code_files(const std::filesystem::path& directory, std::string_view prefix,
                             std::size_t seen, std::size_t limit, const CodeFileVisitor& visit) {
  if (seen >= limit) return seen;
  std::vector<Frame> stack;
  const auto enter = [&stack](std::string path, std::string frame_prefix) {
    auto entries = read_entries(path);
    if (entries) stack.push_back({std::move(path), std::move(frame_prefix), std::move(*entries)});
  };
  enter(directory.native(), std::string(prefix));

  std::string lossy;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.entries.size()) {
      stack.pop_back();
      continue;
    }
    const DirectoryEntry& entry = frame.entries[frame.next++];
    std::string_view name = entry.name;
    if (!util::is_valid_utf8(name)) name = lossy = util::lossy_utf8(name);
    if (entry.is_directory) {
      if (is_skipped_code_directory_name(entry.name)) continue;
      // A full list ends each directory's walk before it reads anything.
      if (seen >= limit) continue;
      std::string child = frame.path;
      child.append("/").append(entry.name);
      std::string relative = util::join_relative(frame.prefix, name);
      enter(std::move(child), std::move(relative));
      continue;
    }
    visit(frame.prefix, name);
    if (++seen >= limit) stack.pop_back();
  }
  return seen;
}

void walk_code_files(const std::filesystem::path& directory, std::string_view prefix,
                     std::vector<std::string>& list, std::size_t limit) {
  visit_code_files(directory, prefix, list.size(), limit,
                   [&list](std::string_view folder, std::string_view name) {
                     list.push_back(util::join_relative(folder, name));
                   });
}

}  // namespace vorlin::code_files
