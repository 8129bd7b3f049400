/*
 * Checks which calls a menu item's id leads to, and the texts that the menu shows. Events are
 * handled against a target that writes down each call in order instead of acting on a window. The
 * label checks read the menu's own tables and the app configuration directly.
 */
#include "shell/app_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlin::shell {
namespace {

// One list holds all the calls, so a test sees their order as well: the focus must come before the
// action is emitted.
class RecordingTarget : public MenuTarget {
 public:
  void focus_main_window() override { calls.push_back("focus"); }
  void emit_menu_action(std::string_view id) override {
    calls.push_back("emit " + std::string(id));
  }
  void toggle_main_fullscreen() override { calls.push_back("fullscreen"); }
  void start_manual_update_check() override { calls.push_back("check"); }
  void show_keyboard_shortcuts(std::string_view title, std::string_view text) override {
    calls.push_back("dialog " + std::string(title));
    shortcuts = text;
  }
  std::vector<std::string> calls;
  std::string shortcuts;
};

TEST(AppMenu, EventsByItemId) {
  // Ids are matched exactly: "Quick-Search" with capitals and the empty id lead to no call at all.
  // Fullscreen, update check and shortcuts don't focus the window first.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"new-project", {"focus", "emit new-project"}},
      {"reload", {"focus", "emit reload"}},
      {"quick-search", {"focus", "emit quick-search"}},
      {"toggle-fullscreen", {"fullscreen"}},
      {"check-for-updates", {"check"}},
      {"keyboard-shortcuts", {"dialog Keyboard Shortcuts"}},
      {"Quick-Search", {}},
      {"", {}},
  };
  for (const auto& [id, calls] : cases) {
    // A new target for each id keeps calls from one case out of the next.
    RecordingTarget target;
    handle_menu_event(target, id);
    EXPECT_EQ(target.calls, calls) << id;
  }
}

TEST(AppMenu, ShortcutListAndLabels) {
  EXPECT_EQ(keyboard_shortcut_list(),
            "New Project \u2014 CmdOrCtrl+N\nReload \u2014 CmdOrCtrl+R\n"
            "Quick Search \u2014 CmdOrCtrl+K\nFind in document \u2014 CmdOrCtrl+F\n"
            "Save (while editing) \u2014 CmdOrCtrl+S\n"
            "Toggle Fullscreen \u2014 Globe/Fn+F (macOS) / F11 (Windows)");
  EXPECT_EQ(about_label(config::app_config()), "About Vorlin");
  config::AppConfig unnamed;
  // With just the package name set, the label falls back to it.
  unnamed.package_name = "vorlin-desktop";
  EXPECT_EQ(about_label(unnamed), "About vorlin-desktop");
  EXPECT_EQ(own_menu_item("new-project").label, "New Project\u2026");
  EXPECT_EQ(own_menu_item("check-for-updates").label, "Check for Updates\u2026");
  EXPECT_EQ(own_menu_item("toggle-fullscreen").accelerator, "F11");
}

}  // namespace
}  // namespace vorlin::shell
