/*
 * Answers the open-dialog command with GTK's native file chooser. The command handler parses the
 * arguments where it is called and reports a parse error there; the remaining work moves to the
 * main thread, which either answers from the test value or shows the chooser. The options and the
 * responder then wait in a heap record until the response signal takes it back, and both routes
 * build their answer through the same shell function.
 */
#include "desktop/open_dialog.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "desktop/main_thread.h"
#include "shell/open_dialog.h"
#include "util/utf8.h"

namespace vorlin::desktop {
namespace {

struct PendingDialog {
  shell::OpenDialogOptions options;
  shell::BuiltinResponder respond;
};

// Entries without a local path are skipped, so the result can be shorter than the selection. The
// caller owns the list, its file references and each path string, so all three are released here.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* files = gtk_file_chooser_get_files(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    if (char* path = g_file_get_path(G_FILE(item->data))) {
      paths.push_back(util::path_to_text(std::filesystem::path(path)));
      g_free(path);
    }
  }
  g_slist_free_full(files, g_object_unref);
  return paths;
}

// Takes back the record allocated in show_dialog and frees it on return, so it must run once per
// dialog. A response other than accept leaves the list empty.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  std::vector<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) chosen = chosen_paths(GTK_FILE_CHOOSER(dialog));
  pending->respond(shell::open_dialog_answer(pending->options, chosen));
  // The emission holds its own reference, so the dialog outlives this handler.
  g_object_unref(dialog);
}

// Opens inside a given folder; a given file is preselected; a path that is gone falls back to
// the nearest folder that still exists.
void start_at(GtkFileChooser* chooser, const std::string& text) {
  std::error_code error;
  std::filesystem::path path(text);
  if (!path.is_absolute()) return;
  // The error_code overloads make an unreadable path count as missing instead of throwing.
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (std::filesystem::is_regular_file(path, error)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
    return;
  }
  // With /home/a/gone/x.txt and only /home/a present, this tries /home/a/gone, then /home/a. The
  // root is its own parent, so without the check at the end of the body the loop could spin there.
  for (path = path.parent_path(); !path.empty(); path = path.parent_path()) {
    if (std::filesystem::is_directory(path, error)) {
      gtk_file_chooser_set_current_folder(chooser, path.c_str());
      return;
    }
    if (path == path.root_path()) return;
  }
}

void show_dialog(GtkWindow* parent, shell::OpenDialogOptions options,
                 shell::BuiltinResponder respond) {
  const bool folder = options.directory;
  const std::string title = options.title.value_or(folder ? "Select Folder" : "Open File");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parent,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      folder ? "_Select" : "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple ? TRUE : FALSE);
  // Has to precede the move of the options into the record below.
  if (options.default_path) start_at(chooser, *options.default_path);

  auto* pending = new PendingDialog{std::move(options), std::move(respond)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* top = view != nullptr ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  // For a widget outside a window, GTK returns the topmost ancestor or the widget itself, hence
  // the type check. A null result shows the dialog without a parent.
  return top != nullptr && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace

std::optional<std::string> test_pick_folder(bool automation) {
  if (!automation) return std::nullopt;
  const char* value = g_getenv(kTestPickFolderVariable);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void add_open_dialog_builtin(shell::BuiltinCommands& builtins,
                             std::function<WebKitWebView*()> owner_view,
                             std::optional<std::string> test_answer) {
  builtins.add(shell::kOpenDialogCommand, [owner_view = std::move(owner_view), test_answer](
                                              const Json& args, shell::BuiltinResponder respond) {
    auto options = shell::read_open_dialog_options(args);
    if (!options) return respond(std::unexpected(options.error()));
    invoke_on_main([owner_view, test_answer, options = std::move(*options),
                    respond = std::move(respond)]() mutable {
      if (test_answer) {
        std::vector<std::string> chosen;
        // An empty test value leaves the list empty, just as a cancelled dialog does.
        if (!test_answer->empty()) chosen.push_back(*test_answer);
        return respond(shell::open_dialog_answer(options, chosen));
      }
      show_dialog(window_of(owner_view ? owner_view() : nullptr), std::move(options),
                  std::move(respond));
    });
  });
}

}  // namespace vorlin::desktop
