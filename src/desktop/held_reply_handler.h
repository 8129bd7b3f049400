#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlin::desktop {

// The message handler the host bridge collects a held command reply with.
inline constexpr const char* kHeldReplyHandler = "vorlinReply";

using RedeemReply = std::function<std::optional<std::string>(std::string_view ticket)>;

// Answers the view's page when it posts a reply's ticket with the reply's text. Only while the
// view shows the application's own page; the ticket itself came from a command call the channel
// accepted (main view, app origin, main frame), so no other caller holds one.
void serve_held_replies(WebKitWebView* view, RedeemReply redeem);

}  // namespace vorlin::desktop
