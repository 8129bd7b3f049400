#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/uri_scheme.h"

namespace vorlin::desktop {

// The label of the window that shows a web view; empty for a view of no window of ours.
using WindowLabelOf = std::function<std::string(WebKitWebView*)>;

// Registers a scheme whose requests reach the handler as plain values on the main thread. The
// handler's responder may be called later from any thread: the answer goes back to the main
// thread before the web view's request is finished. A request whose responder is dropped
// unanswered fails with status 500, so the page never waits forever.
void register_uri_scheme(WebKitWebContext* context, const std::string& scheme,
                         shell::UriSchemeHandler handler, WindowLabelOf label_of);

// Lets pages of the application origin use the scheme: secure and open to CORS.
void allow_scheme_from_app_origin(WebKitWebContext* context, const std::string& scheme);

}  // namespace vorlin::desktop
