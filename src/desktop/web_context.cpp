#include "desktop/web_context.h"

#include <memory>

namespace vorlin::desktop {
namespace {

constexpr double kMemoryPollSeconds = 300;

struct FreePressureSettings {
  void operator()(WebKitMemoryPressureSettings* settings) const {
    webkit_memory_pressure_settings_free(settings);
  }
};

// The page never downloads anything.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  webkit_download_cancel(download);
}

}  // namespace

GObjectPtr<WebKitWebContext> create_web_context(const WebDataFolders& folders) {
  WebKitWebsiteDataManager* data = nullptr;
  if (folders.data) {
    const std::string cache = (folders.cache ? *folders.cache : *folders.data / "cache").string();
    data = webkit_website_data_manager_new("base-data-directory", folders.data->c_str(),
                                           "base-cache-directory", cache.c_str(), nullptr);
  } else {
    data = webkit_website_data_manager_new_ephemeral();
  }
  // WebKit's own defaults but for the poll: each one reads /proc/self/smaps on the page's thread,
  // holding a long document's page for 50-70 ms every 30 s.
  const std::unique_ptr<WebKitMemoryPressureSettings, FreePressureSettings> pressure(
      webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_poll_interval(pressure.get(), kMemoryPollSeconds);
  auto context = GObjectPtr<WebKitWebContext>::adopt(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                      "memory-pressure-settings", pressure.get(), nullptr)));
  g_object_unref(data);
  // Local pages only: keep memory low rather than caching for browsing.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  g_signal_connect(context.get(), "download-started", G_CALLBACK(on_download_started), nullptr);
  return context;
}

}  // namespace vorlin::desktop
