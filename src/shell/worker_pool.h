#pragma once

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
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace vorlin::shell
