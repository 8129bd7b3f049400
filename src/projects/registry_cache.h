#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "projects/project.h"
#include "shell/command_error.h"

namespace vorlin::projects {

// The registry's records for requests that come often (every image of a document): read again
// only when the file is no longer the one read (its identity, size or time) or this process has
// saved a registry since, so a request costs one stat instead of a parse. Safe from any thread.
class RegistryCache {
 public:
  explicit RegistryCache(std::filesystem::path registry_path)
      : registry_path_(std::move(registry_path)) {}

  // resolve_project's answer, from the cached records when they are still current.
  shell::CommandResult<Project> resolve(const std::optional<std::string>& project_id);

  const std::filesystem::path& registry_path() const { return registry_path_; }

 private:
  struct Stamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::uint64_t saves = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };

  Stamp current_stamp() const;

  const std::filesystem::path registry_path_;
  std::mutex mutex_;
  std::optional<Stamp> stamp_;
  std::shared_ptr<const std::vector<Project>> projects_;
};

}  // namespace vorlin::projects
