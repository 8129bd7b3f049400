#include "desktop/web_context.h"

namespace vorlin::desktop {
namespace {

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
  auto context =
      GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data));
  g_object_unref(data);
  // Local pages only: keep memory low rather than caching for browsing.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  g_signal_connect(context.get(), "download-started", G_CALLBACK(on_download_started), nullptr);
  return context;
}

}  // namespace vorlin::desktop
