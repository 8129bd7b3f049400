#include "watcher/recursive_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "util/relative_path.h"
#include "util/unique_fd.h"
#include "util/utf8.h"

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;
using SteadyTime = std::chrono::steady_clock::time_point;

constexpr std::uint32_t kDirectoryMask =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
    IN_DELETE_SELF | IN_MOVE_SELF | IN_EXCL_UNLINK | IN_ONLYDIR;

// The two halves of a rename are queued together; a half that finds no partner within this
// time was a move out of (or into) the tree.
constexpr std::chrono::milliseconds kRenameGrace{10};

// Changes are handed on in chunks so a huge new folder does not pile up in memory.
constexpr std::size_t kChunk = 4096;

// How often a lost root is looked for: one stat each time.
constexpr std::chrono::milliseconds kRootLookInterval{250};

using util::UniqueFd;

int system_add_watch(int fd, const char* path, std::uint32_t mask) {
  return ::inotify_add_watch(fd, path, mask);
}

std::string error_text(int error) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  return std::string(::strerror_r(error, buffer, sizeof buffer));
}

std::string watch_limit_text(const fs::path& path) {
  return "Cannot watch " + util::path_to_text(path) +
         ": the system's limit of inotify watches is reached (fs.inotify.max_user_watches)";
}

std::string_view last_name(std::string_view relative) {
  const auto slash = relative.rfind('/');
  return slash == std::string_view::npos ? relative : relative.substr(slash + 1);
}

}  // namespace

class RecursiveWatcher::Worker {
 public:
  Worker(fs::path root, ChangeSink& sink, WatcherOptions options, UniqueFd inotify, UniqueFd wake)
      : root_(std::move(root)),
        sink_(sink),
        skip_(std::move(options.skip_directory)),
        add_watch_call_(options.add_watch ? options.add_watch : &system_add_watch),
        inotify_(std::move(inotify)),
        wake_(std::move(wake)) {}

  // The root's own watch, on the caller's thread. Follows a link at the root itself.
  std::expected<void, std::string> watch_root() {
    const int wd = add_watch_call_(inotify_.get(), root_.c_str(), kDirectoryMask);
    if (wd < 0) {
      const int error = errno;
      if (error == ENOSPC) return std::unexpected(watch_limit_text(root_));
      return std::unexpected("Cannot watch " + util::path_to_text(root_) + ": " +
                             error_text(error));
    }
    root_wd_ = wd;
    remember(wd, std::string());
    return {};
  }

