/*
 * Serves held command replies to the page piece by piece. The page posts a ticket and an offset;
 * the message is checked, the piece redeemed, and the answer carries its text and the offset to
 * ask for next. The page drives this loop, so no reading position is kept here. Refused or unknown
 * requests are answered with an error message.
 */
#include "desktop/held_reply_handler.h"

#include <jsc/jsc.h>

#include <cmath>
#include <memory>
#include <string>

#include "shell/command_channel.h"

namespace vorlin::desktop {
namespace {

struct HeldReplyDesk {
  WebKitWebView* view;  // owns the content manager, and so this desk
  RedeemReply redeem;
};

// Exact in a double, and far beyond any reply.
constexpr double kLargestOffset = 9007199254740991.0;

struct PieceAsked {
  std::string ticket;
  std::size_t offset;
};

// Gives nothing unless the ticket is a string and the offset a whole number in range: 0 and 4096
// pass, -1, 1.5 and NaN do not. The range is checked before the cast, as converting an
// out-of-range double to an integer is undefined.
std::optional<PieceAsked> piece_asked(JSCValue* value) {
  if (!jsc_value_is_object(value)) return std::nullopt;
  JSCValue* ticket = jsc_value_object_get_property(value, "ticket");
  JSCValue* offset = jsc_value_object_get_property(value, "offset");
  std::optional<PieceAsked> asked;
  if (jsc_value_is_string(ticket) && jsc_value_is_number(offset)) {
    const double at = jsc_value_to_double(offset);
    if (at >= 0 && at <= kLargestOffset && std::floor(at) == at) {
      gchar* text = jsc_value_to_string(ticket);
      asked = PieceAsked{text, static_cast<std::size_t>(at)};
      g_free(text);
    }
  }
  g_object_unref(ticket);
  g_object_unref(offset);
  return asked;
}

// Returning TRUE tells WebKit the message is handled, so each path must answer the reply before it
// returns.
gboolean on_held_reply(WebKitUserContentManager* /*content*/, JSCValue* value,
                       WebKitScriptMessageReply* reply, gpointer data) {
  const auto& desk = *static_cast<const HeldReplyDesk*>(data);
  const char* page = webkit_web_view_get_uri(desk.view);
  const auto asked = piece_asked(value);
  if (page == nullptr || !shell::is_app_page(page) || !asked) {
    webkit_script_message_reply_return_error_message(reply, "The reply was refused");
    return TRUE;
  }
  auto piece = desk.redeem(asked->ticket, asked->offset);
  if (!piece) {
    webkit_script_message_reply_return_error_message(reply, "The reply is not held");
    return TRUE;
  }
  JSCContext* context = jsc_value_get_context(value);
  // Worked out before the piece is moved away below. A piece whose end() is 4096 gives 4096 while
  // more follows, and null when it is the last.
  JSCValue* next = piece->last() ? jsc_value_new_null(context)
                                 : jsc_value_new_number(context, static_cast<double>(piece->end()));
  // The text is read from the held bytes in place; the last owner of the piece lets them go.
  auto owned = std::make_unique<shell::HeldPiece>(std::move(*piece));
  // Pointer and length are read before the call that releases the owner: arguments are evaluated
  // in no fixed order, so reading them there could meet an already emptied pointer.
  const char* bytes = owned->data();
  const auto length = owned->length;
  GBytes* held = g_bytes_new_with_free_func(
      bytes, length, [](gpointer data) { delete static_cast<shell::HeldPiece*>(data); },
      owned.release());
  JSCValue* text = jsc_value_new_string_from_bytes(context, held);
  g_bytes_unref(held);
  JSCValue* answer = jsc_value_new_object(context, nullptr, nullptr);
  jsc_value_object_set_property(answer, "text", text);
  jsc_value_object_set_property(answer, "next", next);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_object_unref(text);
  g_object_unref(next);
  return TRUE;
}

}  // namespace

void serve_held_replies(WebKitWebView* view, RedeemReply redeem) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHeldReplyHandler,
                                                                         nullptr);
  // The handler's name is the signal's detail, so messages posted to other handlers do not arrive
  // here.
  const std::string signal =
      std::string("script-message-with-reply-received::") + kHeldReplyHandler;
  // The desk belongs to the connection, whose destroy callback deletes it when the signal is
  // disconnected or the content manager goes away.
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_held_reply),
      new HeldReplyDesk{view, std::move(redeem)},
      [](gpointer data, GClosure*) { delete static_cast<HeldReplyDesk*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace vorlin::desktop
