#pragma once

#include <filesystem>

#include "projects/poisonable_mutex.h"

namespace vorlin::projects {

// The registry location, fixed for the run, and the lock held for a whole load-modify-save.
// The lock guards no data: readers never take it, since every save replaces the file at once.
struct AppState {
  explicit AppState(std::filesystem::path path) : registry_path(std::move(path)) {}

  const std::filesystem::path registry_path;
  PoisonableMutex registry_lock;
};

}  // namespace vorlin::projects