  void run() {
    scan(std::string(), false);
    flush();
    {
      std::lock_guard lock(scanned_mutex_);
      scanned_ = true;
    }
    scanned_changed_.notify_all();

    while (!stop_.load(std::memory_order_relaxed)) {
      pollfd fds[2] = {{broken_ ? -1 : inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
      const int ready = ::poll(fds, 2, poll_timeout());
      if (ready < 0) {
        if (errno == EINTR) continue;
        report("The file watcher stopped: " + error_text(errno));
        break;
      }
      if (fds[1].revents != 0) break;
      if ((fds[0].revents & POLLIN) != 0) read_events();
      settle_moves(std::chrono::steady_clock::now());
      if (rescan_pending_) rescan();
      if (root_lost_) look_for_root();
      flush();
    }
  }

  void request_stop() {
    stop_.store(true, std::memory_order_relaxed);
    const std::uint64_t one = 1;
    // The eventfd counter cannot overflow from one write; nothing to do if it failed anyway.
    [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
    {
      std::lock_guard lock(scanned_mutex_);
      stopping_ = true;
    }
    scanned_changed_.notify_all();
  }

  // Ends early, false, when the watch is stopped meanwhile.
  bool wait_until_scanned(std::chrono::milliseconds timeout) {
    std::unique_lock lock(scanned_mutex_);
    scanned_changed_.wait_for(lock, timeout, [this] { return scanned_ || stopping_; });
    return scanned_;
  }

  bool root_lost() const { return root_lost_flag_.load(std::memory_order_relaxed); }

 private:
  struct PendingMove {
    std::uint32_t cookie;
    std::string relative;
    bool is_directory;
    SteadyTime deadline;
  };

  fs::path absolute(const std::string& relative) const {
    return relative.empty() ? root_ : root_ / relative;
  }

  bool skipped(const std::string& relative) const {
    return skip_ && skip_(relative, last_name(relative));
  }

  void emit(EventKind kind, const std::string& relative) {
    out_.push_back(WatchEvent{kind, {absolute(relative)}});
    if (out_.size() >= kChunk) flush();
  }

  void flush() {
    if (out_.empty()) return;
    sink_.on_changes(std::exchange(out_, {}));
  }

  void report(std::string message, bool changes_missed = true) {
    flush();
    sink_.on_error(WatchError{std::move(message), changes_missed});
  }

  void remember(int wd, std::string relative) {
    const auto known = relative_of_.find(wd);
    if (known != relative_of_.end() && known->second != relative) {
      // The same directory under a new name (a rename): forget the old name.
      const auto old_name = wd_of_.find(known->second);
      if (old_name != wd_of_.end() && old_name->second == wd) wd_of_.erase(old_name);
    }
    wd_of_[relative] = wd;
    relative_of_[wd] = std::move(relative);
  }

  bool add_watch(const std::string& relative) {
    const fs::path path = absolute(relative);
    // Links are never followed below the root; IN_ONLYDIR refuses a directory that was replaced
    // by a file in the meantime.
    const int wd = add_watch_call_(inotify_.get(), path.c_str(), kDirectoryMask | IN_DONT_FOLLOW);
    if (wd < 0) {
      const int error = errno;
      if (error == ENOENT || error == ENOTDIR) return false;  // gone again already
      if (error == ENOSPC) {
        if (!limit_reported_) report(watch_limit_text(path));
        limit_reported_ = true;
      } else {
        report("Cannot watch " + util::path_to_text(path) + ": " + error_text(error));
      }
      return false;
    }
    remember(wd, relative);
    if (rescanning_) seen_.insert(wd);
    return true;
  }

  // Adds watches below a directory that is already watched; with `report`, everything found is
  // reported as created, since it appeared before its directory's watch could see it.
  void scan(const std::string& start, bool report_found) {
    std::vector<std::string> pending{start};
    while (!pending.empty() && !stop_.load(std::memory_order_relaxed)) {
      const std::string dir = std::move(pending.back());
      pending.pop_back();
      std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(absolute(dir).c_str()), &::closedir);
      if (!listing) continue;
      while (const dirent* entry = ::readdir(listing.get())) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string child = util::join_relative(dir, name);
        bool is_directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat info {};
          is_directory =
              ::fstatat(::dirfd(listing.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
              S_ISDIR(info.st_mode);
        }
        if (report_found) emit(EventKind::create, child);
        // The watch goes on before the directory is listed, so nothing slips between the two.
        if (is_directory && !skipped(child) && add_watch(child))
          pending.push_back(std::move(child));
      }
    }
  }

  void enter_new_directory(const std::string& relative) {
    if (!skipped(relative) && add_watch(relative)) scan(relative, true);
  }

  void forget_subtree(const std::string& relative) {
    std::vector<int> gone;
    if (const auto exact = wd_of_.find(relative); exact != wd_of_.end())
      gone.push_back(exact->second);
    const std::string prefix = relative + "/";
    for (auto it = wd_of_.lower_bound(prefix); it != wd_of_.end() && it->first.starts_with(prefix);
         ++it) {
      gone.push_back(it->second);
    }
    for (const int wd : gone) forget_watch(wd, true);
  }

  void forget_watch(int wd, bool remove_from_kernel) {
    const auto known = relative_of_.find(wd);
    if (known == relative_of_.end()) return;
    const auto by_name = wd_of_.find(known->second);
    if (by_name != wd_of_.end() && by_name->second == wd) wd_of_.erase(by_name);
    relative_of_.erase(known);
    if (remove_from_kernel) ::inotify_rm_watch(inotify_.get(), wd);
  }

  void moved_within(const std::string& from, const std::string& to) {
    const bool was_watched = wd_of_.contains(from);
    // Re-adding the moved directories finds their existing watches and files them under the
    // new names; a tree that was not watched before is listed as new.
    if (!skipped(to) && add_watch(to)) scan(to, !was_watched);
    // Whatever is still filed under the old name is now skipped or excluded.
    forget_subtree(from);
  }

  void lose_root() {
    if (root_lost_) return;
    root_lost_ = true;
    root_lost_flag_.store(true, std::memory_order_relaxed);
    emit(EventKind::remove, std::string());
    report("The watched folder was removed or moved away: " + util::path_to_text(root_), false);
    for (const auto& [wd, relative] : relative_of_) ::inotify_rm_watch(inotify_.get(), wd);
    relative_of_.clear();
    wd_of_.clear();
    moves_.clear();
  }

  // A folder at the root's place again (moved back, restored, cloned anew): watch it from the
  // start and report everything in it, since any of it may have changed meanwhile.
  void look_for_root() {
    struct stat info {};
    if (::stat(root_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    if (!watch_root()) return;  // tried again at the next look
    root_lost_ = false;
    root_lost_flag_.store(false, std::memory_order_relaxed);
    scan(std::string(), true);
    report("The watched folder is back: " + util::path_to_text(root_));
  }

  // After an overflow nothing is known for sure: every folder is watched again (a folder made
  // during the flood had no watch), everything found is reported, and the watches of folders
  // that went away meanwhile are dropped.
  void rescan() {
    rescan_pending_ = false;
    settle_moves(SteadyTime::max());  // their partners may have been lost in the flood
    std::vector<std::pair<int, std::string>> before;
    for (const auto& [wd, relative] : relative_of_) {
      if (wd != root_wd_) before.emplace_back(wd, relative);
    }
    seen_.clear();
    rescanning_ = true;
    scan(std::string(), true);
    rescanning_ = false;
    for (const auto& [wd, relative] : before) {
      if (seen_.contains(wd) || !relative_of_.contains(wd)) continue;
      emit(EventKind::remove, relative);
      forget_watch(wd, true);
    }
    seen_.clear();
  }

  void handle(const inotify_event& event) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      report(
          "Too many changes at once: the file watcher's event queue overflowed; the folder is "
          "read again");
      if (!root_lost_) rescan_pending_ = true;
      return;
    }
    const auto found = relative_of_.find(event.wd);
    if (found == relative_of_.end()) return;  // a watch already forgotten
    if ((event.mask & IN_IGNORED) != 0) {
      if (event.wd == root_wd_) {
        lose_root();
      } else {
        forget_watch(event.wd, false);
      }
      return;
    }
    if (event.wd == root_wd_ && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
      lose_root();
      return;
    }
    // A subdirectory's own deletion or move is reported by its parent, by name.
    if (event.len == 0 || event.name[0] == '\0') return;

    const std::string relative = util::join_relative(found->second, event.name);
    const bool is_directory = (event.mask & IN_ISDIR) != 0;
    if ((event.mask & IN_CREATE) != 0) {
      emit(EventKind::create, relative);
      if (is_directory) enter_new_directory(relative);
    } else if ((event.mask & IN_DELETE) != 0) {
      emit(EventKind::remove, relative);
    } else if ((event.mask & IN_MOVED_FROM) != 0) {
      moves_.push_back(PendingMove{event.cookie, relative, is_directory,
                                   std::chrono::steady_clock::now() + kRenameGrace});
    } else if ((event.mask & IN_MOVED_TO) != 0) {
      const auto partner = std::ranges::find(moves_, event.cookie, &PendingMove::cookie);
      if (partner == moves_.end()) {
        emit(EventKind::create, relative);  // moved in from outside the tree
        if (is_directory) enter_new_directory(relative);
        return;
      }
      const PendingMove from = std::move(*partner);
      moves_.erase(partner);
      out_.push_back(WatchEvent{EventKind::modify, {absolute(from.relative), absolute(relative)}});
      if (is_directory) moved_within(from.relative, relative);
    } else if ((event.mask & (IN_MODIFY | IN_ATTRIB)) != 0) {
      emit(EventKind::modify, relative);
    } else if ((event.mask & IN_CLOSE_WRITE) != 0) {
      emit(EventKind::access, relative);
    }
  }

  void read_events() {
    alignas(inotify_event) char buffer[64 * 1024];
    while (!stop_.load(std::memory_order_relaxed)) {
      const ssize_t length = ::read(inotify_.get(), buffer, sizeof buffer);
      if (length < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return;
        // A failure that would repeat forever: say so and wait only for the stop.
        report("The file watcher stopped reading changes: " + error_text(errno));
        broken_ = true;
        return;
      }
      if (length == 0) return;
      for (std::size_t offset = 0; offset < static_cast<std::size_t>(length);) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        handle(*event);
        offset += sizeof(inotify_event) + event->len;
      }
    }
  }

  // Moves whose other half never came: out of the tree, so their paths are gone.
  void settle_moves(SteadyTime now) {
    std::vector<PendingMove> due;
    std::erase_if(moves_, [&](PendingMove& move) {
      if (move.deadline > now) return false;
      due.push_back(std::move(move));
      return true;
    });
    for (const auto& move : due) {
      emit(EventKind::remove, move.relative);
      if (move.is_directory) forget_subtree(move.relative);
    }
  }

  int poll_timeout() const {
    if (root_lost_) return static_cast<int>(kRootLookInterval.count());
    if (moves_.empty()) return -1;
    const auto earliest = std::ranges::min(moves_, {}, &PendingMove::deadline).deadline;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(earliest - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
  }

  const fs::path root_;
  ChangeSink& sink_;
  const SkipDirectory skip_;
  const AddWatchCall add_watch_call_;
  UniqueFd inotify_;
  UniqueFd wake_;
  std::atomic<bool> stop_{false};

  // Only the watcher's thread touches these once it runs.
  int root_wd_ = -1;
  bool root_lost_ = false;
  bool broken_ = false;
  bool limit_reported_ = false;
  bool rescan_pending_ = false;
  bool rescanning_ = false;
  std::unordered_set<int> seen_;  // the watches a rescan met
  std::atomic<bool> root_lost_flag_{false};
  std::unordered_map<int, std::string> relative_of_;  // watch → directory, relative to the root
  std::map<std::string, int> wd_of_;                  // sorted, so a subtree is one range
  std::vector<PendingMove> moves_;
  std::vector<WatchEvent> out_;

  std::mutex scanned_mutex_;
  std::condition_variable scanned_changed_;
  bool scanned_ = false;
  bool stopping_ = false;
};

std::expected<std::unique_ptr<RecursiveWatcher>, std::string> RecursiveWatcher::start(
    fs::path root, ChangeSink& sink, WatcherOptions options) {
  UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (inotify.get() < 0) {
    const int error = errno;
    if (error == EMFILE) {
      // The process's open files or the user's inotify instances: the call does not say which.
      return std::unexpected(
          "Cannot start watching: too many open files or inotify instances "
          "(fs.inotify.max_user_instances)");
    }
    return std::unexpected("Cannot start watching: " + error_text(error));
  }
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (wake.get() < 0) return std::unexpected("Cannot start watching: " + error_text(errno));

  auto worker = std::make_unique<Worker>(std::move(root), sink, std::move(options),
                                         std::move(inotify), std::move(wake));
  if (auto watched = worker->watch_root(); !watched) return std::unexpected(watched.error());
  return std::unique_ptr<RecursiveWatcher>(new RecursiveWatcher(std::move(worker)));
}

RecursiveWatcher::RecursiveWatcher(std::unique_ptr<Worker> worker) : worker_(std::move(worker)) {
  thread_ = std::jthread([worker = worker_.get()] { worker->run(); });
}

RecursiveWatcher::~RecursiveWatcher() {
  worker_->request_stop();
  thread_.join();
}

bool RecursiveWatcher::wait_until_scanned(std::chrono::milliseconds timeout) {
  return worker_->wait_until_scanned(timeout);
}

void RecursiveWatcher::request_stop() {
  worker_->request_stop();
}

bool RecursiveWatcher::root_lost() const {
  return worker_->root_lost();
}

}  // namespace vorlin::watcher
