#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace vorlin::testing_support {

// Takes what an asynchronous call answers through its callback. wait() blocks until the answer
// is there and checks that it came once.
template <typename T>
class OneAnswer {
 public:
  // For the call; this object must outlive it.
  std::function<void(T)> callback() {
    return [this](T value) {
      std::lock_guard lock(mutex_);
      answer_ = std::move(value);
      ++answers_;
      done_.notify_all();
    };
  }

  T wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return answer_.has_value(); });
    EXPECT_EQ(answers_, 1);
    return *answer_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::optional<T> answer_;
  int answers_ = 0;
};

}  // namespace vorlin::testing_support
