#pragma once

#include <webkit2/webkit2.h>

namespace vorlin::desktop {

// The cores this process may run on (its affinity), at least one. The page's own count is every
// core of the machine, even where the program is held to a few of them.
int usable_cores();

// Tells the pages of the application origin how many cores they may use
// (window.__VORLIN_CORES__), before the page's own scripts run.
void tell_usable_cores(WebKitUserContentManager* content);

}  // namespace vorlin::desktop
