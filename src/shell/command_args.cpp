/*
 * Reads typed values out of a command's JSON arguments. Each reader looks its key up through find,
 * then returns either the value or a rejection built by missing or wrong_type. Nothing is
 * converted: a number where text is wanted is rejected.
 */
#include "shell/command_args.h"

namespace vorlin::shell {

// The command name is copied, but the arguments are held by reference and must outlive this
// object.
CommandArgs::CommandArgs(std::string_view command, const Json& args)
    : command_(command), args_(args) {}

// Arguments that are not an object count as having no keys, so required ones are reported missing
// and optional ones come out empty. A key holding null is still found.
const Json* CommandArgs::find(std::string_view key) const {
  if (!args_.is_object()) return nullptr;
  const auto found = args_.find(key);
  return found == args_.end() ? nullptr : &*found;
}

Rejection CommandArgs::missing(std::string_view key) const {
  return Json("invalid args `" + std::string(key) + "` for command `" + command_ + "`: command " +
              command_ + " missing required key " + std::string(key));
}

Rejection CommandArgs::wrong_type(std::string_view key, std::string_view expected,
                                  const Json& found) const {
  return Json("invalid args `" + std::string(key) + "` for command `" + command_ +
              "`: invalid type: " + util::json_type_name(found) + ", expected " +
              std::string(expected));
}

// A null here is a wrong type, not a missing key, unlike in the optional readers.
Arg<std::string> CommandArgs::text(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::unexpected(missing(key));
  if (!value->is_string()) return std::unexpected(wrong_type(key, "a string", *value));
  return value->get<std::string>();
}

Arg<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) return std::unexpected(wrong_type(key, "a string", *value));
  return std::optional<std::string>(value->get<std::string>());
}

Arg<bool> CommandArgs::boolean(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::unexpected(missing(key));
  if (!value->is_boolean()) return std::unexpected(wrong_type(key, "a boolean", *value));
  return value->get<bool>();
}

Arg<std::optional<bool>> CommandArgs::optional_boolean(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || value->is_null()) return std::optional<bool>{};
  if (!value->is_boolean()) return std::unexpected(wrong_type(key, "a boolean", *value));
  return std::optional<bool>(value->get<bool>());
}

// Never yields a rejection; the Arg type only matches the other readers.
Arg<std::optional<Json>> CommandArgs::any(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr || value->is_null()) return std::optional<Json>{};
  return std::optional<Json>(*value);
}

Arg<std::optional<std::vector<std::string>>> CommandArgs::optional_text_list(
    std::string_view key) const {
  const Json* value = find(key);
  // None and an empty list stay distinct: null gives none, [] gives a list without items.
  if (value == nullptr || value->is_null()) return std::optional<std::vector<std::string>>{};
  if (!value->is_array()) return std::unexpected(wrong_type(key, "a sequence of strings", *value));
  std::vector<std::string> items;
  items.reserve(value->size());
  for (const Json& item : *value) {
    // One bad item rejects the whole list, and the message names that item's type: for ["a", 3] it
    // is the type of 3, not of the array.
    if (!item.is_string()) return std::unexpected(wrong_type(key, "a sequence of strings", item));
    items.push_back(item.get<std::string>());
  }
  return std::optional<std::vector<std::string>>(std::move(items));
}

Rejection unmanaged_state(std::string_view command, std::string_view parameter) {
  return Json("state not managed for field `" + std::string(parameter) + "` on command `" +
              std::string(command) + "`");
}

}  // namespace vorlin::shell
