#include "shell/main_queue.h"

#include <ranges>
#include <utility>

namespace vorlin::shell {

void MainQueue::post(std::function<void()> task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!closed_ && !wake_pending_) {
      wake_pending_ = true;
      wake = true;
    }
  }
  if (wake && wake_) wake_();
}

void MainQueue::run_pending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    wake_pending_ = false;
    if (closed_) return;
    batch.swap(tasks_);
  }
  while (!batch.empty()) {
    if (closed()) {
      // A task closed the queue: the rest waits for discard(), in order.
      std::lock_guard lock(mutex_);
      for (auto& waiting : std::ranges::reverse_view(batch)) tasks_.push_front(std::move(waiting));
      return;
    }
    auto task = std::move(batch.front());
    batch.pop_front();
    task();
  }
}

void MainQueue::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

bool MainQueue::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void MainQueue::discard() {
  // Destroying a task may post another (a dropped request answers as it goes).
  for (;;) {
    std::deque<std::function<void()>> left;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      left.swap(tasks_);
    }
    left.clear();
  }
}

}  // namespace vorlin::shell
