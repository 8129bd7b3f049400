#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace vorlin::shell {

// Tasks for the main thread, posted from any thread. The desktop runs them from its event loop
// while the window lives; once closed, nothing posted runs any more and what is left is
// destroyed on the main thread, so a late answer can never touch a view that is gone.
class MainQueue {
 public:
  // `wake` asks the main loop to call run_pending soon; called from the posting thread.
  explicit MainQueue(std::function<void()> wake) : wake_(std::move(wake)) {}
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  void post(std::function<void()> task);

  // Main thread: runs what was queued before the call, in order (unless closed meanwhile).
  void run_pending();

  // Main thread: from now on nothing runs; tasks posted later are kept for discard().
  void close();
  bool closed() const;

  // Main thread, once no other thread can post: destroys what is left without running it.
  void discard();

 private:
  mutable std::mutex mutex_;
  std::function<void()> wake_;
  std::deque<std::function<void()>> tasks_;
  bool wake_pending_ = false;
  bool closed_ = false;
};

}  // namespace vorlin::shell
