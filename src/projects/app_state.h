#pragma once

#include <filesystem>
#include <mutex>

namespace vorlin::projects {

// The registry location, fixed for the run, and the lock held for a whole load-modify-save.
struct AppState {
  explicit AppState(std::filesystem::path path) : registry_path(std::move(path)) {}

  const std::filesystem::path registry_path;
  std::mutex registry_lock;
};

}  // namespace vorlin::projects
