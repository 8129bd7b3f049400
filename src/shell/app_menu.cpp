/*
 * Looks up the menu's items, builds its texts and turns a chosen item's id into calls on the
 * target. New project, reload and quick search are passed on as menu actions, while the others
 * call the target directly.
 */
#include "shell/app_menu.h"

#include <stdexcept>

namespace vorlin::shell {

// The reference points into a constant table and stays valid; an unknown id throws.
const OwnMenuItem& own_menu_item(std::string_view id) {
  for (const OwnMenuItem& item : kOwnMenuItems) {
    if (item.id == id) return item;
  }
  throw std::out_of_range("no menu item " + std::string(id));
}

std::string keyboard_shortcut_list() {
  return "New Project \u2014 CmdOrCtrl+N\n"
         "Reload \u2014 CmdOrCtrl+R\n"
         "Quick Search \u2014 CmdOrCtrl+K\n"
         "Find in document \u2014 CmdOrCtrl+F\n"
         "Save (while editing) \u2014 CmdOrCtrl+S\n"
         "Toggle Fullscreen \u2014 Globe/Fn+F (macOS) / F11 (Windows)";
}

std::string about_label(const config::AppConfig& config) {
  const std::string_view name =
      config.product_name.empty() ? config.package_name : config.product_name;
  return "About " + std::string(name);
}

// The window is focused before the action is emitted. An id not named here does nothing.
void handle_menu_event(MenuTarget& target, std::string_view id) {
  if (id == "new-project" || id == "reload" || id == "quick-search") {
    target.focus_main_window();
    target.emit_menu_action(id);
  } else if (id == "toggle-fullscreen") {
    target.toggle_main_fullscreen();
  } else if (id == "check-for-updates") {
    target.start_manual_update_check();
  } else if (id == "keyboard-shortcuts") {
    target.show_keyboard_shortcuts(kKeyboardShortcutsTitle, keyboard_shortcut_list());
  }
}

}  // namespace vorlin::shell
