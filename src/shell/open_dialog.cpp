/*
 * Turns the arguments of the open dialog command into options, and the paths chosen into its JSON
 * answer. Reading stops at the first argument that fails and hands back that error, so a caller
 * gets complete options or none.
 */
#include "shell/open_dialog.h"

namespace vorlin::shell {

Arg<OpenDialogOptions> read_open_dialog_options(const Json& args) {
  const CommandArgs outer(kOpenDialogCommand, args);
  auto given = outer.any("options");
  if (!given) return std::unexpected(given.error());
  // Without options an empty object stands in, so the reads below find nothing and the defaults
  // apply.
  const Json options_json = given->value_or(Json::object());
  if (!options_json.is_object()) {
    return std::unexpected(Json(std::string("invalid args `options` for command `") +
                                kOpenDialogCommand + "`: expected an object"));
  }

  const CommandArgs inner(kOpenDialogCommand, options_json);
  OpenDialogOptions options;
  auto directory = inner.optional_boolean("directory");
  if (!directory) return std::unexpected(directory.error());
  auto multiple = inner.optional_boolean("multiple");
  if (!multiple) return std::unexpected(multiple.error());
  auto default_path = inner.optional_text("defaultPath");
  if (!default_path) return std::unexpected(default_path.error());
  auto title = inner.optional_text("title");
  if (!title) return std::unexpected(title.error());

  options.directory = directory->value_or(false);
  options.multiple = multiple->value_or(false);
  auto& path = *default_path;
  // An empty path counts as no path, while an empty title is passed on as given.
  if (path && !path->empty()) options.default_path = std::move(path);
  options.title = std::move(*title);
  return options;
}

OrderedJson open_dialog_answer(const OpenDialogOptions& options,
                               const std::vector<std::string>& chosen) {
  if (chosen.empty()) return OrderedJson(nullptr);
  if (!options.multiple) return OrderedJson(chosen.front());
  OrderedJson list = OrderedJson::array();
  // The shape follows the option and not the number chosen: one path with multiple set still gives
  // a list of one.
  for (const auto& path : chosen) list.push_back(path);
  return list;
}

}  // namespace vorlin::shell
