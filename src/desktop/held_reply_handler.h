#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/held_replies.h"

namespace vorlin::desktop {

// The message handler the host bridge collects a held command reply with.
inline constexpr const char* kHeldReplyHandler = "vorlinReply";

using RedeemReply =
    std::function<std::optional<shell::HeldPiece>(std::string_view ticket, std::size_t offset)>;

// Answers the view's page when it posts {ticket, offset} with {text: the piece of the reply
// that starts there, next: the offset of the next piece, null after the last}. Only while the
// view shows the application's own page; the ticket itself came from a command call the channel
// accepted (main view, app origin, main frame), so no other caller holds one.
void serve_held_replies(WebKitWebView* view, RedeemReply redeem);

}  // namespace vorlin::desktop
