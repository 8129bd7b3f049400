#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vorlin::shell {

// What commands may ask of the desktop: the application handle. The desktop layer implements it
// over GTK; tests use a fake. Every member may be called from any thread.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Pushes an event to the window with that label, or to every window. Never blocks.
  virtual void emit_to(std::string_view window_label, std::string_view event, Json payload) = 0;
  virtual void emit_all(std::string_view event, Json payload) = 0;

  // Runs the task on the main thread, later.
  virtual void post_to_main(std::function<void()> task) = 0;

  // Opens a file or folder with the desktop's default handler; the error is a readable text.
  virtual std::expected<void, std::string> open_with_default_handler(
      const std::filesystem::path& path) = 0;

  // Shows the item selected in the file manager (falls back to opening its folder).
  virtual std::expected<void, std::string> reveal_in_file_manager(
      const std::filesystem::path& path) = 0;
};

}  // namespace vorlin::shell
