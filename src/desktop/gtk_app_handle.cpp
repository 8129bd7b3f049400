/*
 * Lets other threads act on the GTK windows. Events and posted tasks go to the main thread without
 * waiting for a result. The save dialog and print windows go through MainWaits instead, which
 * holds the caller until an answer comes or the program quits. Opening and revealing files run
 * directly on the calling thread.
 */
#include "desktop/gtk_app_handle.h"

#include "desktop/event_emitter.h"
#include "desktop/file_manager.h"
#include "desktop/main_thread.h"
#include "desktop/save_dialog.h"

namespace vorlin::desktop {

void GtkAppHandle::emit_to(std::string_view window_label, std::string_view event, Json payload) {
  // The task may run after the caller's buffers are gone, so it owns copies of the strings. The
  // window is looked up only then; if it has closed meanwhile, the event is dropped.
  invoke_on_main([this, label = std::string(window_label), event = std::string(event),
                  payload = std::move(payload)] {
    if (AppWindow* window = windows_.find(label)) deliver_event(window->web_view(), event, payload);
  });
}

void GtkAppHandle::emit_all(std::string_view event, Json payload) {
  invoke_on_main([this, event = std::string(event), payload = std::move(payload)] {
    for (AppWindow* window : windows_.all()) deliver_event(window->web_view(), event, payload);
  });
}

void GtkAppHandle::post_to_main(std::function<void()> task) {
  desktop::post_to_main(std::move(task));
}

std::expected<void, std::string> GtkAppHandle::open_with_default_handler(
    const std::filesystem::path& path) {
  return open_path_with_default_handler(path);
}

std::expected<void, std::string> GtkAppHandle::reveal_in_file_manager(
    const std::filesystem::path& path) {
  return reveal_path_in_file_manager(path);
}

std::expected<std::optional<std::string>, std::string> GtkAppHandle::ask_save_location(
    const shell::SaveDialogRequest& request) {
  // With a test path set no dialog appears: an empty path plays the cancelled dialog, a filled one
  // is returned as the chosen location.
  if (desk_.test_save_path) {
    if (desk_.test_save_path->empty()) return std::nullopt;
    return *desk_.test_save_path;
  }
  return waits_.wait<SaveChoice>(
      [this, request](std::function<void(SaveChoice)> settle) {
        show_save_dialog(desk_.owner ? desk_.owner() : nullptr, request, std::move(settle));
      },
      SaveChoice(std::nullopt));
}

std::expected<void, std::string> GtkAppHandle::open_print_window(
    shell::PrintWindowRequest request) {
  using Opened = std::expected<void, std::string>;
  // std::function needs a copyable callable and the wait's callback is const inside. Sharing the
  // request meets both and still lets it be moved out, which is sound because the callback runs at
  // most once.
  auto shared = std::make_shared<shell::PrintWindowRequest>(std::move(request));
  return waits_.wait<Opened>(
      [this, shared](const std::function<void(Opened)>& settle) {
        settle(desktop::open_print_window(windows_, desk_.print, std::move(*shared)));
      },
      Opened(std::unexpected(std::string("The program is quitting"))));
}

}  // namespace vorlin::desktop
