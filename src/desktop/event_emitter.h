#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "util/json.h"

namespace vorlin::desktop {

// Hands an event to the bridge of the page the view shows. The name and the payload travel as
// call arguments, never as script text. Only pages of the application origin receive events.
// Main thread only; does not wait for the page.
void deliver_event(WebKitWebView* view, std::string_view event, const Json& payload);

}  // namespace vorlin::desktop
