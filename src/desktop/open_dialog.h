#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/builtin_commands.h"

namespace vorlin::desktop {

// Set for end-to-end runs (with --automation only): the path the picker answers without showing
// itself; an empty value answers as a cancelled dialog.
inline constexpr const char* kTestPickFolderVariable = "VORLIN_TEST_PICK_FOLDER";

// "plugin:dialog|open": GTK's native file chooser, modal to the window of the given view (the
// main window's: only it may call the command), in folder mode
// when the options ask for a directory. The call is answered when the user has chosen: the path
// (or the list of paths), or null when the dialog was cancelled.
void add_open_dialog_builtin(shell::BuiltinCommands& builtins,
                             std::function<WebKitWebView*()> owner_view,
                             std::optional<std::string> test_answer);

// The test answer of kTestPickFolderVariable, read only when automation is on.
std::optional<std::string> test_pick_folder(bool automation);

}  // namespace vorlin::desktop
