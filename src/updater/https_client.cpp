/*
 * Fetches one https address into memory with libcurl, blocking until it is done. https_get() sets
 * up a handle for each call and lets on_body() collect the body in a Transfer; the callback
 * refuses a bad status or an oversized body by aborting and leaves a flag saying why. After the
 * transfer those flags are read before curl's own code, which would show only a write error.
 */
#include "updater/https_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "updater/diagnostics.h"
#include "updater/release_manifest.h"

namespace vorlin::updater {
namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// State shared between https_get() and on_body() for one request. The pointers are borrowed from
// https_get()'s arguments and locals, which outlive the transfer.
struct Transfer {
  CURL* handle = nullptr;
  const HttpsLimits* limits = nullptr;
  const ChunkCallback* on_chunk = nullptr;
  std::string body;
  long status = 0;
  bool too_large = false;
  bool bad_status = false;
  std::optional<std::uint64_t> total;
  bool started = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* raw) {
  auto* transfer = static_cast<Transfer*>(raw);
  const std::size_t length = size * count;
  // The status is known once the first piece of body arrives, so an error page is refused before
  // any of it is stored or reported as progress.
  if (!transfer->started) {
    transfer->started = true;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &transfer->status);
    if (transfer->status < 200 || transfer->status > 299) {
      transfer->bad_status = true;
      return CURL_WRITEFUNC_ERROR;
    }
    // curl gives -1 when the server announced no length; total then stays empty.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(transfer->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
            CURLE_OK &&
        announced >= 0) {
      transfer->total = static_cast<std::uint64_t>(announced);
    }
  }
  // Tested before appending, so the body never exceeds the limit: with 100 allowed and 90 held, a
  // piece of 10 fits and one of 11 aborts. This also covers responses that announce no length.
  if (transfer->body.size() + length > transfer->limits->max_bytes) {
    transfer->too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  transfer->body.append(data, length);
  if (*transfer->on_chunk) (*transfer->on_chunk)(length, transfer->total);
  return length;
}

UpdaterError request_error(std::string_view text) {
  return {UpdaterErrorKind::request, strip_control_characters(text)};
}

}  // namespace

std::expected<std::string, UpdaterError> https_get(std::string_view url,
                                                   const HttpsOptions& options,
                                                   const HttpsLimits& limits,
                                                   const ChunkCallback& on_chunk) {
  static std::once_flag global;
  // Global initialisation must happen once, whichever thread makes the first request.
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!is_https_url(url))
    return std::unexpected(request_error("Only https addresses are allowed."));

  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return std::unexpected(request_error("The network library could not start."));
  CURL* curl = handle.get();
  // curl needs a terminated string, which a string_view does not promise.
  const std::string address(url);
  char failure[CURL_ERROR_SIZE] = {};
  Transfer transfer;
  transfer.handle = curl;
  transfer.limits = &limits;
  transfer.on_chunk = &on_chunk;

  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.ca_file) curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file->c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.total_timeout.count()));
  // Fewer than one byte a second on average over stall_time ends the transfer, well before a long
  // total timeout would.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall_time.count()));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  // Keeps curl's timeouts from using signals, which do not suit a process with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, options.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, failure);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  // A response without a body never reaches on_body(), so its status has to be fetched here. An
  // empty 204 thus succeeds with an empty string, and an empty 404 is still an error.
  if (!transfer.started) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.status);
  if (transfer.bad_status ||
      (code == CURLE_OK && (transfer.status < 200 || transfer.status > 299))) {
    return std::unexpected(
        UpdaterError{UpdaterErrorKind::status,
                     "The server answered with status " + std::to_string(transfer.status) + "."});
  }
  // The limit can be hit in two ways: on_body() counted too much, or curl itself stopped on the
  // announced size.
  if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    return std::unexpected(request_error("The download is larger than the " +
                                         std::to_string(limits.max_bytes) + " bytes allowed."));
  }
  if (code != CURLE_OK) {
    // The buffer holds the more specific message but may stay empty; the general text for the code
    // then stands in.
    const std::string detail = failure[0] != '\0' ? failure : curl_easy_strerror(code);
    return std::unexpected(request_error("The request failed: " + detail));
  }
  return std::move(transfer.body);
}

}  // namespace vorlin::updater
