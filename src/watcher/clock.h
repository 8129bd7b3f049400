#pragma once

#include <chrono>

namespace vorlin::watcher {

// The debouncer's sense of time, so tests can drive it without sleeping.
class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace vorlin::watcher
