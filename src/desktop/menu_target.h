#pragma once

#include <functional>

#include "desktop/windows.h"
#include "shell/app_handle.h"
#include "shell/app_menu.h"

namespace vorlin::desktop {

// The own menu items' effects on the window "main", the page and the updater. Main thread.
class MainMenuTarget final : public shell::MenuTarget {
 public:
  MainMenuTarget(Windows& windows, shell::AppHandle& app, std::function<void()> check_for_updates)
      : windows_(windows), app_(app), check_for_updates_(std::move(check_for_updates)) {}

  void focus_main_window() override;
  void emit_menu_action(std::string_view id) override;
  void toggle_main_fullscreen() override;
  void start_manual_update_check() override;
  void show_keyboard_shortcuts(std::string_view title, std::string_view text) override;

 private:
  Windows& windows_;
  shell::AppHandle& app_;
  std::function<void()> check_for_updates_;
};

}  // namespace vorlin::desktop
