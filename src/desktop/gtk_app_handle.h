#pragma once

#include "desktop/windows.h"
#include "shell/app_handle.h"

namespace vorlin::desktop {

// The application handle over GTK. Callable from any thread: events and tasks are posted to the
// main loop and never wait for it.
class GtkAppHandle final : public shell::AppHandle {
 public:
  explicit GtkAppHandle(Windows& windows) : windows_(windows) {}

  void emit_to(std::string_view window_label, std::string_view event, Json payload) override;
  void emit_all(std::string_view event, Json payload) override;
  void post_to_main(std::function<void()> task) override;
  std::expected<void, std::string> open_with_default_handler(
      const std::filesystem::path& path) override;
  std::expected<void, std::string> reveal_in_file_manager(
      const std::filesystem::path& path) override;

 private:
  Windows& windows_;
};

}  // namespace vorlin::desktop
