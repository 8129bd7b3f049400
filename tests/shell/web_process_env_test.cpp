/*
 * Checks which variables web_process_variables adds for the web process, given the user's
 * environment. Two groups are decided separately: the allocator settings go in together or not at
 * all, and the JavaScriptCore threshold depends only on its own variable.
 */
#include "shell/web_process_env.h"

#include <gtest/gtest.h>

#include "support/fake_env.h"

namespace vorlin::shell {
namespace {

using testing_support::fake_env;
using Variables = std::vector<std::pair<std::string, std::string>>;

TEST(WebProcessEnv, PassesOnlyWhatTheUserHasNotSet) {
  const Variables malloc_settings{{"MALLOC_ARENA_MAX", "2"}, {"MALLOC_MMAP_THRESHOLD_", "262144"}};
  const std::pair<std::string, std::string> optimise{"JSC_thresholdForOptimizeAfterWarmUp", "5000"};
  struct Case {
    const char* label;
    std::map<std::string, std::string> env;
    Variables expected;
  };
  const Case cases[] = {
      {"nothing set", {}, {malloc_settings[0], malloc_settings[1], optimise}},
      {"allocator tuned by the user", {{"GLIBC_TUNABLES", "glibc.malloc.arena_max=4"}}, {optimise}},
      {"one allocator variable set", {{"MALLOC_ARENA_MAX", "8"}}, {optimise}},
      {"threshold set by the user",
       {{"JSC_thresholdForOptimizeAfterWarmUp", "1000"}},
       malloc_settings},
      {"both set",
       {{"MALLOC_MMAP_THRESHOLD_", "131072"}, {"JSC_thresholdForOptimizeAfterWarmUp", "500"}},
       {}},
  };
  // The vectors are compared element by element, so the order counts too: allocator settings
  // first, then the threshold.
  for (const auto& c : cases)
    EXPECT_EQ(web_process_variables(fake_env(c.env)), c.expected) << c.label;
}

}  // namespace
}  // namespace vorlin::shell
