#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "watcher/clock.h"
#include "watcher/debouncer.h"
#include "watcher/recursive_watcher.h"

namespace vorlin::watcher {

// A watch that runs until it is dropped.
class RunningWatch {
 public:
  virtual ~RunningWatch() = default;

  // Waits until every folder that existed at the start has its watch; false on timeout or
  // when the watch is stopped meanwhile.
  virtual bool wait_until_scanned(std::chrono::milliseconds /*timeout*/) { return true; }

  // Stops watching without waiting; whoever still holds the watch lets go of it soon.
  virtual void request_stop() {}

  // The watched folder is gone (the watch goes on looking for it).
  virtual bool root_lost() const { return false; }
};

struct DebouncedWatchRequest {
  std::filesystem::path folder;
  std::chrono::milliseconds window{300};
  std::optional<std::chrono::milliseconds> tick_rate;  // none: a quarter of the window
  SkipDirectory skip_directory;
  BatchHandler handler;
};

// The debounced recursive watcher: a recursive watch feeding a debouncer. Dropping it stops
// the watcher's thread first, then the debouncer's; both are joined.
class DebouncedWatch final : public RunningWatch {
 public:
  static std::expected<std::unique_ptr<DebouncedWatch>, std::string> start(
      DebouncedWatchRequest request, WatcherOptions options = {});

  ~DebouncedWatch() override;

  RecursiveWatcher& watcher() { return *watcher_; }
  bool wait_until_scanned(std::chrono::milliseconds timeout) override {
    return watcher_->wait_until_scanned(timeout);
  }
  void request_stop() override { watcher_->request_stop(); }
  bool root_lost() const override { return watcher_->root_lost(); }
  std::chrono::milliseconds tick_rate() const { return debouncer_->tick_rate(); }

 private:
  DebouncedWatch() = default;

  SteadyClock clock_;
  std::unique_ptr<Debouncer> debouncer_;
  std::unique_ptr<RecursiveWatcher> watcher_;
};

}  // namespace vorlin::watcher
