#include "desktop/held_reply_handler.h"

#include <jsc/jsc.h>

#include <memory>

#include "shell/command_channel.h"

namespace vorlin::desktop {
namespace {

struct HeldReplyDesk {
  WebKitWebView* view;  // owns the content manager, and so this desk
  RedeemReply redeem;
};

gboolean on_held_reply(WebKitUserContentManager* /*content*/, JSCValue* value,
                       WebKitScriptMessageReply* reply, gpointer data) {
  const auto& desk = *static_cast<const HeldReplyDesk*>(data);
  const char* page = webkit_web_view_get_uri(desk.view);
  if (page == nullptr || !shell::is_app_page(page) || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "The reply was refused");
    return TRUE;
  }
  gchar* ticket = jsc_value_to_string(value);
  auto body = desk.redeem(ticket);
  g_free(ticket);
  if (!body) {
    webkit_script_message_reply_return_error_message(reply, "The reply is not held");
    return TRUE;
  }
  auto owned = std::make_unique<std::string>(std::move(*body));
  const auto* text = owned->data();
  const auto size = owned->size();
  GBytes* bytes = g_bytes_new_with_free_func(
      text, size, [](gpointer held) { delete static_cast<std::string*>(held); }, owned.release());
  JSCValue* answer = jsc_value_new_string_from_bytes(jsc_value_get_context(value), bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

}  // namespace

void serve_held_replies(WebKitWebView* view, RedeemReply redeem) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHeldReplyHandler,
                                                                         nullptr);
  const std::string signal =
      std::string("script-message-with-reply-received::") + kHeldReplyHandler;
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_held_reply),
      new HeldReplyDesk{view, std::move(redeem)},
      [](gpointer data, GClosure*) { delete static_cast<HeldReplyDesk*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace vorlin::desktop
