/*
 * Registers scripts that WebKit injects only into top-frame pages matching the application's
 * address pattern, the host bridge among them.
 */
#include "desktop/host_bridge.h"

#include <string>

#include "desktop/host_bridge_script.h"

namespace vorlin::desktop {

void add_app_page_script(WebKitUserContentManager* content, const std::string& source) {
  // WebKit reads this list up to the null entry.
  static const char* const kAppPages[] = {"vorlin://localhost/*", nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kAppPages, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager keeps its own reference.
  webkit_user_script_unref(script);
}

void install_host_bridge(WebKitUserContentManager* content) {
  add_app_page_script(content, std::string(kHostBridgeScript));
}

}  // namespace vorlin::desktop
