/*
 * Checks against a fake environment that tunes_malloc gives way once the user has set
 * GLIBC_TUNABLES, even to an empty value, or one of the allocator variables tested here, while a
 * name outside that group, such as MALLOC_CHECK, changes nothing.
 */
#include "shell/malloc_tuning.h"

#include <gtest/gtest.h>

#include "support/fake_env.h"

namespace vorlin::shell {
namespace {

using testing_support::fake_env;

TEST(MallocTuning, LeavesTheAllocatorToAUserWhoTunesIt) {
  struct Case {
    const char* label;
    std::map<std::string, std::string> env;
    bool tunes;
  };
  const Case cases[] = {
      {"nothing set", {}, true},
      {"glibc tunables", {{"GLIBC_TUNABLES", "glibc.malloc.check=3"}}, false},
      {"glibc tunables, empty", {{"GLIBC_TUNABLES", ""}}, false},
      {"arena count", {{"MALLOC_ARENA_MAX", "8"}}, false},
      {"mmap threshold", {{"MALLOC_MMAP_THRESHOLD_", "131072"}}, false},
      {"unrelated", {{"MALLOC_CHECK", "1"}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(tunes_malloc(fake_env(c.env)), c.tunes) << c.label;
}

}  // namespace
}  // namespace vorlin::shell
