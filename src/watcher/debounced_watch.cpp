/*
 * Connects a recursive watcher to a debouncer and ties their lifetimes together. The debouncer is
 * built first because the watcher is handed a reference to it, and it is destroyed last for the
 * same reason.
 */
#include "watcher/debounced_watch.h"

namespace vorlin::watcher {

std::expected<std::unique_ptr<DebouncedWatch>, std::string> DebouncedWatch::start(
    DebouncedWatchRequest request, WatcherOptions options) {
  std::unique_ptr<DebouncedWatch> watch(new DebouncedWatch());
  watch->debouncer_ = std::make_unique<Debouncer>(request.window, request.tick_rate, watch->clock_,
                                                  std::move(request.handler));
  options.skip_directory = std::move(request.skip_directory);
  auto watcher =
      RecursiveWatcher::start(std::move(request.folder), *watch->debouncer_, std::move(options));
  if (!watcher) return std::unexpected(std::move(watcher.error()));
  watch->watcher_ = std::move(*watcher);
  // Started last, so a watcher that fails to start leaves no ticking thread; changes reported
  // earlier wait in the queue for the first tick.
  watch->debouncer_->start();
  return watch;
}

DebouncedWatch::~DebouncedWatch() {
  // Nothing may feed the debouncer once it is gone.
  watcher_.reset();
  debouncer_.reset();
}

}  // namespace vorlin::watcher
