#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "watcher/clock.h"
#include "watcher/watch_event.h"

namespace vorlin::watcher {

using BatchHandler = std::function<void(const DebouncedBatch&)>;

// A path that keeps changing comes due this long after its first unreported change, so that
// with the tick it is reported within a second.
inline constexpr std::chrono::milliseconds kMaxDebounceDelay{800};

// The pending changes, one entry per path however often it changes. A path comes due once the
// window has passed without a further change to it, or once its first unreported change is
// the longest delay old. No threads, no locks: the debouncer wraps it.
class DebounceQueue {
 public:
  explicit DebounceQueue(std::chrono::milliseconds window,
                         std::chrono::milliseconds max_delay = kMaxDebounceDelay)
      : window_(window), max_delay_(max_delay) {}

  void add(WatchEvent event, Clock::time_point now);
  void add_error(WatchError error);

  // What is due at `now`: a batch of errors first (when there are any), then one batch of the
  // due paths, one event each, in the order of their first change.
  std::vector<DebouncedBatch> take_due(Clock::time_point now);

  bool empty() const { return by_path_.empty() && errors_.empty(); }
  std::size_t pending_paths() const { return by_path_.size(); }

 private:
  struct Pending {
    std::uint64_t number = 0;  // arrival of its first unreported change
    EventKind kind = EventKind::any;
    std::filesystem::path path;
    std::optional<std::filesystem::path> renamed_from;
    Clock::time_point first;
    Clock::time_point last;
  };

  std::chrono::milliseconds window_;
  std::chrono::milliseconds max_delay_;
  std::unordered_map<std::string, Pending> by_path_;
  std::vector<WatchError> errors_;
  std::uint64_t next_number_ = 0;
};

// Collects what a watcher reports and hands it to the handler in debounced batches, checked
// every tick (a quarter of the window unless given). The checking thread runs only after
// start(); tests call tick() themselves with a fake clock.
class Debouncer final : public ChangeSink {
 public:
  Debouncer(std::chrono::milliseconds window, std::optional<std::chrono::milliseconds> tick_rate,
            const Clock& clock, BatchHandler handler);
  ~Debouncer() override;
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  void on_changes(std::vector<WatchEvent> events) override;
  void on_error(WatchError error) override;

  // Delivers whatever is due now, outside the queue's lock.
  void tick();

  // Starts the checking thread; it stops and is joined when the debouncer goes.
  void start();

  std::chrono::milliseconds tick_rate() const { return tick_rate_; }

 private:
  void run(const std::stop_token& stop);

  const std::chrono::milliseconds tick_rate_;
  const Clock& clock_;
  BatchHandler handler_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  DebounceQueue queue_;
  std::mutex deliver_mutex_;  // one delivery at a time, in order
  std::jthread thread_;       // last: stopped before the rest goes
};

}  // namespace vorlin::watcher
