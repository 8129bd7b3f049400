#pragma once

#include <optional>
#include <string>

#include "desktop/main_waits.h"
#include "desktop/print_window.h"
#include "desktop/windows.h"
#include "shell/app_handle.h"

namespace vorlin::desktop {

// What the save dialog and the print windows need of the running program.
struct ExportDesk {
  std::function<GtkWindow*()> owner;          // the save dialog is modal to it
  std::optional<std::string> test_save_path;  // answers the save dialog (automation only)
  PrintSetup print;
};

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
  std::expected<std::optional<std::string>, std::string> ask_save_location(
      const shell::SaveDialogRequest& request) override;
  std::expected<void, std::string> open_print_window(shell::PrintWindowRequest request) override;

  // Main thread, before the loop starts.
  void set_export_desk(ExportDesk desk) { desk_ = std::move(desk); }
  // Quitting: whoever waits for a dialog or a window is answered as cancelled.
  void end_waits() { waits_.end_all(); }

 private:
  Windows& windows_;
  ExportDesk desk_;
  MainWaits waits_;
};

}  // namespace vorlin::desktop
