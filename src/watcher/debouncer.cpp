#include "watcher/debouncer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace vorlin::watcher {

namespace {

// What the page needs to know of a path is what it is now: the latest real change wins; an
// access counts only when nothing else happened.
EventKind merged_kind(EventKind held, EventKind arriving) {
  if (arriving == EventKind::access) return held;
  return arriving;
}

}  // namespace

void DebounceQueue::add(WatchEvent event, Clock::time_point now) {
  if (event.paths.empty()) return;
  // A rename is kept with its new name; its old name's pending changes wait for it, so a
  // temporary file and the rename that replaces a document arrive together.
  if (event.paths.size() > 1) {
    const auto old_name = by_path_.find(event.paths.front().native());
    if (old_name != by_path_.end()) old_name->second.last = now;
  }
  const std::string key = event.paths.back().native();
  auto [entry, fresh] = by_path_.try_emplace(key);
  Pending& pending = entry->second;
  if (fresh) {
    pending.number = next_number_++;
    pending.kind = event.kind;
    pending.path = event.paths.back();
    pending.first = now;
  } else {
    pending.kind = merged_kind(pending.kind, event.kind);
  }
  if (event.paths.size() > 1) pending.renamed_from = event.paths.front();
  pending.last = now;
}

void DebounceQueue::add_error(WatchError error) {
  errors_.push_back(std::move(error));
}

std::vector<DebouncedBatch> DebounceQueue::take_due(Clock::time_point now) {
  std::vector<DebouncedBatch> batches;
  if (!errors_.empty()) batches.emplace_back(std::exchange(errors_, {}));

  std::vector<Pending> due;
  for (auto it = by_path_.begin(); it != by_path_.end();) {
    const Pending& pending = it->second;
    if (now - pending.last >= window_ || now - pending.first >= max_delay_) {
      due.push_back(std::move(it->second));
      it = by_path_.erase(it);
    } else {
      ++it;
    }
  }
  if (!due.empty()) {
    std::ranges::sort(due, {}, &Pending::number);
    std::vector<WatchEvent> events;
    events.reserve(due.size());
    for (auto& pending : due) {
      WatchEvent event{pending.kind, {}};
      if (pending.renamed_from) event.paths.push_back(std::move(*pending.renamed_from));
      event.paths.push_back(std::move(pending.path));
      events.push_back(std::move(event));
    }
    batches.emplace_back(std::move(events));
  }
  return batches;
}

Debouncer::Debouncer(std::chrono::milliseconds window,
                     std::optional<std::chrono::milliseconds> tick_rate, const Clock& clock,
                     BatchHandler handler)
    : tick_rate_(tick_rate.value_or(window / 4)),
      clock_(clock),
      handler_(std::move(handler)),
      queue_(window) {}

Debouncer::~Debouncer() {
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void Debouncer::on_changes(std::vector<WatchEvent> events) {
  std::lock_guard lock(mutex_);
  const auto now = clock_.now();
  for (auto& event : events) queue_.add(std::move(event), now);
}

void Debouncer::on_error(WatchError error) {
  std::lock_guard lock(mutex_);
  queue_.add_error(std::move(error));
}

void Debouncer::tick() {
  std::lock_guard delivering(deliver_mutex_);
  std::vector<DebouncedBatch> batches;
  {
    std::lock_guard lock(mutex_);
    batches = queue_.take_due(clock_.now());
  }
  for (const auto& batch : batches) {
    // The thread must outlive a handler that fails; the batch is lost either way.
    try {
      handler_(batch);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "vorlin: a change of the watched files was not delivered: %s\n",
                   failure.what());
    } catch (...) {
      std::fprintf(stderr, "vorlin: a change of the watched files was not delivered\n");
    }
  }
}

void Debouncer::start() {
  thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

void Debouncer::run(const std::stop_token& stop) {
  // Ticks on a fixed schedule, so waking late once does not push every later check back.
  auto next = std::chrono::steady_clock::now() + tick_rate_;
  while (!stop.stop_requested()) {
    {
      // Wakes early only when told to stop.
      std::unique_lock lock(mutex_);
      wake_.wait_until(lock, stop, next, [] { return false; });
    }
    if (stop.stop_requested()) break;
    tick();
    next += tick_rate_;
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now + tick_rate_;
  }
}

}  // namespace vorlin::watcher
