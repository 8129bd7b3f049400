/*
 * Hands addresses and local paths to the user's other programs through GIO. Paths are first made
 * absolute and turned into file URIs, which both the default handler and the file manager's D-Bus
 * call take. Failures come back as message text, and the GError behind them is freed here.
 */
#include "desktop/file_manager.h"

#include <gio/gio.h>

#include "desktop/gobject_ptr.h"
#include "shell/web_process_env.h"

namespace vorlin::desktop {
namespace {

// Takes ownership of the error: the message is copied before the error is freed, so the caller's
// pointer must not be used afterwards.
std::string take_message(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown failure";
  g_clear_error(&error);
  return message;
}

std::expected<std::string, std::string> file_uri(const std::filesystem::path& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &error);
  if (uri == nullptr) return std::unexpected(take_message(error));
  std::string text(uri);
  g_free(uri);
  return text;
}

}  // namespace

std::expected<void, std::string> open_uri_with_default_handler(const std::string& uri) {
  // What this process set for WebKit's processes is no setting of the user's for other programs.
  auto context = GObjectPtr<GAppLaunchContext>::adopt(g_app_launch_context_new());
  for (const auto& name : shell::web_process_variable_names())
    g_app_launch_context_unsetenv(context.get(), name.c_str());
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), context.get(), &error)) {
    return std::unexpected(take_message(error));
  }
  return {};
}

std::expected<void, std::string> open_path_with_default_handler(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return std::unexpected(uri.error());
  return open_uri_with_default_handler(*uri);
}

std::expected<void, std::string> reveal_path_in_file_manager(const std::filesystem::path& path) {
  auto uri = file_uri(path);
  if (!uri) return std::unexpected(uri.error());

  GError* error = nullptr;
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
    const gchar* uris[] = {uri->c_str(), nullptr};
    // Blocks the calling thread for up to 5000 ms while the file manager answers.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (reply != nullptr) {
      g_variant_unref(reply);
      return {};
    }
  }
  // Holds either the failed connection or the failed call. It is dropped because the caller gets
  // the result of the fallback instead.
  g_clear_error(&error);
  // Made absolute before taking the parent, since the parent of a bare "notes.txt" would be an
  // empty path.
  return open_path_with_default_handler(std::filesystem::absolute(path).parent_path());
}

}  // namespace vorlin::desktop
