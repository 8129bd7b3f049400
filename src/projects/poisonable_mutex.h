#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>

namespace vorlin::projects {

// A mutex that turns poisoned for good when a holder leaves by an exception: whatever that holder
// was changing may be half done, so later holders are refused instead of carrying on.
class PoisonableMutex {
 public:
  class Guard {
   public:
    Guard(Guard&&) noexcept = default;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_at_entry_) {
        owner_->poisoned_.store(true);
      }
    }

   private:
    friend class PoisonableMutex;
    Guard(PoisonableMutex& owner, std::unique_lock<std::mutex> lock)
        : owner_(&owner),
          lock_(std::move(lock)),
          exceptions_at_entry_(std::uncaught_exceptions()) {}

    PoisonableMutex* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_;
  };

  // Waits for the mutex; nothing (and the mutex released again) when it is poisoned.
  std::optional<Guard> lock() {
    std::unique_lock lock(mutex_);
    if (poisoned_.load()) return std::nullopt;
    return Guard(*this, std::move(lock));
  }

  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
};

}  // namespace vorlin::projects
