#pragma once

#include <optional>
#include <string>

#include "projects/project.h"

namespace vorlin::projects {

// The project watch as the registry operations see it, so update and delete keep the watch in
// step with the change.
class ProjectWatch {
 public:
  virtual ~ProjectWatch() = default;

  virtual std::optional<std::string> watched_project_id() = 0;
  // Starts (or restarts) watching the project's folder; a failure text on failure.
  virtual std::optional<std::string> watch_project_dir(const Project& project) = 0;
  virtual void stop_watching() = 0;
};

// Watches nothing: what the registry sees while no watcher is registered.
class NoProjectWatch final : public ProjectWatch {
 public:
  std::optional<std::string> watched_project_id() override { return std::nullopt; }
  std::optional<std::string> watch_project_dir(const Project&) override { return std::nullopt; }
  void stop_watching() override {}
};

}  // namespace vorlin::projects
