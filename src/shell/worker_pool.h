#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorlin::shell {

// A fixed set of worker threads for the asynchronous commands. Its size does not follow the core
// count: commands block on file I/O, so a small machine still needs several.
class WorkerPool {
 public:
  static constexpr std::size_t kDefaultThreads = 8;

  explicit WorkerPool(std::size_t threads = kDefaultThreads);
  // Joins every thread, after the tasks that are running (queued ones are dropped).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False once the pool is closed: the task is then dropped without running.
  bool submit(std::function<void()> task);

  // Takes no more tasks and drops the queued ones (they are destroyed unrun, outside the lock);
  // the running ones go on. Any thread; idempotent.
  void close();
  bool closed() const;

  // Waits until no task runs or is queued; false when the time ran out first.
  bool wait_idle(std::chrono::milliseconds timeout);

  // Closes the pool and joins every thread. Not from one of its own tasks.
  void join();

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace vorlin::shell
