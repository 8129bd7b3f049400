/*
 * Delivers a native event by calling a function the shown page exposes, dropping the event when
 * the view has no page or one of another origin.
 */
#include "desktop/event_emitter.h"

#include <string>

#include "shell/command_channel.h"

namespace vorlin::desktop {

void deliver_event(WebKitWebView* view, std::string_view event, const Json& payload) {
  const char* page = webkit_web_view_get_uri(view);
  if (page == nullptr || !shell::is_app_page(page)) return;

  const std::string name(event);
  // The replace handler turns invalid UTF-8 in the payload into U+FFFD instead of throwing. The
  // name gets no such repair, and g_variant_new_string needs valid UTF-8, hence the check below.
  const std::string payload_text = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr)) return;

  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(name.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload_text.c_str()));
  // The finished dictionary is a floating reference that this call takes over, so nothing is
  // released here.
  webkit_web_view_call_async_javascript_function(
      view, "const deliver = window.__VORLIN_HOST_DELIVER__; if (deliver) deliver(event, payload);",
      -1, g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vorlin::desktop
