/*
 * Runs queued tasks on a fixed set of threads. submit() appends to a queue; a thread waiting in
 * work() takes the oldest task, runs it outside the lock and counts it in running_ meanwhile. One
 * mutex guards the queue, the count and the stopping flag, which close() sets for good, so each
 * thread returns once its current task ends.
 */
#include "shell/worker_pool.h"

namespace vorlin::shell {

WorkerPool::WorkerPool(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  join();
}

bool WorkerPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
  return true;
}

void WorkerPool::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(tasks_);
  }
  // Both waits depend on what just changed: sleeping threads must see the flag, and wait_idle()
  // may now find the queue empty.
  ready_.notify_all();
  idle_.notify_all();
  // A dropped task's captures (a responder among them) may answer as they go.
  dropped.clear();
}

bool WorkerPool::closed() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool WorkerPool::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return running_ == 0 && tasks_.empty(); });
}

void WorkerPool::join() {
  close();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_ || tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
      // Counted under the lock that removed the task, so wait_idle() cannot see an empty queue and
      // a zero count in between.
      ++running_;
    }
    task();
    task = nullptr;  // its captures go before the pool counts it done
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    idle_.notify_all();
  }
}

}  // namespace vorlin::shell
