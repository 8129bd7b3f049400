/*
 * Counts the cores in the affinity mask and hands the number to the page as a script.
 */
#include "desktop/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <string>

#include "desktop/host_bridge.h"

namespace vorlin::desktop {

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Fails where the kernel's mask is larger than cpu_set_t; GLib's count then stands in.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(g_get_num_processors()));
}

void tell_usable_cores(WebKitUserContentManager* content) {
  add_app_page_script(content, "window.__VORLIN_CORES__ = " + std::to_string(usable_cores()) + ";");
}

}  // namespace vorlin::desktop
