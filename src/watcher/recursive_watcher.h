#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "watcher/watch_event.h"

namespace vorlin::watcher {

// Tells the watcher which directories to leave alone: the directory's path relative to the
// root ("/" separators) and its name.
using SkipDirectory = std::function<bool(std::string_view relative, std::string_view name)>;

// The one system call tests replace, to run into watch limits on purpose.
using AddWatchCall = int (*)(int fd, const char* path, std::uint32_t mask);

struct WatcherOptions {
  SkipDirectory skip_directory;      // none: every directory is watched
  AddWatchCall add_watch = nullptr;  // none: inotify_add_watch
};

// A recursive watch of one folder over inotify: one watch per directory; directories that
// appear are watched and listed (what they already hold is reported as created); renames
// carry both names; a full queue, a watch limit or the loss of the root are reported as
// errors. It mends itself: a full queue makes it read the whole tree again, and a lost root is
// looked for until a folder is back at its place, which is then watched anew. Everything runs
// on one thread of its own, stopped and joined on destruction.
class RecursiveWatcher {
 public:
  // Watches the root itself before returning (so a missing folder fails here); the rest of the
  // tree is added on the watcher's thread, so a large tree does not hold up the caller.
  static std::expected<std::unique_ptr<RecursiveWatcher>, std::string> start(
      std::filesystem::path root, ChangeSink& sink, WatcherOptions options = {});

  ~RecursiveWatcher();
  RecursiveWatcher(const RecursiveWatcher&) = delete;
  RecursiveWatcher& operator=(const RecursiveWatcher&) = delete;

  // True once the directories that existed at the start have their watches. For tests and
  // benchmarks: nothing else needs to wait for it.
  bool wait_until_scanned(std::chrono::milliseconds timeout);

  // Tells the thread to stop and wakes whoever waits for the scan; the destructor joins it.
  void request_stop();

  // The root went away and has not come back yet; the watcher keeps looking for it.
  bool root_lost() const;

  class Worker;

 private:
  explicit RecursiveWatcher(std::unique_ptr<Worker> worker);

  std::unique_ptr<Worker> worker_;
  std::jthread thread_;
};

}  // namespace vorlin::watcher
