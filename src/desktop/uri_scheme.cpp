/*
 * Carries custom-scheme requests from WebKit to a handler that knows only plain values, and
 * carries its answer back. A request is copied into strings, its body, if any, is read in
 * asynchronous steps, and then the handler is called with a responder. The responder's copies
 * share one PendingRequest, which lets a single answer through and sends it to the main thread,
 * where finish() builds the WebKit response. If the last copy goes away unused, the
 * PendingRequest's destructor answers instead.
 */
#include "desktop/uri_scheme.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "desktop/gobject_ptr.h"
#include "desktop/main_thread.h"
#include "desktop/paced_stream.h"

namespace vorlin::desktop {
namespace {

// One per registered scheme, shared by all its requests and freed by WebKit's destroy callback, so
// requests copy the handler rather than move it out.
struct SchemeEntry {
  shell::UriSchemeHandler handler;
  WindowLabelOf label_of;
};

// The body's bytes, handed to WebKit where they are: a large reply is not copied once more.
GBytes* take_body(std::string&& body) {
  // The string moves to the heap before its address is taken: a short string keeps its characters
  // inside the object, so a pointer taken before the move would dangle. The free function deletes
  // it with the last reference to the bytes.
  auto owned = std::make_unique<std::string>(std::move(body));
  const auto* data = owned->data();
  const auto size = owned->size();
  return g_bytes_new_with_free_func(
      data, size, [](gpointer text) { delete static_cast<std::string*>(text); }, owned.release());
}

void finish(WebKitURISchemeRequest* request, shell::UriSchemeResponse&& answer) {
  // Read before the body is moved away below.
  const auto length = static_cast<gint64>(answer.body.size());
  GBytes* bytes = take_body(std::move(answer.body));
  // The page's own files and the start's answers stay below this and reach the page at once.
  constexpr gint64 kPacedFrom = gint64{1024} * 1024;
  // A body of 1048575 bytes gets the plain memory stream, one of 1048576 the paced stream.
  auto stream = GObjectPtr<GInputStream>::adopt(
      length >= kPacedFrom ? paced_stream_new(bytes) : g_memory_input_stream_new_from_bytes(bytes));
  // Drops only the local reference; the stream has to hold its own for as long as it is read.
  g_bytes_unref(bytes);
  auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), answer.status, nullptr);
  if (!answer.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  }
  // The header list replaces the response's headers, the content type's among them.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!answer.content_type.empty()) {
    soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  }
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The one pending answer of a request, shared by every copy of its responder.
class PendingRequest {
 public:
  explicit PendingRequest(GObjectPtr<WebKitURISchemeRequest> request)
      : request_(std::move(request)) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  // Runs when the last responder copy is dropped, on whichever thread that happens. No other owner
  // is left by then, so a plain load is enough.
  ~PendingRequest() {
    if (answered_.load()) return;
    shell::UriSchemeResponse failure;
    failure.status = 500;
    failure.content_type = "text/plain";
    failure.body = "The request was not answered";
    send(std::move(request_), std::move(failure));
  }

  // The request moves into the main-thread task, so its last reference is never dropped on a
  // worker thread.
  void answer(shell::UriSchemeResponse response) {
    // The exchange settles races: if two threads answer together, one sees false and sends, the
    // other sees true and its response is discarded. It also guarantees that `request_` is moved
    // from just once.
    if (answered_.exchange(true)) return;
    send(std::move(request_), std::move(response));
  }

 private:
  static void send(GObjectPtr<WebKitURISchemeRequest> request, shell::UriSchemeResponse response) {
    invoke_on_main([request = std::move(request), response = std::move(response)]() mutable {
      finish(request.get(), std::move(response));
    });
  }

  GObjectPtr<WebKitURISchemeRequest> request_;
  std::atomic<bool> answered_{false};
};

shell::UriSchemeResponder make_responder(GObjectPtr<WebKitURISchemeRequest> request) {
  // A std::function must be copyable, and its copies must not each answer, hence the shared
  // pointer.
  auto pending = std::make_shared<PendingRequest>(std::move(request));
  return [pending](shell::UriSchemeResponse response) { pending->answer(std::move(response)); };
}

// Reads a request body to its end without blocking the main loop.
struct BodyReader {
  GObjectPtr<GInputStream> stream;
  std::string text;
  std::function<void(std::optional<std::string>)> done;

