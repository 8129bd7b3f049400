#include "shell/navigation_policy.h"

#include <gtest/gtest.h>

namespace vorlin::shell {
namespace {

struct NavigationCase {
  const char* uri;
  bool user_gesture;
  NavigationDecision expected;
};

class NavigationTable : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTable, KeepsTheViewOnTheAppOrigin) {
  const NavigationCase& c = GetParam();
  EXPECT_EQ(decide_navigation(c.uri, c.user_gesture), c.expected) << c.uri;
}

using enum NavigationDecision;

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationTable,
    testing::Values(NavigationCase{"vorlin://localhost/", false, load},
                    NavigationCase{"vorlin://localhost/docs/a?x=1#h", false, load},
                    NavigationCase{"about:blank", false, load},
                    NavigationCase{"about:srcdoc", false, load},
                    NavigationCase{"https://example.com/page", true, open_externally},
                    NavigationCase{"HTTP://example.com/", true, open_externally},
                    NavigationCase{"mailto:someone@example.com", true, open_externally},
                    NavigationCase{"https://example.com/page", false, refuse},
                    NavigationCase{"mailto:someone@example.com", false, refuse},
                    NavigationCase{"vorlin://elsewhere/", true, refuse},
                    NavigationCase{"vorlin://localhost.example.com/", true, refuse},
                    NavigationCase{"file:///etc/passwd", true, refuse},
                    NavigationCase{"ipc://localhost/list_projects", true, refuse},
                    NavigationCase{"project-asset://localhost/p%2Fa.png", true, refuse},
                    NavigationCase{"javascript:alert(1)", true, refuse},
                    NavigationCase{"data:text/html,<p>x</p>", true, refuse},
                    NavigationCase{"blob:vorlin://localhost/1234", true, refuse},
                    NavigationCase{"httpx://example.com/", true, refuse},
                    NavigationCase{"", true, refuse}));

}  // namespace
}  // namespace vorlin::shell
