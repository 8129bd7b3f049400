#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace vorlin::watcher {

// What happened to the paths of a change.
enum class EventKind { any, access, create, modify, remove, other };

// One change: a kind and one or more absolute paths (a rename carries the old name, then the new).
struct WatchEvent {
  EventKind kind = EventKind::any;
  std::vector<std::filesystem::path> paths;

  friend bool operator==(const WatchEvent&, const WatchEvent&) = default;
};

// Something the watcher could not do or see (a full event queue, a watch limit, a lost root).
struct WatchError {
  std::string message;
  // Changes may have gone unreported, so whoever shows the files should read them again.
  bool changes_missed = false;

  friend bool operator==(const WatchError&, const WatchError&) = default;
};

// What the debouncer hands on: a batch of changes, or a batch of errors.
using DebouncedBatch = std::variant<std::vector<WatchEvent>, std::vector<WatchError>>;

// Where a watcher puts what it sees; called from the watcher's own thread.
class ChangeSink {
 public:
  virtual ~ChangeSink() = default;
  virtual void on_changes(std::vector<WatchEvent> events) = 0;
  virtual void on_error(WatchError error) = 0;
};

}  // namespace vorlin::watcher
