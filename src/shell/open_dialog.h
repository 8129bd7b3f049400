#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/command_args.h"
#include "util/json.h"

namespace vorlin::shell {

inline constexpr const char* kOpenDialogCommand = "plugin:dialog|open";

// The options of "plugin:dialog|open": a folder or file picker, one or several items.
struct OpenDialogOptions {
  bool directory = false;
  bool multiple = false;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
};

// Reads {options: {directory, multiple, defaultPath, title}}; other option keys are ignored.
Arg<OpenDialogOptions> read_open_dialog_options(const Json& args);

// The answer: null when nothing was chosen, the path itself, or the list of paths when the
// dialog allowed several.
OrderedJson open_dialog_answer(const OpenDialogOptions& options,
                               const std::vector<std::string>& chosen);

}  // namespace vorlin::shell
