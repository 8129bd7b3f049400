#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vorlin::config {

// Who calls a built-in command: the calling window's label and whether its page is one the
// program serves itself.
struct CommandCaller {
  std::string_view window_label;
  bool local = false;
};

// One grant: the call must come from a local page of a window whose label matches a pattern.
struct PermissionGrant {
  bool local_only = true;
  std::span<const std::string_view> window_patterns;
};

enum class BuiltinAccess {
  granted,
  refused,  // a built-in command that no grant allows for this caller
  unknown,  // no built-in command of that name
};

// The built-in commands the page may call ("plugin:" + group + "|" + command), fixed at build
// time, and the names of every built-in command, which only tell a refused call from an unknown
// one.
class PermissionTable {
 public:
  BuiltinAccess check(std::string_view name, const CommandCaller& caller) const;
  const PermissionGrant* grant(std::string_view name) const;
  bool is_builtin_command(std::string_view name) const;
  std::size_t granted_count() const;
};

const PermissionTable& permission_table();

// A window pattern: "*" matches any run of characters, everything else itself.
bool window_pattern_matches(std::string_view pattern, std::string_view label);

}  // namespace vorlin::config
