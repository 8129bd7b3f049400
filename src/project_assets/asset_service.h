#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "project_assets/asset_scheme.h"
#include "projects/registry_cache.h"
#include "shell/worker_pool.h"

namespace vorlin::project_assets {

// Serves "project-asset" requests on a small pool of its own, so a document with hundreds of
// images never starts hundreds of threads, and picks each request's project once from a cache
// of the registry that follows its changes.
class AssetService {
 public:
  static constexpr std::size_t kThreads = 4;

  explicit AssetService(std::filesystem::path registry_path, std::size_t threads = kThreads)
      : registry_(std::move(registry_path)), pool_(threads) {}

  // Answers on one of the pool's threads; at once with 500 once the pool is closed.
  void handle(std::string request_path, AssetResponder respond);

  shell::WorkerPool& pool() { return pool_; }

 private:
  projects::RegistryCache registry_;
  shell::WorkerPool pool_;  // last: its threads stop before the cache goes
};

}  // namespace vorlin::project_assets
