/*
 * Tracks open waits so that quitting can release them together.
 */
#include "desktop/main_waits.h"

#include <algorithm>

namespace vorlin::desktop {

void MainWaits::SlotBase::end() {
  std::lock_guard lock(mutex);
  // Done without a value makes take() return empty, so wait() falls back to `ended`; a later
  // settle() is ignored.
  done = true;
  settled.notify_all();
}

bool MainWaits::enlist(const std::shared_ptr<SlotBase>& slot) {
  std::lock_guard lock(mutex_);
  if (ended_) return false;
  open_.push_back(slot);
  return true;
}

void MainWaits::delist(const std::shared_ptr<SlotBase>& slot) {
  std::lock_guard lock(mutex_);
  std::erase(open_, slot);
}

void MainWaits::end_all() {
  std::vector<std::shared_ptr<SlotBase>> open;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    open.swap(open_);
  }
  // Slots are ended after mutex_ is released, so woken waiters can delist at once.
  for (const auto& slot : open) slot->end();
}

}  // namespace vorlin::desktop
