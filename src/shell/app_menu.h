#pragma once

#include <array>
#include <string>
#include <string_view>

#include "config/app_config.h"

namespace vorlin::shell {

inline constexpr const char* kMenuActionEvent = "menu-action";

// The program's own menu items; "CmdOrCtrl" is the Control key here.
struct OwnMenuItem {
  std::string_view id;
  std::string_view label;
  std::string_view accelerator;  // empty: none
};

inline constexpr std::array<OwnMenuItem, 6> kOwnMenuItems{{
    {"new-project", "New Project\u2026", "CmdOrCtrl+N"},
    {"reload", "Reload", "CmdOrCtrl+R"},
    {"quick-search", "Quick Search\u2026", "CmdOrCtrl+K"},
    {"toggle-fullscreen", "Toggle Fullscreen", "F11"},
    {"keyboard-shortcuts", "Keyboard Shortcuts", ""},
    {"check-for-updates", "Check for Updates\u2026", ""},
}};

const OwnMenuItem& own_menu_item(std::string_view id);

inline constexpr std::string_view kKeyboardShortcutsTitle = "Keyboard Shortcuts";
// Six lines joined by line feeds, no final one.
std::string keyboard_shortcut_list();

// "About " and the product name (the package name when there is none).
std::string about_label(const config::AppConfig& config);

// What the menu's own items act on; the desktop layer implements it.
class MenuTarget {
 public:
  virtual ~MenuTarget() = default;
  // Brings the window "main" to the foreground when it exists.
  virtual void focus_main_window() = 0;
  virtual void emit_menu_action(std::string_view id) = 0;
  virtual void toggle_main_fullscreen() = 0;
  virtual void start_manual_update_check() = 0;
  // A message dialog without a parent that does not block.
  virtual void show_keyboard_shortcuts(std::string_view title, std::string_view text) = 0;
};

void handle_menu_event(MenuTarget& target, std::string_view id);

}  // namespace vorlin::shell
