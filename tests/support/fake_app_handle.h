/*
 * Stands in for the desktop in tests. Emits and opener calls append to vectors under one mutex
 * instead of reaching a window or a file manager, so several threads can record at once, and both
 * opener calls report success.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "shell/app_handle.h"

namespace vorlin::testing_support {

// Records what commands ask of the desktop; runs main-thread tasks at once.
class FakeAppHandle : public shell::AppHandle {
 public:
  struct Event {
    std::string window;  // empty for every window
    std::string name;
    Json payload;
  };

  void emit_to(std::string_view window, std::string_view event, Json payload) override {
    std::lock_guard lock(mutex);
    events.push_back({std::string(window), std::string(event), std::move(payload)});
  }
  // Takes no lock itself: emit_to locks the mutex, which is not recursive, so locking here as well
  // would deadlock.
  void emit_all(std::string_view event, Json payload) override { emit_to("", event, payload); }
  // Runs on the calling thread, before this returns, and without taking the mutex, so the task may
  // itself emit.
  void post_to_main(std::function<void()> task) override { task(); }
  std::expected<void, std::string> open_with_default_handler(
      const std::filesystem::path& path) override {
    std::lock_guard lock(mutex);
    opened.push_back(path);
    return {};
  }
  std::expected<void, std::string> reveal_in_file_manager(
      const std::filesystem::path& path) override {
    std::lock_guard lock(mutex);
    revealed.push_back(path);
    return {};
  }

  // Copies under the lock, so a test can read the result while other threads still emit.
  std::vector<Event> events_snapshot() {
    std::lock_guard lock(mutex);
    return events;
  }

  std::mutex mutex;
  std::vector<Event> events;
  std::vector<std::filesystem::path> opened;
  std::vector<std::filesystem::path> revealed;
};

}  // namespace vorlin::testing_support
