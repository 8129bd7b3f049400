#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace vorlin::desktop {

// Runs `source` in every page of the application origin that the view's top frame loads, before
// the page's own scripts.
void add_app_page_script(WebKitUserContentManager* content, const std::string& source);

// Adds the host bridge (window.__VORLIN_HOST__) to every page of the application origin that
// the view's top frame loads, before the page's own scripts run.
void install_host_bridge(WebKitUserContentManager* content);

}  // namespace vorlin::desktop
