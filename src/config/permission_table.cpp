/*
 * Decides whether a caller may run a built-in command, from constant tables of granted and refused
 * names. A full name is split into a group and a command, and the command is then looked up in
 * that group's two lists. A name in neither list is unknown, one in the refused list is refused,
 * and a granted one must still pass the caller's locality and window label tests. The tables are
 * built at compile time and never change, so lookups share no mutable state.
 */
#include "config/permission_table.h"

#include <algorithm>
#include <array>

namespace vorlin::config {
namespace {

using Names = std::span<const std::string_view>;

// One group of built-in commands: the commands its default set grants (applied to the window
// "main" for local pages) and the ones the group has but nobody is granted.
struct CommandGroup {
  // Compared with the text between the prefix and the bar of a full command name, so it must match
  // exactly, including case.
  std::string_view name;
  Names granted;
  // Listing a name here does not change what may run, only the answer: check reports it as refused
  // instead of unknown. A name put in both lists by mistake would count as granted, because grant
  // reads only the granted list.
  Names refused;
};

// The command arrays live at namespace scope because the groups hold only spans over them. Names
// are stored without prefix or group, so the same word can differ by group: "set_icon" is granted
// for menu and tray but refused for window.
constexpr auto kAppGranted = std::to_array<std::string_view>(
    {"bundle_type", "framework_version", "identifier", "name", "register_listener",
     "remove_listener", "supports_multiple_windows", "version"});
constexpr auto kAppRefused = std::to_array<std::string_view>(
    {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers",
     "remove_data_store", "set_app_theme", "set_dock_visibility"});

// Of the dialog facility only the picker is granted.
constexpr auto kDialogGranted = std::to_array<std::string_view>({"open"});
constexpr auto kDialogRefused =
    std::to_array<std::string_view>({"ask", "confirm", "message", "save"});

constexpr auto kEventGranted =
    std::to_array<std::string_view>({"emit", "emit_to", "listen", "unlisten"});

constexpr auto kImageGranted =
    std::to_array<std::string_view>({"from_bytes", "from_path", "new", "rgba", "size"});

constexpr auto kMenuGranted = std::to_array<std::string_view>({"append",
                                                               "create_default",
                                                               "get",
                                                               "insert",
                                                               "is_checked",
                                                               "is_enabled",
                                                               "items",
                                                               "new",
                                                               "popup",
                                                               "prepend",
                                                               "remove",
                                                               "remove_at",
                                                               "set_accelerator",
                                                               "set_as_app_menu",
                                                               "set_as_help_menu_for_nsapp",
                                                               "set_as_window_menu",
                                                               "set_as_windows_menu_for_nsapp",
                                                               "set_checked",
                                                               "set_enabled",
                                                               "set_icon",
                                                               "set_text",
                                                               "text"});

constexpr auto kPathGranted =
    std::to_array<std::string_view>({"basename", "dirname", "extname", "is_absolute", "join",
                                     "normalize", "resolve", "resolve_directory"});

constexpr auto kResourcesGranted = std::to_array<std::string_view>({"close"});

constexpr auto kTrayGranted = std::to_array<std::string_view>(
    {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
     "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
     "set_title", "set_tooltip", "set_visible"});

// The updater is driven by the backend only.
constexpr auto kUpdaterRefused =
    std::to_array<std::string_view>({"check", "download", "download_and_install", "install"});

// Of the web view and window groups only queries are granted, and the two toggles.
constexpr auto kWebviewGranted = std::to_array<std::string_view>(
    {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"});
constexpr auto kWebviewRefused = std::to_array<std::string_view>(
    {"clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
     "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus",
     "set_webview_position", "set_webview_size", "set_webview_zoom", "webview_close",
     "webview_hide", "webview_show"});

constexpr auto kWindowGranted = std::to_array<std::string_view>(
    {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
     "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
     "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
     "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
     "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
     "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
     "scale_factor",       "scene_identifier",   "theme",           "title"});
// Granting is by exact name, so close relatives can differ: "internal_toggle_maximize" is granted
// above while "toggle_maximize" is refused here.
constexpr auto kWindowRefused = std::to_array<std::string_view>({"center",
                                                                 "close",
                                                                 "create",
                                                                 "destroy",
                                                                 "hide",
                                                                 "internal_on_mousedown",
                                                                 "internal_on_mousemove",
                                                                 "maximize",
                                                                 "minimize",
                                                                 "request_user_attention",
                                                                 "set_always_on_bottom",
                                                                 "set_always_on_top",
                                                                 "set_background_color",
                                                                 "set_badge_count",
                                                                 "set_closable",
                                                                 "set_content_protected",
                                                                 "set_cursor_grab",
                                                                 "set_cursor_icon",
                                                                 "set_cursor_position",
                                                                 "set_cursor_visible",
                                                                 "set_decorations",
                                                                 "set_effects",
                                                                 "set_enabled",
                                                                 "set_focus",
                                                                 "set_fullscreen",
                                                                 "set_icon",
                                                                 "set_ignore_cursor_events",
                                                                 "set_max_size",
                                                                 "set_maximizable",
                                                                 "set_min_size",
                                                                 "set_minimizable",
                                                                 "set_overlay_icon",
                                                                 "set_position",
                                                                 "set_progress_bar",
                                                                 "set_resizable",
                                                                 "set_shadow",
                                                                 "set_size",
                                                                 "set_size_constraints",
                                                                 "set_skip_taskbar",
                                                                 "set_theme",
                                                                 "set_title",
                                                                 "set_title_bar_style",
                                                                 "set_visible_on_all_workspaces",
                                                                 "show",
                                                                 "start_dragging",
                                                                 "start_resize_dragging",
                                                                 "toggle_maximize",
                                                                 "unmaximize",
                                                                 "unminimize"});

// A new group needs a row here and a larger array size; without a row, all its commands are
// unknown. Row order does not matter as long as the names stay distinct, since split takes the
// first row whose name fits. An empty list is written as {}, as for updater, where nothing is
// granted.
constexpr std::array<CommandGroup, 11> kGroups{{
    {"app", kAppGranted, kAppRefused},
    {"dialog", kDialogGranted, kDialogRefused},
    {"event", kEventGranted, {}},
    {"image", kImageGranted, {}},
    {"menu", kMenuGranted, {}},
    {"path", kPathGranted, {}},
    {"resources", kResourcesGranted, {}},
    {"tray", kTrayGranted, {}},
    {"updater", {}, kUpdaterRefused},
    {"webview", kWebviewGranted, kWebviewRefused},
    {"window", kWindowGranted, kWindowRefused},
}};

constexpr auto kMainWindowOnly = std::to_array<std::string_view>({"main"});
// The one grant shared by all granted commands. It has static storage, so grant can hand out its
// address without any ownership passing to the caller.
constexpr PermissionGrant kLocalMainGrant{true, kMainWindowOnly};

// The prefix is matched in full, colon included; a name without it is never treated as built-in.
constexpr std::string_view kPrefix = "plugin:";

bool contains(Names names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The group points into the constant table and is null when the name could not be split. The
// command is a view into the caller's text and must not outlive it.
struct SplitName {
  const CommandGroup* group = nullptr;
  std::string_view command;
};

// Cuts "plugin:window|close" into the window group and "close": the prefix goes first, then the
// bar is found at index 6 of "window|close". A missing prefix, a missing bar or an unlisted group
// gives a null group. The command itself is not checked here, so callers must still look it up in
// the group's lists.
SplitName split(std::string_view name) {
  if (!name.starts_with(kPrefix)) return {};
  name.remove_prefix(kPrefix.size());
  const auto bar = name.find('|');
  if (bar == std::string_view::npos) return {};
  const std::string_view group = name.substr(0, bar);
  for (const CommandGroup& candidate : kGroups) {
    // Only the first bar separates. Further bars stay in the command, which then equals no listed
    // name.
    if (candidate.name == group) return {&candidate, name.substr(bar + 1)};
  }
  return {};
}

}  // namespace

// Matches the whole label, with "*" standing for any run of characters, also an empty one; every
// other character stands for itself. For "a*c" and "abcc", the star first takes nothing, then "b".
// The "c" then matches too early with one character left, so the star takes "bc" and the last "c"
// completes the match.
bool window_pattern_matches(std::string_view pattern, std::string_view label) {
  // Iterative glob with one backtrack point: linear in practice, no recursion.
  std::size_t p = 0;
  std::size_t l = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (l < label.size()) {
    // The star is tested before the literal comparison, so a "*" in the label cannot use up the
    // pattern's star as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      // Lets the latest star take one more character and retries the pattern after it. Going back
      // to an earlier star is not needed, because the latest one can absorb anything the earlier
      // one could have taken. resume grows each time, so the loop ends.
      p = star + 1;
      l = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The label is used up here, and only trailing stars may remain in the pattern. An empty label
  // thus matches "*" and the empty pattern, but not "main".
  return p == pattern.size();
}

// Null covers both a refused command and an unknown one, so a caller that must tell them apart
// needs is_builtin_command as well. A result that is not null is not yet permission: its locality
// and window patterns still have to be tested, as check does.
const PermissionGrant* PermissionTable::grant(std::string_view name) const {
  const SplitName split_name = split(name);
  if (split_name.group == nullptr || !contains(split_name.group->granted, split_name.command)) {
    return nullptr;
  }
  return &kLocalMainGrant;
}

// True for refused commands too: it says that the table knows the name, not that it may run.
bool PermissionTable::is_builtin_command(std::string_view name) const {
  const SplitName split_name = split(name);
  return split_name.group != nullptr && (contains(split_name.group->granted, split_name.command) ||
                                         contains(split_name.group->refused, split_name.command));
}

// Existence is settled first, because a null grant alone could mean either unknown or refused.
// From a local page in window "main", "plugin:dialog|open" is granted and "plugin:dialog|save" is
// refused, while "plugin:dialog|close" is unknown because dialog lists no such command.
BuiltinAccess PermissionTable::check(std::string_view name, const CommandCaller& caller) const {
  if (!is_builtin_command(name)) return BuiltinAccess::unknown;
  const PermissionGrant* found = grant(name);
  if (found == nullptr) return BuiltinAccess::refused;
  if (found->local_only && !caller.local) return BuiltinAccess::refused;
  // One matching pattern is enough, and an empty pattern list would refuse everyone. The only
  // pattern in use is "main", which has no star, so a window labelled "main2" is refused.
  for (std::string_view pattern : found->window_patterns) {
    if (window_pattern_matches(pattern, caller.window_label)) return BuiltinAccess::granted;
  }
  return BuiltinAccess::refused;
}

// Sums the lists without removing duplicates, so a command word granted in two groups counts
// twice, as the two full names it stands for. With the present tables the result is 93.
std::size_t PermissionTable::granted_count() const {
  std::size_t count = 0;
  for (const CommandGroup& group : kGroups) count += group.granted.size();
  return count;
}

const PermissionTable& permission_table() {
  // Constructed on the first call and shared from then on; the language makes this initialisation
  // happen once even when several threads call at the same time.
  static const PermissionTable table;
  return table;
}

}  // namespace vorlin::config
