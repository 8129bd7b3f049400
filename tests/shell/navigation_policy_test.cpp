/*
 * Runs decide_navigation over a table of addresses, each with the way the navigation began and the
 * address now shown, and expects one of three answers: load in the view, open externally or
 * refuse. A single parameterised test turns each row into a NavigationRequest, so a new rule needs
 * only new rows.
 */
#include "shell/navigation_policy.h"

#include <gtest/gtest.h>

namespace vorlin::shell {
namespace {

// Shown in the view unless a row says otherwise. The row for a.md#usage relies on it: a move to a
// fragment of this document loads without a user gesture.
constexpr const char* kShown = "vorlin://localhost/docs/a.md";

struct NavigationCase {
  const char* uri;
  bool user_gesture;
  NavigationKind kind;
  NavigationDecision expected;
  // Rows are filled by position, so a row that sets current_uri has to give this value as well.
  bool requested_by_program = false;
  const char* current_uri = kShown;
};

class NavigationTable : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTable, KeepsTheViewOnTheAppOrigin) {
  const NavigationCase& c = GetParam();
  // The request takes current_uri before requested_by_program, the reverse of their order in the
  // row.
  const NavigationRequest request{c.uri, c.user_gesture, c.kind, c.current_uri,
                                  c.requested_by_program};
  EXPECT_EQ(decide_navigation(request), c.expected) << c.uri;
}

using enum NavigationDecision;
using enum NavigationKind;

// An app address loads after a clicked link, but the same address without a gesture is refused
// unless it is a reload, a step through the history or the program's own request. Forms are
// refused even with a gesture, and opening externally takes a clicked link. The host must match in
// full, so localhost.example.com is not the app, and the scheme is compared whole and without
// case: HTTP opens externally, httpx is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationTable,
    testing::Values(
        // What the program and the user ask for.
        NavigationCase{"vorlin://localhost/", false, other, load, true, ""},
        NavigationCase{"vorlin://localhost/docs/a?x=1#h", false, reload, load},
        NavigationCase{"vorlin://localhost/graph/docs", false, back_forward, load},
        NavigationCase{"vorlin://localhost/graph/docs", true, link, load},
        NavigationCase{"vorlin://localhost/docs/a.md#usage", false, other, load},
        NavigationCase{"about:blank", false, other, load},
        // What a document's markup starts: a refresh, a frame, a form.
        NavigationCase{"about:srcdoc", false, other, refuse},
        NavigationCase{"vorlin://localhost/graph/docs", false, other, refuse},
        NavigationCase{"vorlin://localhost/docs/a.md", false, other, refuse, false, ""},
        NavigationCase{"vorlin://localhost/graph/", false, link, refuse},
        NavigationCase{"vorlin://localhost/docs/a.md", true, form, refuse},
        NavigationCase{"https://example.com/form", true, form, refuse},
        // Links to the outside.
        NavigationCase{"https://example.com/page", true, link, open_externally},
        NavigationCase{"HTTP://example.com/", true, link, open_externally},
        NavigationCase{"mailto:someone@example.com", true, link, open_externally},
        NavigationCase{"https://example.com/page", false, other, refuse},
        NavigationCase{"mailto:someone@example.com", false, link, refuse},
        NavigationCase{"vorlin://elsewhere/", true, link, refuse},
        NavigationCase{"vorlin://localhost.example.com/", true, link, refuse},
        NavigationCase{"file:///etc/passwd", true, link, refuse},
        NavigationCase{"ipc://localhost/list_projects", true, link, refuse},
        NavigationCase{"project-asset://localhost/p%2Fa.png", true, link, refuse},
        NavigationCase{"javascript:alert(1)", true, link, refuse},
        NavigationCase{"data:text/html,<p>x</p>", true, link, refuse},
        NavigationCase{"blob:vorlin://localhost/1234", true, link, refuse},
        NavigationCase{"httpx://example.com/", true, link, refuse},
        NavigationCase{"", true, link, refuse}));

}  // namespace
}  // namespace vorlin::shell
