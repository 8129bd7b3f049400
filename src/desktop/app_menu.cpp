/*
 * Builds the GTK menu bar and routes each item's "activate" signal to a stored C++ function.
 * build_menu makes one accelerator group for the window and fills the menus through MenuBuilder,
 * which creates an item, binds its key, connects its function and appends it. Own items pass their
 * id to the menu target, while the predefined ones act without it. The stored functions refer to
 * the window, the target and the configuration, so these must outlive the menu items.
 */
#include "desktop/app_menu.h"

#include <string>

namespace vorlin::desktop {
namespace {

// A signal handler gets one untyped pointer as its data, so the function is wrapped in a heap
// object that the pointer can name.
struct ItemAction {
  std::function<void()> run;
};

void on_activate(GtkMenuItem*, gpointer data) {
  static_cast<ItemAction*>(data)->run();
}

// GLib calls this when the handler's closure goes, which includes the destruction of the item, so
// the action lives as long as its connection.
void free_action(gpointer data, GClosure*) {
  delete static_cast<ItemAction*>(data);
}

// Ownership of the new ItemAction passes to the signal connection; nothing else may delete it.
void connect(GtkWidget* item, std::function<void()> run) {
  g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), new ItemAction{std::move(run)},
                        free_action, GConnectFlags(0));
}

// "CmdOrCtrl+K" → Control+K; "F11" → F11.
std::string gtk_accelerator(std::string_view accelerator) {
  constexpr std::string_view cmd_or_ctrl = "CmdOrCtrl+";
  // Only this prefix is rewritten into the angle-bracket form GTK parses; other text goes on
  // unchanged.
  if (accelerator.starts_with(cmd_or_ctrl)) {
    return "<Control>" + std::string(accelerator.substr(cmd_or_ctrl.size()));
  }
  return std::string(accelerator);
}

class MenuBuilder {
 public:
  MenuBuilder(AppWindow& window, GtkAccelGroup* accel) : window_(window), accel_(accel) {}

  // Top-level menus carry no mnemonic: Alt+letter keys stay the page's.
  GtkWidget* menu(GtkWidget* bar, const char* label) {
    GtkWidget* top = gtk_menu_item_new_with_label(label);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), accel_);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    return menu;
  }

  void own(GtkWidget* menu, const shell::OwnMenuItem& spec, shell::MenuTarget& target) {
    GtkWidget* item = gtk_menu_item_new_with_label(std::string(spec.label).c_str());
    if (!spec.accelerator.empty()) bind(item, gtk_accelerator(spec.accelerator), true);
    // The id is copied into the function because the item's text is only a view; the target is
    // kept by reference.
    connect(item, [&target, id = std::string(spec.id)] { shell::handle_menu_event(target, id); });
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }

  // A standard item. A key the page handles itself (copy, undo, …) is only shown, so that it
  // still reaches the page's editor.
  GtkWidget* predefined(GtkWidget* menu, const char* mnemonic_label, const char* accelerator,
                        bool bind_key, std::function<void()> run) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(mnemonic_label);
    if (accelerator != nullptr) bind(item, accelerator, bind_key);
    connect(item, std::move(run));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
  }

  void editing(GtkWidget* menu, const char* label, const char* accelerator, const char* command) {
    predefined(menu, label, accelerator, false, [this, command] {
      webkit_web_view_execute_editing_command(window_.web_view(), command);
    });
  }

  static void separator(GtkWidget* menu) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
  }

 private:
  // Parses the text and either makes the key work or only shows it beside the label. Text that GTK
  // can't parse yields key 0, and the item then stays usable by mouse without a shortcut.
  void bind(GtkWidget* item, const std::string& accelerator, bool bind_key) {
    guint key = 0;
    auto mods = GdkModifierType(0);
    gtk_accelerator_parse(accelerator.c_str(), &key, &mods);
    if (key == 0) return;
    if (bind_key) {
      // The key joins the window's accelerator group, so pressing it activates the item even while
      // the menu is closed.
      gtk_widget_add_accelerator(item, "activate", accel_, key, mods, GTK_ACCEL_VISIBLE);
    } else if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item)); GTK_IS_ACCEL_LABEL(label)) {
      // Here only the label's text changes. The group never learns of the key, so the press goes
      // on to the focused widget.
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
    }
  }

  AppWindow& window_;
  GtkAccelGroup* accel_;
};

