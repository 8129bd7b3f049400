#include "desktop/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <string>

namespace vorlin::desktop {

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(g_get_num_processors()));
}

void tell_usable_cores(WebKitUserContentManager* content) {
  const std::string source = "window.__VORLIN_CORES__ = " + std::to_string(usable_cores()) + ";";
  static const char* const kAppPages[] = {"vorlin://localhost/*", nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kAppPages, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace vorlin::desktop
