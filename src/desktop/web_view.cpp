#include "desktop/web_view.h"

#include <string>

#include "desktop/drag_drop.h"
#include "desktop/font_families.h"
#include "desktop/host_bridge.h"
#include "desktop/navigation.h"
#include "desktop/usable_cores.h"
#include "shell/font_stack.h"

namespace vorlin::desktop {
namespace {

WebKitSettings* new_settings() {
  return webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-back-forward-navigation-gestures", FALSE,
      "javascript-can-open-windows-automatically", FALSE, "allow-file-access-from-file-urls", FALSE,
      "allow-universal-access-from-file-urls", FALSE, nullptr);
}

// Composited by the CPU, the background orbs' endless drift redrew the whole window every frame
// and kept about three cores busy while nothing else moved; at rest they look the same. Their blur
// cost each of the start's frames some 10 ms; their gradients already fade out, and without it no
// pixel of the window moves by more than 8 of 255.
// Each panel's backdrop blur holds textures and shader programs of Mesa's software rasteriser
// (about 7 MB in all) and is blurred again whenever anything beneath it is drawn; the panels keep
// their tint. The rounded corners that clip the documentation's scrolling column made every frame
// in which anything changed cost about five times as much (100 ms and more with a long document
// in the column): there its corners are square. The quick search panel's wide soft shadow was
// drawn again beneath each answer's rows; it goes with the blur.
void keep_decorations_still(WebKitUserContentManager* content) {
  static const char* const kAppPages[] = {"vorlin://localhost/*", nullptr};
  WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
      ".ambient-orb { animation: none !important; filter: none !important; }"
      "* { backdrop-filter: none !important; -webkit-backdrop-filter: none !important; }"
      ".markdown-page-shell { border-radius: 0 !important; }"
      ".quick-search-panel { box-shadow: none !important; }",
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, kAppPages, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  webkit_user_style_sheet_unref(sheet);
}

// Composited by the CPU, each scrolling panel that overflows (the documentation's column, the
// sidebars, the document map) got layers of its own, painted ahead beyond its visible part: 10 to
// 14 MB of tiles and textures in the web process, and scripted scrolling of a long document drew
// half as many frames as with the panels painted into the window's layer.
void scroll_panels_in_window_layer(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "AsyncOverflowScrolling") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  webkit_feature_list_unref(features);
}

// Each family of the body's stack that no font here has was looked up again and again in the first
// layout: about 90 ms before the first paint with 127 fonts. The text falls through them to the
// same font either way, so only the families at hand are named.
void name_body_fonts_at_hand(WebKitUserContentManager* content) {
  const std::string stack = shell::stack_at_hand(shell::kBodyFontStack, fontconfig_has_family);
  if (stack.empty() || stack == shell::kBodyFontStack) return;
  static const char* const kAppPages[] = {"vorlin://localhost/*", nullptr};
  const std::string rule = ":root { --font-body: " + stack + " !important; }";
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(rule.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_STYLE_LEVEL_USER, kAppPages, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  webkit_user_style_sheet_unref(sheet);
}

// Composited by the CPU, each blink of a text field's caret redraws the window, and under the
// blurred backdrop of a dialog that kept two cores or more busy while the field had focus.
void keep_caret_still() {
  if (GtkSettings* settings = gtk_settings_get_default()) {
    g_object_set(settings, "gtk-cursor-blink", FALSE, nullptr);
  }
}

}  // namespace

WebKitWebView* create_main_web_view(WebKitWebContext* context, bool controlled_by_automation,
                                    bool software_compositing) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  install_host_bridge(content);
  tell_usable_cores(content);
  name_body_fonts_at_hand(content);
  if (software_compositing) {
    keep_decorations_still(content);
    keep_caret_still();
  }
  WebKitSettings* settings = new_settings();
  if (software_compositing) scroll_panels_in_window_layer(settings);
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
