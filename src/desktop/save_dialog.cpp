/*
 * Shows GTK's native save chooser and reports the chosen location through a callback. The callback
 * waits in a heap record from the moment the dialog is shown until its response signal arrives, so
 * the function that shows it returns before there is an answer.
 */
#include "desktop/save_dialog.h"

#include <memory>
#include <utility>

namespace vorlin::desktop {
namespace {

struct PendingSave {
  std::function<void(SaveChoice)> settle;
};

// A local path is preferred; a location without one is given as its URI. The result is empty if
// there is no file or it has neither.
std::optional<std::string> chosen_location(GtkFileChooser* chooser) {
  GFile* file = gtk_file_chooser_get_file(chooser);
  if (file == nullptr) return std::nullopt;
  std::optional<std::string> location;
  if (char* path = g_file_get_path(file)) {
    location = path;
    g_free(path);
  } else if (char* uri = g_file_get_uri(file)) {
    location = uri;
    g_free(uri);
  }
  g_object_unref(file);
  return location;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  std::optional<std::string> location;
  // A response other than accept settles with an empty choice.
  if (response == GTK_RESPONSE_ACCEPT) location = chosen_location(GTK_FILE_CHOOSER(dialog));
  pending->settle(std::move(location));
  // The emission holds its own reference, so the dialog outlives this handler.
  g_object_unref(dialog);
}

}  // namespace

void show_save_dialog(GtkWindow* parent, const shell::SaveDialogRequest& request,
                      std::function<void(SaveChoice)> settle) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filter_name.c_str());
  for (const auto& extension : request.extensions) {
    // Extensions come without the dot: "png" becomes "*.png".
    gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
  }
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference

  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new PendingSave{std::move(settle)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// A variable set to nothing returns an empty string, which differs from the nullopt for an unset
// one.
std::optional<std::string> test_save_path(bool automation) {
  if (!automation) return std::nullopt;
  const char* value = g_getenv(kTestSavePathVariable);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace vorlin::desktop
