#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "shell/app_handle.h"

namespace vorlin::desktop {

// Set for end-to-end runs (with --automation only): the location the save dialog answers
// without showing itself; an empty value answers as a cancelled dialog.
inline constexpr const char* kTestSavePathVariable = "VORLIN_TEST_SAVE_PATH";

using SaveChoice = std::expected<std::optional<std::string>, std::string>;

// Main thread: GTK's native save dialog, modal to the parent, asking before it replaces a file.
// `settle` gets the chosen path (a URL where there is no local path), or nothing when cancelled.
void show_save_dialog(GtkWindow* parent, const shell::SaveDialogRequest& request,
                      std::function<void(SaveChoice)> settle);

// The test answer of kTestSavePathVariable, read only when automation is on.
std::optional<std::string> test_save_path(bool automation);

}  // namespace vorlin::desktop
