#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "watcher/debounced_watch.h"
#include "watcher/watch_event.h"

namespace vorlin::watcher::testing_watch {

inline constexpr std::chrono::seconds kDeadline{10};

using testing_support::TempDir;

inline void write_file(const std::filesystem::path& path, std::string_view text = "x") {
  testing_support::write_bytes(path, text);
}

// Collects what a watcher reports and lets a test wait for it, up to a deadline.
class RecordingSink final : public ChangeSink {
 public:
  void on_changes(std::vector<WatchEvent> events) override {
    std::lock_guard lock(mutex_);
    for (auto& event : events) events_.push_back(std::move(event));
    changed_.notify_all();
  }
  void on_error(WatchError error) override {
    std::lock_guard lock(mutex_);
    errors_.push_back(std::move(error));
    changed_.notify_all();
  }

  // Waits until some event satisfies the predicate; false when the deadline passed.
  bool wait_for_event(const std::function<bool(const WatchEvent&)>& wanted) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] {
      for (const auto& event : events_) {
        if (wanted(event)) return true;
      }
      return false;
    });
  }

  bool wait_for_error() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return !errors_.empty(); });
  }

  std::vector<WatchEvent> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<WatchError> errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WatchEvent> events_;
  std::vector<WatchError> errors_;
};

inline std::function<bool(const WatchEvent&)> names(EventKind kind,
                                                    std::vector<std::filesystem::path> paths) {
  return [kind, paths = std::move(paths)](const WatchEvent& event) {
    return event.kind == kind && event.paths == paths;
  };
}

// An application handle whose events a test can wait for.
class WaitingAppHandle final : public testing_support::FakeAppHandle {
 public:
  void emit_to(std::string_view window, std::string_view event, Json payload) override {
    FakeAppHandle::emit_to(window, event, std::move(payload));
    arrived_.notify_all();
  }

  // Waits until some emitted event satisfies the predicate; false when the deadline passed.
  bool wait_for(const std::function<bool(const Event&)>& wanted) {
    std::unique_lock lock(mutex);
    return arrived_.wait_for(lock, kDeadline, [&] {
      for (const auto& event : events) {
        if (wanted(event)) return true;
      }
      return false;
    });
  }

 private:
  std::condition_variable_any arrived_;
};

// Starts real watches and counts them; the latest one can be waited on.
struct CountingStarter {
  std::expected<std::unique_ptr<RunningWatch>, std::string> operator()(
      DebouncedWatchRequest request) {
    ++*starts;
    auto watch = DebouncedWatch::start(std::move(request));
    if (!watch) return std::unexpected(watch.error());
    *latest = watch->get();
    return std::unique_ptr<RunningWatch>(std::move(*watch));
  }
  std::shared_ptr<int> starts = std::make_shared<int>(0);
  std::shared_ptr<DebouncedWatch*> latest = std::make_shared<DebouncedWatch*>(nullptr);
};

}  // namespace vorlin::watcher::testing_watch
