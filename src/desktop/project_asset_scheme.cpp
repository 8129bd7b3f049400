// The "project-asset" scheme on WebKitGTK: the request path goes to the core's asset service,
// which answers from its own small pool; the answer is finished on the main thread, and a file
// body is streamed from its descriptor rather than read into memory.
#include "desktop/project_asset_scheme.h"

#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "desktop/gobject_ptr.h"
#include "desktop/main_thread.h"
#include "desktop/uri_scheme.h"
#include "project_assets/asset_scheme.h"
#include "project_assets/asset_service.h"

namespace vorlin::desktop {
namespace {

using project_assets::AssetFile;
using project_assets::AssetResponse;

void finish(WebKitURISchemeRequest* request, AssetResponse answer) {
  GObjectPtr<GInputStream> stream;
  gint64 length = 0;
  if (auto* file = std::get_if<AssetFile>(&answer.body)) {
    length = static_cast<gint64>(file->size);
    // A regular file cannot be polled, so the stream's reads run on GLib's worker threads,
    // one chunk at a time, and the stream closes the descriptor.
    stream = GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(file->fd.release(), TRUE));
  } else {
    const std::string& text = std::get<std::string>(answer.body);
    length = static_cast<gint64>(text.size());
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
  }
  auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  // The header list replaces the response's headers, the content type's among them.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// One request's answer, sent to the main thread once; a request dropped unanswered fails with
// 500 so the page never waits for it.
class PendingAsset {
 public:
  explicit PendingAsset(GObjectPtr<WebKitURISchemeRequest> request)
      : request_(std::move(request)) {}
  PendingAsset(const PendingAsset&) = delete;
  PendingAsset& operator=(const PendingAsset&) = delete;
  ~PendingAsset() {
    if (!answered_.load()) send(project_assets::asset_error_response(500, "Asset request dropped"));
  }

  void answer(AssetResponse response) {
    if (answered_.exchange(true)) return;
    send(std::move(response));
  }

 private:
  void send(AssetResponse response) {
    // The main-thread task must be copyable; the open file is not. The request moves into it,
    // so its last reference is never dropped on a worker thread.
    auto shared = std::make_shared<AssetResponse>(std::move(response));
    invoke_on_main([request = std::move(request_), shared] {
      if (request) finish(request.get(), std::move(*shared));
    });
  }

  GObjectPtr<WebKitURISchemeRequest> request_;
  std::atomic<bool> answered_{false};
};

void on_project_asset_request(WebKitURISchemeRequest* raw, gpointer data) {
  auto& service = *static_cast<std::optional<project_assets::AssetService>*>(data);
  auto pending = std::make_shared<PendingAsset>(GObjectPtr<WebKitURISchemeRequest>::ref(raw));
  // Still percent-encoded, without the query: the core decodes it exactly once.
  const char* path = webkit_uri_scheme_request_get_path(raw);
  std::string request_path = path != nullptr && *path != '\0' ? path : "/";

  if (!service) {
    return pending->answer(
        project_assets::asset_error_response(500, "The projects registry is not ready"));
  }
  service->handle(std::move(request_path),
                  [pending](AssetResponse response) { pending->answer(std::move(response)); });
}

}  // namespace

// Registered with the other schemes; the service slot must outlive the web context.
void register_project_asset_scheme(WebKitWebContext* context,
                                   std::optional<project_assets::AssetService>& service) {
  const std::string scheme(project_assets::kProjectAssetScheme);
  allow_scheme_from_app_origin(context, scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_project_asset_request,
                                         &service, nullptr);
}

}  // namespace vorlin::desktop
