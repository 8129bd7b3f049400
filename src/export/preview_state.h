#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "projects/poisonable_mutex.h"

namespace vorlin::exports {

// The pages the print windows show, by preview id: one per print window that is open.
class PreviewState {
 public:
  // Keeps the page under the id, replacing one already there; false when the lock is poisoned.
  bool store(std::string id, std::string html);
  // A copy of the page; nothing when it is absent or the lock is poisoned.
  std::optional<std::string> fetch(std::string_view id);
  // Forgets the page; nothing happens when it is absent or the lock is poisoned.
  void remove(std::string_view id);
  std::size_t size();

 private:
  projects::PoisonableMutex mutex_;
  std::unordered_map<std::string, std::string> previews_;
};

}  // namespace vorlin::exports
