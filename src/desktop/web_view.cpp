#include "desktop/web_view.h"

#include "desktop/drag_drop.h"
#include "desktop/host_bridge.h"
#include "desktop/navigation.h"

namespace vorlin::desktop {
namespace {

WebKitSettings* new_settings() {
  return webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-back-forward-navigation-gestures", FALSE,
      "javascript-can-open-windows-automatically", FALSE, "allow-file-access-from-file-urls", FALSE,
      "allow-universal-access-from-file-urls", FALSE, nullptr);
}

}  // namespace

WebKitWebView* create_main_web_view(WebKitWebContext* context, bool controlled_by_automation) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  install_host_bridge(content);
  WebKitSettings* settings = new_settings();
  // WebKitGTK binds no page-zoom keys or Ctrl+wheel zoom of its own, so none are added here.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", controlled_by_automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  keep_on_app_origin(view);
  deliver_external_drops(view);
  return view;
}

WebKitWebView* create_print_web_view(WebKitWebContext* context) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitSettings* settings = new_settings();
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                   "user-content-manager", content, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  return view;
}

}  // namespace vorlin::desktop