// Shows the dialog without blocking: the call returns at once, and the dialog destroys itself on
// its first response or goes with its parent. The temporary strings supply the terminating null
// that a string_view lacks, and may end with each call because GTK copies the text.
void show_about(GtkWindow* parent, const config::AppConfig& config) {
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), parent);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(about), TRUE);
  const std::string name(config.product_name);
  gtk_about_dialog_set_program_name(GTK_ABOUT_DIALOG(about), name.c_str());
  gtk_about_dialog_set_version(GTK_ABOUT_DIALOG(about), std::string(config.version_text).c_str());
  gtk_about_dialog_set_comments(GTK_ABOUT_DIALOG(about), std::string(config.description).c_str());
  gtk_about_dialog_set_logo_icon_name(GTK_ABOUT_DIALOG(about),
                                      std::string(config.identifier).c_str());
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(about);
}

}  // namespace

bool is_fullscreen(GtkWindow* window) {
  // The native window is null until the widget is realized, which counts as not full screen.
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  return native != nullptr && (gdk_window_get_state(native) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

void build_menu(AppWindow& window, const config::AppConfig& config, shell::MenuTarget& target,
                std::function<void()> quit) {
  GtkAccelGroup* accel = gtk_accel_group_new();
  gtk_window_add_accel_group(window.gtk_window(), accel);
  MenuBuilder build(window, accel);
  GtkWindow* gtk_window = window.gtk_window();
  GtkWidget* bar = gtk_menu_bar_new();

  GtkWidget* file = build.menu(bar, "File");
  build.own(file, shell::own_menu_item("new-project"), target);
  MenuBuilder::separator(file);
  build.predefined(file, "_Close", "<Control>w", true, [&window] { window.request_close(); });
  MenuBuilder::separator(file);
  build.predefined(file, "_Quit", "<Control>q", true, std::move(quit));

  GtkWidget* edit = build.menu(bar, "Edit");
  build.editing(edit, "_Undo", "<Control>z", WEBKIT_EDITING_COMMAND_UNDO);
  build.editing(edit, "_Redo", "<Shift><Control>z", WEBKIT_EDITING_COMMAND_REDO);
  MenuBuilder::separator(edit);
  build.editing(edit, "Cu_t", "<Control>x", WEBKIT_EDITING_COMMAND_CUT);
  build.editing(edit, "_Copy", "<Control>c", WEBKIT_EDITING_COMMAND_COPY);
  build.editing(edit, "_Paste", "<Control>v", WEBKIT_EDITING_COMMAND_PASTE);
  build.editing(edit, "Select _All", "<Control>a", WEBKIT_EDITING_COMMAND_SELECT_ALL);

  GtkWidget* view = build.menu(bar, "View");
  build.own(view, shell::own_menu_item("reload"), target);
  build.own(view, shell::own_menu_item("quick-search"), target);
  MenuBuilder::separator(view);
  build.own(view, shell::own_menu_item("toggle-fullscreen"), target);

  GtkWidget* windows = build.menu(bar, "Window");
  build.predefined(windows, "_Minimize", nullptr, false,
                   [gtk_window] { gtk_window_iconify(gtk_window); });
  build.predefined(windows, "Ma_ximize", nullptr, false, [gtk_window] {
    // The state is asked at each activation and not remembered, so the item still toggles
    // correctly after the user has maximized the window by other means.
    if (gtk_window_is_maximized(gtk_window)) {
      gtk_window_unmaximize(gtk_window);
    } else {
      gtk_window_maximize(gtk_window);
    }
  });

  GtkWidget* help = build.menu(bar, "Help");
  build.own(help, shell::own_menu_item("keyboard-shortcuts"), target);
  MenuBuilder::separator(help);
  build.own(help, shell::own_menu_item("check-for-updates"), target);
  build.predefined(help, shell::about_label(config).c_str(), nullptr, false,
                   [gtk_window, &config] { show_about(gtk_window, config); });

  // Without expand or fill the bar takes only its natural height and leaves the remaining space to
  // the view.
  gtk_box_pack_start(window.content_box(), bar, FALSE, FALSE, 0);
  gtk_widget_show_all(bar);
  // The window holds its own reference to the group since it was added, so the one from its
  // creation is given up here.
  g_object_unref(accel);
}

}  // namespace vorlin::desktop
