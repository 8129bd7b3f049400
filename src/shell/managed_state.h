#pragma once

#include <any>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

namespace vorlin::shell {

// Values shared by commands, schemes and threads, one per type, looked up by type.
// Registration happens on the main thread before any reader can look the value up.
class ManagedState {
 public:
  template <class T>
  void manage(std::shared_ptr<T> value) {
    std::unique_lock lock(mutex_);
    values_[std::type_index(typeid(T))] = std::move(value);
  }

  // Registers one object under an extra type (an interface it implements).
  template <class As, class T>
  void manage_as(std::shared_ptr<T> value) {
    manage<As>(std::shared_ptr<As>(std::move(value)));
  }

  template <class T>
  std::shared_ptr<T> get() const {
    std::shared_lock lock(mutex_);
    const auto found = values_.find(std::type_index(typeid(T)));
    if (found == values_.end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(found->second);
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::type_index, std::any> values_;
};

}  // namespace vorlin::shell
