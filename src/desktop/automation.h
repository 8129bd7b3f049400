#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "config/app_config.h"

namespace vorlin::desktop {

// Lets a WebDriver session drive the program: the session's browsing context is the main view,
// which must have been created as controlled by automation.
void allow_automation(WebKitWebContext* context, const config::AppConfig& config,
                      std::function<WebKitWebView*()> main_view);

}  // namespace vorlin::desktop
