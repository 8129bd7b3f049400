#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string_view>

#include "config/app_config.h"
#include "desktop/window.h"
#include "shell/app_menu.h"

namespace vorlin::desktop {

// Builds the menu bar with its accelerators into the window, above its view. The own items
// go to the target; the predefined ones act on the window and its view themselves.
void build_menu(AppWindow& window, const config::AppConfig& config, shell::MenuTarget& target,
                std::function<void()> quit);

// The window's full-screen state as the window system reports it.
bool is_fullscreen(GtkWindow* window);

}  // namespace vorlin::desktop
