#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlin::shell {

// Request bodies are read up to one byte past this, so that a handler can refuse a longer one
// without the whole of it ever being held. A save of the largest readable document fits, even
// with every line break escaped.
inline constexpr std::size_t kMaxRequestBodyBytes = std::size_t{256} * 1024 * 1024;

// A request the web view makes on one of the program's schemes, copied out of the web view so
// that handlers need no desktop types.
struct UriSchemeRequest {
  std::string method;                 // "GET", "POST", …
  std::string uri;                    // the whole address, as the web view sent it
  std::string path;                   // its path, still percent-encoded, starting with "/"
  std::string body;                   // empty without one
  std::optional<std::string> origin;  // the Origin header, when the web view sent one
  std::string accept;                 // the Accept header, empty without one
  std::string window_label;           // the asking view's window, empty when it has none
  std::string page_uri;               // what that view shows
};

struct UriSchemeResponse {
  std::uint16_t status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Settles one request. Callable from any thread; the first call wins.
using UriSchemeResponder = std::function<void(UriSchemeResponse)>;

// Called on the main thread for every request of its scheme; it may answer later, from any thread.
using UriSchemeHandler = std::function<void(UriSchemeRequest, UriSchemeResponder)>;

// The pieces of "scheme://host/path?query#fragment".
struct SchemeAddress {
  std::string scheme;
  std::string host;
  std::string path;  // "/" when the address has none
};

std::optional<SchemeAddress> parse_scheme_address(std::string_view uri);

}  // namespace vorlin::shell
