#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlin::util {

// Threads for work over files or large texts: the cores, at most eight (replies and walks stop
// gaining there, and a few commands may run at once).
inline std::size_t worker_threads() {
  constexpr std::size_t kMaxThreads = 8;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
}

// Runs work(0..count-1), spread over up to `threads` threads taking indices in turn. A failure
// on a helper thread comes back to the caller, as it would without helpers.
template <class Work>
void for_each_index(std::size_t count, std::size_t threads, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto drain = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
  };
  if (threads <= 1 || count <= 1) {
    drain();
    return;
  }
  std::mutex failure_lock;
  std::exception_ptr failure;
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads && t < count; ++t) {
      try {
        helpers.emplace_back([&] {
          try {
            drain();
          } catch (...) {
            const std::lock_guard lock(failure_lock);
            if (!failure) failure = std::current_exception();
            next.store(count);
          }
        });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the work
      }
    }
    drain();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vorlin::util
