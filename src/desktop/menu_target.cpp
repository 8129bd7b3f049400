/*
 * Carries out the menu's commands on the window "main", looked up anew for each command so that a
 * missing window makes it do nothing. Actions meant for the page travel as events through the
 * application handle.
 */
#include "desktop/menu_target.h"

#include <string>

#include "desktop/app_menu.h"

namespace vorlin::desktop {

void MainMenuTarget::focus_main_window() {
  if (AppWindow* main = windows_.find("main")) gtk_window_present(main->gtk_window());
}

void MainMenuTarget::emit_menu_action(std::string_view id) {
  app_.emit_to("main", shell::kMenuActionEvent, Json(std::string(id)));
}

void MainMenuTarget::toggle_main_fullscreen() {
  AppWindow* main = windows_.find("main");
  if (main == nullptr) return;
  // The window itself is asked each time; no flag is kept here that could drift from its real
  // state.
  if (is_fullscreen(main->gtk_window())) {
    gtk_window_unfullscreen(main->gtk_window());
  } else {
    gtk_window_fullscreen(main->gtk_window());
  }
}

void MainMenuTarget::start_manual_update_check() {
  // An empty callback turns the menu item into a no-op.
  if (check_for_updates_) check_for_updates_();
}

void MainMenuTarget::show_keyboard_shortcuts(std::string_view title, std::string_view text) {
  // Passing the text through "%s" keeps percent signs in it from being read as format directives.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", std::string(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
  // Showing the dialog does not wait, so the dialog destroys itself once answered or closed.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

}  // namespace vorlin::desktop
