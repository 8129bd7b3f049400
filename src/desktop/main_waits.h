#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "desktop/main_thread.h"

namespace vorlin::desktop {

// Lets a worker thread wait for something the main thread answers later (a dialog, a window).
// Quitting ends every wait still open, so no worker is left waiting for a loop that has stopped.
class MainWaits {
 public:
  // Runs `start` on the main thread and waits until it settles; `ended` when the waits end first.
  template <class T>
  T wait(std::function<void(std::function<void(T)>)> start, T ended) {
    auto slot = std::make_shared<Slot<T>>();
    if (!enlist(slot)) return ended;
    invoke_on_main([start = std::move(start), slot] {
      start([slot](T value) { slot->settle(std::move(value)); });
    });
    std::optional<T> value = slot->take();
    delist(slot);
    return value ? std::move(*value) : std::move(ended);
  }

  // Any thread: every open wait, and every later one, returns its `ended` value.
  void end_all();

 private:
  struct SlotBase {
    std::mutex mutex;
    std::condition_variable settled;
    bool done = false;
    void end();
  };

  template <class T>
  struct Slot : SlotBase {
    std::optional<T> value;
    void settle(T given) {
      std::lock_guard lock(mutex);
      if (done) return;
      value = std::move(given);
      done = true;
      settled.notify_all();
    }
    std::optional<T> take() {
      std::unique_lock lock(mutex);
      settled.wait(lock, [this] { return done; });
      return std::move(value);
    }
  };

  bool enlist(const std::shared_ptr<SlotBase>& slot);
  void delist(const std::shared_ptr<SlotBase>& slot);

  std::mutex mutex_;
  std::vector<std::shared_ptr<SlotBase>> open_;
  bool ended_ = false;
};

}  // namespace vorlin::desktop
