/*
 * Checks the permission table from two sides: the answer it gives a caller for a command name, and
 * the grants it stores. The first table of cases passes check() a name and a caller, made of a
 * window label and a local flag, and expects granted, refused or unknown. A separate test looks up
 * stored grants directly, and the last table tries the glob matcher for window labels on its own.
 * The tests only query the table, so they can run in any order.
 */
#include "config/permission_table.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlin::config {
namespace {

struct AccessCase {
  // Becomes the gtest case name, so it must be unique within the table and hold only letters,
  // digits and underscores.
  const char* label;
  std::string name;
  CommandCaller caller;
  BuiltinAccess expected;
};

// The caller the grants are meant for. The two cases refused because of their caller, other_window
// and remote_page, each change just one of these two fields.
constexpr CommandCaller kMainLocal{"main", true};

class BuiltinAccessTable : public testing::TestWithParam<AccessCase> {};

TEST_P(BuiltinAccessTable, MatchesGrantsByNameWindowAndOrigin) {
  const AccessCase& c = GetParam();
  EXPECT_EQ(permission_table().check(c.name, c.caller), c.expected) << c.name;
}

// Refused and unknown are kept apart. A name the table knows but does not grant to this caller is
// refused, as dialog|save is. A name it does not know is unknown: a made-up command or group, one
// without the bar, one in different case, an empty one, or the program's own list_projects.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinAccessTable,
    testing::Values(
        AccessCase{"event_listen", "plugin:event|listen", kMainLocal, BuiltinAccess::granted},
        AccessCase{"event_unlisten", "plugin:event|unlisten", kMainLocal, BuiltinAccess::granted},
        AccessCase{"dialog_open", "plugin:dialog|open", kMainLocal, BuiltinAccess::granted},
        AccessCase{"window_query", "plugin:window|inner_size", kMainLocal, BuiltinAccess::granted},
        AccessCase{"maximize_toggle", "plugin:window|internal_toggle_maximize", kMainLocal,
                   BuiltinAccess::granted},
        AccessCase{"dialog_message", "plugin:dialog|message", kMainLocal, BuiltinAccess::refused},
        AccessCase{"dialog_save", "plugin:dialog|save", kMainLocal, BuiltinAccess::refused},
        AccessCase{"set_title", "plugin:window|set_title", kMainLocal, BuiltinAccess::refused},
        AccessCase{"window_close", "plugin:window|close", kMainLocal, BuiltinAccess::refused},
        AccessCase{"webview_print", "plugin:webview|print", kMainLocal, BuiltinAccess::refused},
        AccessCase{"updater_check", "plugin:updater|check", kMainLocal, BuiltinAccess::refused},
        AccessCase{"updater_install", "plugin:updater|download_and_install", kMainLocal,
                   BuiltinAccess::refused},
        AccessCase{
            "other_window", "plugin:event|listen", {"print-1", true}, BuiltinAccess::refused},
        AccessCase{"remote_page", "plugin:event|listen", {"main", false}, BuiltinAccess::refused},
        AccessCase{"unknown_command", "plugin:window|frobnicate", kMainLocal,
                   BuiltinAccess::unknown},
        AccessCase{"unknown_group", "plugin:shell|open", kMainLocal, BuiltinAccess::unknown},
        AccessCase{"no_bar", "plugin:event", kMainLocal, BuiltinAccess::unknown},
        AccessCase{"case_differs", "plugin:Event|listen", kMainLocal, BuiltinAccess::unknown},
        AccessCase{"own_command", "list_projects", kMainLocal, BuiltinAccess::unknown},
        AccessCase{"empty", "", kMainLocal, BuiltinAccess::unknown}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(PermissionTable, GrantsNinetyThreeCommandsToLocalPagesOfMain) {
  // The total is pinned, so adding or dropping a grant means changing this number too.
  EXPECT_EQ(permission_table().granted_count(), 93u);
  const PermissionGrant* grant = permission_table().grant("plugin:path|join");
  // grant() answers null for a name without a grant, as the last check shows, so the pointer is
  // asserted before it is read.
  ASSERT_NE(grant, nullptr);
  EXPECT_TRUE(grant->local_only);
  ASSERT_EQ(grant->window_patterns.size(), 1u);
  EXPECT_EQ(grant->window_patterns[0], "main");
  EXPECT_EQ(permission_table().grant("plugin:window|set_size"), nullptr);
}

struct PatternCase {
  const char* pattern;
  const char* label;
  bool matches;
};

class WindowPatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(WindowPatternTable, MatchesGlobs) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(window_pattern_matches(c.pattern, c.label), c.matches) << c.pattern << " ~ " << c.label;
}

// A pattern must cover the whole label, and "*" may stand for nothing. For "*-a*b" on "x-aab" the
// first star takes "x" and the second takes "a". "x-aba" fails because it does not end in "b".
INSTANTIATE_TEST_SUITE_P(
    Table, WindowPatternTable,
    testing::Values(PatternCase{"main", "main", true}, PatternCase{"main", "main2", false},
                    PatternCase{"main", "Main", false}, PatternCase{"main", "", false},
                    PatternCase{"*", "", true}, PatternCase{"print-*", "print-7", true},
                    PatternCase{"print-*", "main", false}, PatternCase{"*-a*b", "x-aab", true},
                    PatternCase{"*-a*b", "x-aba", false}));

}  // namespace
}  // namespace vorlin::config
