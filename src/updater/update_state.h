#pragma once

#include <atomic>

namespace vorlin::updater {

// Read by the update check from its own thread; written by set_unsaved_changes.
struct UpdateState {
  std::atomic<bool> unsaved_changes{false};
  std::atomic<bool> check_running{false};
};

}  // namespace vorlin::updater