  // Ownership passes through the C callback as a raw pointer: released here, taken back first
  // thing in on_read, so each path there frees the reader. The stream pointer is fetched
  // beforehand because the order of argument evaluation is not fixed.
  static void start(std::unique_ptr<BodyReader> reader) {
    GInputStream* stream = reader->stream.get();
    g_input_stream_read_bytes_async(stream, gsize{64} * 1024, G_PRIORITY_DEFAULT, nullptr, on_read,
                                    reader.release());
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<BodyReader> reader(static_cast<BodyReader*>(data));
    GError* error = nullptr;
    GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
    // A null chunk means the read failed, and any text gathered so far is dropped; an empty chunk
    // means the end of the body.
    if (chunk == nullptr) {
      g_clear_error(&error);
      return reader->done(std::nullopt);
    }
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk, &size));
    if (size == 0) {
      g_bytes_unref(chunk);
      return reader->done(std::move(reader->text));
    }
    // One byte past the limit is enough for the handler to refuse the body.
    const std::size_t room = shell::kMaxRequestBodyBytes + 1 - reader->text.size();
    // `room` cannot underflow, since reading goes on only while the text is within the limit. With
    // the text 10 bytes short of it and a chunk of 100, room is 11: 11 bytes are kept, the text is
    // one byte too long and the reading stops.
    reader->text.append(bytes, std::min<std::size_t>(size, room));
    g_bytes_unref(chunk);
    if (reader->text.size() > shell::kMaxRequestBodyBytes)
      return reader->done(std::move(reader->text));
    // Asks for the next chunk with the same reader; the call returns at once and the main loop
    // runs in between.
    start(std::move(reader));
  }
};

void on_scheme_request(WebKitURISchemeRequest* raw, gpointer data) {
  const auto& entry = *static_cast<const SchemeEntry*>(data);
  // Keeps the request alive after this callback returns, as the answer may come much later.
  auto request = GObjectPtr<WebKitURISchemeRequest>::ref(raw);

  shell::UriSchemeRequest copied;
  const char* method = webkit_uri_scheme_request_get_http_method(raw);
  copied.method = method != nullptr ? method : "GET";
  copied.uri = webkit_uri_scheme_request_get_uri(raw);
  const char* path = webkit_uri_scheme_request_get_path(raw);
  // An absent or empty path becomes "/", so the handler gets a path in either case.
  copied.path = path != nullptr && *path != '\0' ? path : "/";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(raw)) {
    if (const char* origin = soup_message_headers_get_one(headers, "Origin")) {
      copied.origin = origin;
    }
    if (const char* accept = soup_message_headers_get_one(headers, "Accept")) {
      copied.accept = accept;
    }
  }
  // A request may have no web view; the label and page address then keep their defaults.
  if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(raw)) {
    copied.window_label = entry.label_of(view);
    const char* page = webkit_web_view_get_uri(view);
    copied.page_uri = page != nullptr ? page : "";
  }

  // The responder now holds the reference taken above, so `raw` stays valid for the body lookup.
  auto responder = make_responder(std::move(request));
  GInputStream* body = webkit_uri_scheme_request_get_http_body(raw);
  if (body == nullptr) return entry.handler(std::move(copied), std::move(responder));

  auto reader = std::make_unique<BodyReader>();
  // WebKit hands over a full reference to the body stream, so it is adopted without another ref.
  reader->stream = GObjectPtr<GInputStream>::adopt(body);
  // Called once per request, which is why it may move the request and responder out of its
  // captures. A body that could not be read is answered with 400 and never reaches the handler.
  reader->done = [handler = entry.handler, copied = std::move(copied),
                  responder = std::move(responder)](std::optional<std::string> text) mutable {
    if (!text) {
      shell::UriSchemeResponse failure;
      failure.status = 400;
      failure.content_type = "text/plain";
      failure.body = "The request body could not be read";
      return responder(std::move(failure));
    }
    copied.body = std::move(*text);
    handler(std::move(copied), std::move(responder));
  };
  BodyReader::start(std::move(reader));
}

}  // namespace

void register_uri_scheme(WebKitWebContext* context, const std::string& scheme,
                         shell::UriSchemeHandler handler, WindowLabelOf label_of) {
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), on_scheme_request,
      new SchemeEntry{std::move(handler), std::move(label_of)},
      [](gpointer data) { delete static_cast<SchemeEntry*>(data); });
}

void allow_scheme_from_app_origin(WebKitWebContext* context, const std::string& scheme) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure keeps a secure page's requests from being blocked as mixed content; CORS-enabled lets
  // them cross origins, still subject to the response's headers.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace vorlin::desktop
