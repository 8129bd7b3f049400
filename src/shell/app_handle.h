#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"

namespace vorlin::shell {

// A native save dialog: its title, the file name it suggests and one named filter.
struct SaveDialogRequest {
  std::string title;
  std::string suggested_name;
  std::string filter_name;
  std::vector<std::string> extensions;  // without the dot
};

// A window of its own that shows one page of the program's and prints it once it has loaded.
struct PrintWindowRequest {
  std::string label;
  std::string url;
  std::string title;
  int width = 0;  // inner size, logical pixels
  int height = 0;
  // Runs on the main thread once the window is gone.
  std::function<void()> on_destroyed;
};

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

  // Shows the save dialog and waits until the user has closed it: the chosen location (a path,
  // or a URL where the dialog has no path for it), nothing when cancelled. Not from the main
  // thread.
  virtual std::expected<std::optional<std::string>, std::string> ask_save_location(
      const SaveDialogRequest& request) {
    (void)request;
    return std::unexpected(std::string("No save dialog is available"));
  }

  // Opens a print window and returns once it exists. Not from the main thread.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides take the request over
  virtual std::expected<void, std::string> open_print_window(PrintWindowRequest request) {
    (void)request;
    return std::unexpected(std::string("No print window is available"));
  }
};

}  // namespace vorlin::shell
