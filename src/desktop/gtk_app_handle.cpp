#include "desktop/gtk_app_handle.h"

#include "desktop/event_emitter.h"
#include "desktop/file_manager.h"
#include "desktop/main_thread.h"

namespace vorlin::desktop {

void GtkAppHandle::emit_to(std::string_view window_label, std::string_view event, Json payload) {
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

}  // namespace vorlin::desktop
