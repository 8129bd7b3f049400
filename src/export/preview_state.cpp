/*
 * Holds export pages in a map that each method reaches only under the mutex. A poisoned lock is
 * reported as a failed store, an absent page or a size of zero, never as an exception of its own.
 */
#include "export/preview_state.h"

namespace vorlin::exports {

bool PreviewState::store(std::string id, std::string html) {
  auto guard = mutex_.lock();
  if (!guard) return false;
  previews_.insert_or_assign(std::move(id), std::move(html));
  return true;
}

std::optional<std::string> PreviewState::fetch(std::string_view id) {
  auto guard = mutex_.lock();
  if (!guard) return std::nullopt;
  const auto found = previews_.find(std::string(id));
  if (found == previews_.end()) return std::nullopt;
  return found->second;
}

void PreviewState::remove(std::string_view id) {
  // The removed page is freed after the lock is released.
  std::unordered_map<std::string, std::string>::node_type removed;
  // Declared after the node, so it is destroyed first and unlocks before the page is freed.
  auto guard = mutex_.lock();
  if (!guard) return;
  removed = previews_.extract(std::string(id));
}

std::size_t PreviewState::size() {
  auto guard = mutex_.lock();
  return guard ? previews_.size() : 0;
}

}  // namespace vorlin::exports
